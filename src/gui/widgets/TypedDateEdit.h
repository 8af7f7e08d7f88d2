// A date picker that takes a whole date typed over it. The picker edits one
// part at a time, which is right for typing at a caret inside a part, but a
// date typed over the selected field, or into a field emptied with Backspace,
// ran from part to part and came out as another date. Such typing is taken
// as plain text and read as a whole, in the short date format, when the
// field is left or Enter is pressed; a text that names no date is refused,
// said next to the field, and the date stays as it was.
#pragma once

#include <QDate>
#include <QDateEdit>
#include <QString>
#include <optional>

class QValidator;

namespace trawlix {

class TypedDateEdit : public QDateEdit {
  Q_OBJECT

 public:
  explicit TypedDateEdit(const QDate& date, QWidget* parent = nullptr);

  // The short date format (format letters such as "dd/mm/yyyy") typed dates
  // are read in; the field shows dates in it as well.
  void SetShortDateFormat(const QString& shortDateFormat);

  // The date `text` names in the short date format, within the picker's
  // range; nothing for an impossible or incomplete date.
  std::optional<QDate> DateFromText(const QString& text) const;

  // The date the field stands for now: the one being typed once it names a
  // date (a search started with Enter reads the field before it is left),
  // else the picker's.
  QDate ShownDate() const;

  // True while a whole date is being typed as text.
  bool IsTyping() const { return typing_; }
  // Reads the typed text into the date now (as leaving the field does);
  // false when it was refused. True when nothing was being typed.
  bool CommitTyping();

 signals:
  // A typed text that names no date was refused; the date is unchanged.
  void TypedDateRefused(const QString& text);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Whether this key starts plain typing: a character over the whole
  // selected text, or Backspace or Delete, which clear as in any text box.
  bool StartsTyping(const QKeyEvent& event) const;
  void BeginTyping();
  void EndTyping();

  QString shortDateFormat_;
  bool typing_ = false;
  // The picker's part-by-part check, taken off the text while typing.
  const QValidator* partValidator_ = nullptr;
  bool keyboardTracking_ = true;
};

}  // namespace trawlix
