// The date picker's plain typing: begun by a character typed over the whole
// selected field or by Backspace or Delete, edited as in a text box, and read
// as one date when the field is left or Enter is pressed.
#include "gui/widgets/TypedDateEdit.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolTip>

#include "core/text/DateTimeFormat.h"
#include "core/text/Translate.h"

namespace trawlix {
namespace {

// The short date format's letters as Qt's: only the month letter differs.
QString QtDateFormat(const QString& shortDateFormat) {
  QString format = shortDateFormat;
  format.replace(QLatin1Char('m'), QLatin1Char('M'));
  return format.isEmpty() ? QStringLiteral("dd/MM/yyyy") : format;
}

}  // namespace

TypedDateEdit::TypedDateEdit(const QDate& date, QWidget* parent) : QDateEdit(date, parent) {
  SetShortDateFormat(QString::fromLatin1(kDefaultDateFormat));
  // A date picked from the calendar, or set by the program, ends the typing.
  connect(this, &QDateEdit::dateChanged, this, [this] {
    if (typing_) EndTyping();
  });
}

void TypedDateEdit::SetShortDateFormat(const QString& shortDateFormat) {
  CommitTyping();
  shortDateFormat_ =
      shortDateFormat.isEmpty() ? QString::fromLatin1(kDefaultDateFormat) : shortDateFormat;
  setDisplayFormat(QtDateFormat(shortDateFormat_));
}

std::optional<QDate> TypedDateEdit::DateFromText(const QString& text) const {
  TFormatSettings settings = CurrentFormatSettings();
  settings.ShortDateFormat = shortDateFormat_;
  settings.DateSeparator = SeparatorOfFormat(shortDateFormat_, QLatin1Char('/'));
  const std::optional<TDateTime> value = StrToDate(text, settings, QDate::currentDate().year());
  if (!value) return std::nullopt;
  const std::optional<DateTimeFields> fields = DecodeDateTime(*value);
  if (!fields) return std::nullopt;
  const QDate date(fields->Year, fields->Month, fields->Day);
  if (!date.isValid() || date < minimumDate() || date > maximumDate()) return std::nullopt;
  return date;
}

QDate TypedDateEdit::ShownDate() const {
  if (!typing_) return date();
  return DateFromText(lineEdit()->text().trimmed()).value_or(date());
}

bool TypedDateEdit::StartsTyping(const QKeyEvent& event) const {
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete) return true;
  const QString text = event.text();
  if (text.size() != 1 || !text[0].isPrint()) return false;
  const QLineEdit* edit = lineEdit();
  return edit->hasSelectedText() && edit->selectedText() == edit->text();
}

void TypedDateEdit::BeginTyping() {
  typing_ = true;
  partValidator_ = lineEdit()->validator();
  keyboardTracking_ = keyboardTracking();
  // While typing, the text is the user's alone: the picker neither refuses
  // characters nor takes a half-typed text as a date.
  setKeyboardTracking(false);
  lineEdit()->setValidator(nullptr);
}

void TypedDateEdit::EndTyping() {
  typing_ = false;
  lineEdit()->setValidator(partValidator_);
  setKeyboardTracking(keyboardTracking_);
}

bool TypedDateEdit::CommitTyping() {
  if (!typing_) return true;
  const QString text = lineEdit()->text().trimmed();
  const std::optional<QDate> typed = DateFromText(text);
  EndTyping();
  // Setting the date shows it in the format, also when it did not change.
  setDate(typed.value_or(date()));
  if (typed || text.isEmpty()) return typed.has_value();
  QToolTip::showText(mapToGlobal(QPoint(0, height())),
                     Translate(QStringLiteral("This is not a date:")) + QLatin1Char(' ') + text,
                     this);
  emit TypedDateRefused(text);
  return false;
}

bool TypedDateEdit::event(QEvent* event) {
  // Tab is taken before any key handler, and the picker would read the typed
  // text part by part (31/02 would become 28/02): the whole date is read first.
  if (typing_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) CommitTyping();
  }
  return QDateEdit::event(event);
}

void TypedDateEdit::keyPressEvent(QKeyEvent* event) {
  if (!typing_ && StartsTyping(*event)) BeginTyping();
  if (!typing_) {
    QDateEdit::keyPressEvent(event);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      CommitTyping();
      QDateEdit::keyPressEvent(event);
      return;
    case Qt::Key_Escape:
      // Esc gives the typing up: the field shows its date again.
      EndTyping();
      setDate(date());
      event->accept();
      return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      // Stepping starts from the typed date; a refused one steps nothing.
      if (CommitTyping()) QDateEdit::keyPressEvent(event);
      return;
    default:
      break;
  }
  // Everything else edits the text as in any text box. The picker must not
  // hear of the changes: it would take the half-typed text for its parts
  // and put its date back.
  const QSignalBlocker quiet(lineEdit());
  QCoreApplication::sendEvent(lineEdit(), event);
  lineEdit()->update();
}

void TypedDateEdit::focusOutEvent(QFocusEvent* event) {
  CommitTyping();
  QDateEdit::focusOutEvent(event);
}

}  // namespace trawlix
