// The properties dialog for one or several found items: it shows the figures
// that ComputeItemProperties worked out and changes nothing.
#pragma once

#include <QDialog>

#include "core/actions/ItemProperties.h"

class QFormLayout;

namespace trawlix {

class TPropertiesForm : public QDialog {
  Q_OBJECT

 public:
  // Every row is made with its English caption; the maker translates the
  // window before ShowFigures, which builds the values from the translated
  // words. Value labels are named L_Name, L_Type, L_Location, L_Size,
  // L_Contains, L_Created, L_Modified, L_Accessed, L_Permissions and
  // L_Owner, their captions the same with "Caption" added.
  explicit TPropertiesForm(QWidget* parent = nullptr);

  // Fills the values and the title; a row without a value is hidden.
  void ShowFigures(const ItemProperties& figures);

  // "1.2 KiB (1,234 bytes)" in the user's locale, with `bytesWord` for "bytes".
  static QString SizeText(std::uint64_t bytes, const QString& bytesWord);

 private:
  // What the hidden word holder `name` shows now.
  QString Word(const char* name) const;
  void SetRow(const char* valueName, const QString& value);

  QFormLayout* form_ = nullptr;
};

}  // namespace trawlix
