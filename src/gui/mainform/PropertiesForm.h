// The properties dialog for one or several found items: it shows the figures
// that ComputeItemProperties worked out and changes nothing.
#pragma once

#include <QDialog>

#include "core/actions/ItemProperties.h"

class QLabel;

namespace trawlix {

class TPropertiesForm : public QDialog {
  Q_OBJECT

 public:
  // Value labels are named L_Name, L_Type, L_Location, L_Size, L_Contains,
  // L_Created, L_Modified, L_Accessed, L_Permissions and L_Owner; a row
  // without a value is hidden.
  TPropertiesForm(const ItemProperties& figures, QWidget* parent = nullptr);

  // "1.2 KiB (1,234 bytes)" in the user's locale.
  static QString SizeText(std::uint64_t bytes);
};

}  // namespace trawlix
