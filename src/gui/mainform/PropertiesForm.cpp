// The properties dialog: captions and the words its values are made of live
// on the window as named labels, so that the window's language lines reach
// them when it is made.
#include "gui/mainform/PropertiesForm.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>
#include <optional>
#include <tuple>

#include "core/text/DateTimeFormat.h"

namespace trawlix {
namespace {

// In the order of TPropertiesForm::Row.
struct PropertyRow {
  // The object name of the value label. The constructor adds "Caption" to it for the label beside
  // it, so "L_Size" also gives "L_SizeCaption"; changing it here changes both names that the
  // language lines look for.
  const char* ValueName;
  const char* Caption;
};
// The position in this table is the only link to the Row enum. A new row needs its entry at the
// same place in both; two swapped entries still compile and put values beside the wrong captions.
constexpr PropertyRow kRows[] = {
    {"L_Name", "Name:"},         {"L_Type", "Type:"},         {"L_Location", "Location:"},
    {"L_Size", "Size:"},         {"L_Contains", "Contains:"}, {"L_Created", "Created:"},
    {"L_Modified", "Modified:"}, {"L_Accessed", "Accessed:"}, {"L_Permissions", "Permissions:"},
    {"L_Owner", "Owner:"},
};

// Words of the values and the title, held hidden on the window; in the
// order of TPropertiesForm::Word.
struct ValueWord {
  const char* Name;
  const char* English;
};
// WordText picks an entry by its Word number, so the order matters here as it does for the rows.
constexpr ValueWord kWords[] = {
    {"Txt_Properties", "Properties"},
    {"Txt_Bytes", "bytes"},
    {"Txt_Items", "items"},
    {"Txt_Link", "link"},
    {"Txt_NotAllReadable", "not all readable"},
    {"Txt_Files", "files"},
    {"Txt_Folders", "folders"},
};

}  // namespace

// With 1023 bytes only the exact count comes back; from 1024 on the rounded size leads and the
// exact count follows in brackets.
QString TPropertiesForm::SizeText(std::uint64_t bytes, const QString& bytesWord) {
  const QLocale locale;
  const QString exact =
      locale.toString(static_cast<qulonglong>(bytes)) + QLatin1Char(' ') + bytesWord;
  // Below a kibibyte the short form would only say the same again.
  if (bytes < 1024) return exact;
  // formattedDataSize takes a signed number, so the cast keeps the value only up to 2^63 - 1. Its
  // default units are powers of 1024, which matches the limit above.
  return locale.formattedDataSize(static_cast<qint64>(bytes)) + QStringLiteral(" (") + exact +
         QLatin1Char(')');
}

TPropertiesForm::TPropertiesForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TPropertiesForm"));
  auto* layout = new QVBoxLayout(this);
  form_ = new QFormLayout;
  layout->addLayout(form_);
  // The arrays are sized from the last enumerator of Row and Word, so an enumerator added at the
  // end without a table entry stops the build here. Only the counts are compared, not the order.
  static_assert(std::size(kRows) == std::tuple_size_v<decltype(values_)>);
  static_assert(std::size(kWords) == std::tuple_size_v<decltype(words_)>);
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    const PropertyRow& row = kRows[i];
    auto* caption = new QLabel(QLatin1String(row.Caption), this);
    caption->setObjectName(QLatin1String(row.ValueName) + QStringLiteral("Caption"));
    auto* value = new QLabel(this);
    value->setObjectName(QLatin1String(row.ValueName));
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // File names can hold markup characters; as plain text a name such as "<b>a</b>" is shown
    // literally and not rendered in bold.
    value->setTextFormat(Qt::PlainText);
    form_->addRow(caption, value);
    values_[i] = value;
  }
  for (std::size_t i = 0; i < std::size(kWords); ++i) {
    auto* holder = new QLabel(QLatin1String(kWords[i].English), this);
    holder->setObjectName(QLatin1String(kWords[i].Name));
    holder->setTextFormat(Qt::PlainText);
    // The holder is in no layout, and a child that is not hidden explicitly would appear with the
    // dialog. The dialog owns and deletes it.
    holder->hide();
    words_[i] = holder;
  }
  // This needs words_ to be filled already. It is the English title; ShowFigures sets it again
  // from the translated word.
  setWindowTitle(WordText(Properties));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  ok->setObjectName(QStringLiteral("B_Ok"));
  ok->setText(QStringLiteral("OK"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

// The label is read at each call, so a translation made after construction counts, but text
// already built from a word does not change with it.
QString TPropertiesForm::WordText(Word word) const {
  return words_[word]->text();
}

void TPropertiesForm::SetRow(Row row, const QString& value) {
  QLabel* label = values_[row];
  label->setText(value);
  // The form layout finds the row by its field and hides the caption with it. A later call with a
  // value shows the row again.
  form_->setRowVisible(label, !value.isEmpty());
}

void TPropertiesForm::ShowFigures(const ItemProperties& figures) {
  // Zero items are treated like several: the title stays general and the name row reads "0 items".
  const bool one = figures.Items == 1;
  const QString properties = WordText(Properties);
  setWindowTitle(one ? figures.Name + QStringLiteral(" - ") + properties : properties);
  // Times read as the list shows them, whatever the language: the system
  // locale's long form would name the days in its own.
  auto time = [](const QDateTime& when) {
    const std::optional<TDateTime> value =
        when.isValid() ? DateTimeFromQDateTime(when.toLocalTime()) : std::nullopt;
    return value ? DateTimeText(*value) : QString();
  };

  SetRow(Name,
         one ? figures.Name : QString::number(figures.Items) + QLatin1Char(' ') + WordText(Items));
  // The parts are appended in turn, for example "PNG image (image/png), link".
  QString type = figures.TypeName;
  if (!figures.MimeType.isEmpty())
    type += QStringLiteral(" (") + figures.MimeType + QLatin1Char(')');
  if (figures.IsSymbolicLink) type += QStringLiteral(", ") + WordText(Link);
  SetRow(Type, type);
  SetRow(Location, figures.Location);
  QString size = SizeText(figures.Size, WordText(Bytes));
  if (!figures.SizeComplete) size += QStringLiteral(", ") + WordText(NotAllReadable);
  SetRow(Size, size);
  // Without folders the row is hidden, even if Files is not zero; 12 files and 3 folders give "12
  // files, 3 folders".
  SetRow(Contains, figures.Folders > 0
                       ? QString::number(figures.Files) + QLatin1Char(' ') + WordText(Files) +
                             QStringLiteral(", ") + QString::number(figures.Folders) +
                             QLatin1Char(' ') + WordText(Folders)
                       : QString());
  SetRow(Created, time(figures.Created));
  SetRow(Modified, time(figures.Modified));
  SetRow(Accessed, time(figures.Accessed));
  SetRow(Permissions, figures.Permissions);
  SetRow(Owner, figures.Owner);
}

}  // namespace trawlix
