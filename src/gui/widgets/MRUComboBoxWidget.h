// The search boxes' editable combo box: its drop-down list and edit text mirror
// an MruList, which owns the entries, their order and the store.
#pragma once

#include <QChar>
#include <QComboBox>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/config/MruList.h"

namespace trawlix {

class TMRUComboBox : public QComboBox {
  Q_OBJECT

 public:
  // Editable, no insertion by QComboBox itself, no completer, Maximum 5.
  explicit TMRUComboBox(QWidget* parent = nullptr);

  // The list behind the box; SaveMode/SaveName/SaveKey/SaveRootKey/HivePath
  // and OnAdd live here. The box reports OnAdded and OnSelected as its
  // signals Added and Selected, so those two hooks are its own. Change the
  // entries through the box, or call RefreshFromList afterwards.
  MruList& List() { return list_; }
  const MruList& List() const { return list_; }

  // Shows the list's entries again after it was changed directly; the edit
  // text and cursor stay as they are.
  void RefreshFromList();

  bool AutoComplete() const { return autoComplete_; }
  void SetAutoComplete(bool on);

  std::uint8_t Maximum() const { return list_.Maximum(); }
  void SetMaximum(std::uint8_t maximum);

  // Puts `text` on top of the list; the top entry becomes the edit text.
  void AddItem(const QString& text);
  // Loads the stored entries on top of the current ones (see MruList).
  bool LoadItems();
  bool SaveItems() const;

  // Run on every typed character: answers the character to insert, or nothing
  // to drop the key. Unset lets every character through.
  std::function<std::optional<QChar>(QChar)> KeyFilter;

 signals:
  void Selected(const QString& text);
  void Added(const QString& text);
  // Enter or Return was pressed, after the current text went on top.
  void EnterPressed();
  // Keyboard focus left the box.
  void Left();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  enum class ListEvent { Added, Selected };
  struct PendingEvent {
    ListEvent Kind;
    QString Text;
  };

  // Copies the list's entries into the drop-down. When the list selected its
  // top entry, that becomes the edit text; otherwise the typed text, cursor
  // and selection are kept.
  void MirrorList(bool showSelectedEntry);
  // Mirrors the list after an operation on it, then raises what it reported.
  void FinishListChange();
  void OnActivated(int index);

  MruList list_;
  bool autoComplete_ = false;
  std::vector<PendingEvent> pending_;
};

}  // namespace trawlix
