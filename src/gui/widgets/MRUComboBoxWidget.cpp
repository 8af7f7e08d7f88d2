// The recent-entries combo box: list changes go through MruList, and the
// QComboBox items are rebuilt from it without disturbing what is being typed.
#include "gui/widgets/MRUComboBoxWidget.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>
#include <utility>

namespace trawlix {
namespace {

bool IsEnterKey(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Keys that stand for typed characters, as opposed to editing commands: a
// key with Ctrl, Alt or Meta is a shortcut (copy, paste, undo) and Delete is
// an editing key even though it carries a character.
bool IsTypedCharacter(const QKeyEvent& event) {
  if (event.text().isEmpty() || IsEnterKey(event.key()) || event.key() == Qt::Key_Delete) {
    return false;
  }
  return (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
}

// The drop-down's rows: a line of text with room above and below, as menus
// have; the default rows of an editable box are just the text's height.
class RoomyRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    constexpr int kRowPadding = 4;  // pixels above and below the text
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), option.fontMetrics.height() + 2 * kRowPadding));
    return size;
  }
};

}  // namespace

TMRUComboBox::TMRUComboBox(QWidget* parent) : QComboBox(parent) {
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  SetAutoComplete(false);
  list_.SetMaximum(5);
  list_.OnAdded = [this](const QString& text) { pending_.push_back({ListEvent::Added, text}); };
  list_.OnSelected = [this](const QString& text) {
    pending_.push_back({ListEvent::Selected, text});
  };
  connect(this, &QComboBox::activated, this, &TMRUComboBox::OnActivated);
  setItemDelegate(new RoomyRowDelegate(this));
}

void TMRUComboBox::SetAutoComplete(bool on) {
  autoComplete_ = on;
  if (on) {
    auto* completer = new QCompleter(model(), this);
    // Completing "/data/P" from "/data/photos" would offer another folder.
    completer->setCaseSensitivity(list_.CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    setCompleter(completer);
  } else {
    setCompleter(nullptr);
  }
}

void TMRUComboBox::SetMaximum(std::uint8_t maximum) {
  list_.SetMaximum(maximum);
  MirrorList(false);
}

void TMRUComboBox::AddItem(const QString& text) {
  list_.AddItem(text);
  FinishListChange();
}

bool TMRUComboBox::LoadItems() {
  const bool loaded = list_.LoadItems();
  FinishListChange();
  return loaded;
}

bool TMRUComboBox::SaveItems() const {
  return list_.SaveItems();
}

void TMRUComboBox::RefreshFromList() {
  pending_.clear();
  MirrorList(false);
}

void TMRUComboBox::FinishListChange() {
  // Taken before raising, so that a slot that adds again starts afresh.
  const std::vector<PendingEvent> events = std::exchange(pending_, {});
  bool selected = false;
  for (const PendingEvent& event : events)
    selected = selected || event.Kind == ListEvent::Selected;
  MirrorList(selected);
  for (const PendingEvent& event : events) {
    if (event.Kind == ListEvent::Added) {
      emit Added(event.Text);
    } else {
      emit Selected(event.Text);
    }
  }
}

void TMRUComboBox::MirrorList(bool showSelectedEntry) {
  QLineEdit* edit = lineEdit();
  const QString oldText = currentText();
  const int oldIndex = currentIndex();
  const int cursor = edit->cursorPosition();
  const int selectionStart = edit->selectionStart();
  const int selectionLength = edit->selectedText().size();

  const QString newText = showSelectedEntry ? list_.Text() : oldText;
  // A kept text stays tied to an entry only while it still reads the same.
  int newIndex = list_.ItemIndex();
  if (!showSelectedEntry && newIndex >= 0 && list_.Items().value(newIndex) != oldText) {
    newIndex = -1;
  }
  {
    // Rebuilding the items passes through an empty box; the owner must see
    // only the end state, raised below.
    const QSignalBlocker blocker(this);
    clear();
    addItems(list_.Items());
    setCurrentIndex(newIndex);
    if (edit->text() != newText) edit->setText(newText);
    if (newText == oldText) {
      if (selectionStart >= 0 && selectionLength > 0) {
        edit->setSelection(selectionStart, selectionLength);
        // setSelection leaves the cursor at the selection's far end; put it
        // back at the end it was at.
        if (cursor == selectionStart)
          edit->setSelection(selectionStart + selectionLength, -selectionLength);
      } else {
        edit->setCursorPosition(cursor);
      }
    }
  }
  if (currentIndex() != oldIndex) emit currentIndexChanged(currentIndex());
  if (currentText() != oldText) {
    emit editTextChanged(currentText());
    emit currentTextChanged(currentText());
  }
}

void TMRUComboBox::OnActivated(int index) {
  // QComboBox has already made the picked entry the text; the list moves it up.
  list_.SelectItem(index);
  FinishListChange();
}

void TMRUComboBox::keyPressEvent(QKeyEvent* event) {
  if (IsEnterKey(event->key())) {
    AddItem(currentText());
    QComboBox::keyPressEvent(event);
    emit EnterPressed();
    return;
  }
  if (!KeyFilter || !IsTypedCharacter(*event)) {
    QComboBox::keyPressEvent(event);
    return;
  }
  QString filtered;
  for (const QChar character : event->text()) {
    if (const auto kept = KeyFilter(character)) filtered.append(*kept);
  }
  if (filtered.isEmpty()) {
    // A dropped key is not the box's: let the window see it (Esc stops or hides).
    event->ignore();
    return;
  }
  if (filtered == event->text()) {
    QComboBox::keyPressEvent(event);
    return;
  }
  QKeyEvent changed(event->type(), event->key(), event->modifiers(), filtered,
                    event->isAutoRepeat(), static_cast<ushort>(event->count()));
  QComboBox::keyPressEvent(&changed);
  event->setAccepted(changed.isAccepted());
}

void TMRUComboBox::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  // Opening the drop-down or switching to another window is not leaving.
  if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason ||
      view()->isVisible()) {
    return;
  }
  emit Left();
}

}  // namespace trawlix
