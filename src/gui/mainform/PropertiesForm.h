// The properties dialog for one or several found items: it shows the figures
// that ComputeItemProperties worked out and changes nothing.
#pragma once

#include <QDialog>
#include <array>

#include "core/actions/ItemProperties.h"

class QFormLayout;
class QLabel;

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

  // "1.2 KiB (1,234 bytes)" in the user's locale, with `bytesWord` for
  // "bytes"; "30 bytes" alone below a kibibyte.
  static QString SizeText(std::uint64_t bytes, const QString& bytesWord);

 private:
  // The rows and the words, in the order of their tables in the .cpp file.
  enum Row {
    Name,
    Type,
    Location,
    Size,
    Contains,
    Created,
    Modified,
    Accessed,
    Permissions,
    Owner
  };
  enum Word { Properties, Bytes, Items, Link, NotAllReadable, Files, Folders };

  // What the hidden holder of `word` shows now, in the window's language.
  QString WordText(Word word) const;
  void SetRow(Row row, const QString& value);

  QFormLayout* form_ = nullptr;
  std::array<QLabel*, Owner + 1> values_{};
  std::array<QLabel*, Folders + 1> words_{};
};

}  // namespace trawlix
