// The language chooser: a small borderless window that lists the language
// files of the Languages folder with their flags. Choosing one applies it to
// the main window at once; Esc goes back to the language it was opened with.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace trawlix {

class LanguageController;

class TLangForm : public QDialog {
  Q_OBJECT

 public:
  // Fills the menu from the Languages folder and applies the selected
  // language (the current one, or the first file); `owner` is the main window.
  TLangForm(LanguageController& languages, QWidget* owner);

  // The languages offered, in menu order.
  QStringList Languages() const;
  QString SelectedLanguage() const;
  // What a click on the menu item of that language does; false when the
  // menu has no such item.
  bool ChooseLanguage(const QString& name);

  // The language files of a folder, by name, and the flag of one of them
  // (its .bmp, .png or .svg beside it; `fallback` when none reads).
  static QStringList LanguageFiles(const QString& folder);
  static QIcon FlagIcon(const QString& folder, const QString& language, const QIcon& fallback);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FillMenu();
  void ItemClick(QAction* item);

  LanguageController& languages_;
  QLabel* prompt_ = nullptr;        // L_Language
  QToolButton* chooser_ = nullptr;  // AGMB_Language
  QMenu* menu_ = nullptr;           // AdvPopupLang
  QLabel* chosenName_ = nullptr;    // L_LanguageSet
  QPushButton* ok_ = nullptr;       // B_OK
  QLabel* hand_ = nullptr;          // I_Hand
  QList<QAction*> items_;
  QAction* selected_ = nullptr;
  QString rememberedLanguage_;
};

}  // namespace trawlix
