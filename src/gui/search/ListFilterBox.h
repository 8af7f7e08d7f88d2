// The box over the found-files list that narrows it: each keystroke sets the
// model's filter at once. Esc empties it, Down moves to the list. Words the
// filter could not read are named in the box's tooltip and shown in red.
#pragma once

#include <QLineEdit>

namespace trawlix {

class FoundFilesModel;

class ListFilterBox : public QLineEdit {
  Q_OBJECT

 public:
  ListFilterBox(FoundFilesModel* model, QWidget* parent = nullptr);

  // The placeholder and the tooltip in the current language.
  void Retranslate();

 signals:
  // Down or Enter in the box: the list should take the focus.
  void ListWanted();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ApplyText(const QString& text);
  void ShowUnreadableWords();

  FoundFilesModel* model_;
};

}  // namespace trawlix
