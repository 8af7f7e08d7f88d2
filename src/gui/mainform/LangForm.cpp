// The language chooser and its menu of language files with flags.
#include "gui/mainform/LangForm.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/text/Translate.h"
#include "gui/mainform/LanguageController.h"
#include "gui/mainform/MainForm.h"
#include "gui/widgets/WindowDragHandle.h"
#include "gui/widgets/WindowTranslator.h"

namespace trawlix {
namespace {

// Used in two cases: as the only menu entry when there are no language files, and as the current
// language when files exist but none has been set.
constexpr char kDefaultLanguage[] = "English";
// Kept in English because it is the key given to Translate, again at every change of language.
// Translating the label's present text instead would fail after the first change.
constexpr char kPrompt[] = "Please, select your language:";

}  // namespace

// The names double as menu texts, as flag file names and as the argument of ApplyLanguage. Only
// the last suffix is dropped, so "a.b.lng" gives "a.b". A folder that does not exist gives an
// empty list.
QStringList TLangForm::LanguageFiles(const QString& folder) {
  QStringList names;
  const QFileInfoList files = QDir(folder).entryInfoList(
      {QStringLiteral("*.lng")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& file : files)
    names << file.completeBaseName();
  return names;
}

QIcon TLangForm::FlagIcon(const QString& folder, const QString& language, const QIcon& fallback) {
  for (const char* extension : {".bmp", ".png", ".svg"}) {
    const QString path = QDir(folder).filePath(language + QLatin1String(extension));
    if (!QFileInfo::exists(path)) continue;
    QImageReader reader(path);
    const QImage image = reader.read();
    if (!image.isNull()) return QIcon(QPixmap::fromImage(image));
  }
  return fallback;
}

TLangForm::TLangForm(LanguageController& languages, QWidget* owner)
    : QDialog(owner), languages_(languages) {
  setObjectName(QStringLiteral("LangForm"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setModal(true);
  setWindowTitle(QStringLiteral("Trawlix"));

  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("P_Language"));
  frame->setFrameShape(QFrame::Box);
  auto* outer = new QVBoxLayout(this);
  // Without margins the frame fills the whole window, and its box line serves as the border that a
  // frameless window lacks.
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(frame);
  auto* column = new QVBoxLayout(frame);

  auto* top = new QHBoxLayout;
  prompt_ = new QLabel(Translate(QString::fromLatin1(kPrompt)), frame);
  prompt_->setObjectName(QStringLiteral("L_Language"));
  hand_ = new QLabel(frame);
  hand_->setObjectName(QStringLiteral("I_Hand"));
  hand_->setPixmap(style()->standardIcon(QStyle::SP_TitleBarNormalButton).pixmap(16, 16));
  hand_->setCursor(Qt::SizeAllCursor);
  hand_->setToolTip(tr("Drag to move the window"));
  // There is no title bar to drag the window by, so this label takes over that part.
  new WindowDragHandle(hand_);
  top->addWidget(prompt_, 1);
  top->addWidget(hand_);
  column->addLayout(top);

  auto* row = new QHBoxLayout;
  chooser_ = new QToolButton(frame);
  chooser_->setObjectName(QStringLiteral("AGMB_Language"));
  chooser_->setPopupMode(QToolButton::InstantPopup);
  chooser_->setIconSize(QSize(24, 16));
  chooser_->setToolTip(tr("Choose a language"));
  menu_ = new QMenu(chooser_);
  menu_->setObjectName(QStringLiteral("AdvPopupLang"));
  chooser_->setMenu(menu_);
  chosenName_ = new QLabel(frame);
  chosenName_->setObjectName(QStringLiteral("L_LanguageSet"));
  // Shows the name of a language, not a phrase, so it is marked to be left untranslated.
  chosenName_->setProperty(kUntranslatedProperty, true);
  ok_ = new QPushButton(Translate(QStringLiteral("OK")), frame);
  ok_->setObjectName(QStringLiteral("B_OK"));
  ok_->setDefault(true);
  row->addWidget(chooser_);
  row->addWidget(chosenName_, 1);
  row->addWidget(ok_);
  column->addLayout(row);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(menu_, &QMenu::triggered, this, &TLangForm::ItemClick);
  setMinimumWidth(280);

  // Has to come last: it ends in ItemClick, which writes to the chooser, both labels and the OK
  // button. It also means that building the dialog already applies a language.
  FillMenu();
}

// Clearing the menu deletes its actions, so items_ is emptied with it and selected_ is set anew
// below. Either branch adds at least one entry, which is what lets items_.front() be taken.
void TLangForm::FillMenu() {
  menu_->clear();
  items_.clear();
  const QString folder = languages_.LanguagesFolder();
  const QStringList languages = LanguageFiles(folder);
  const QIcon defaultFlag = style()->standardIcon(QStyle::SP_DesktopIcon);
  if (languages.isEmpty()) {
    items_ << menu_->addAction(defaultFlag, QString::fromLatin1(kDefaultLanguage));
  } else {
    if (languages_.CurrentLanguage().isEmpty())
      languages_.SetCurrentLanguage(QString::fromLatin1(kDefaultLanguage));
    for (const QString& language : languages)
      items_ << menu_->addAction(FlagIcon(folder, language, defaultFlag), language);
  }
  // The first entry stands in when the current language has no file. With only "Deutsch" and
  // "Polski" present and "English" current, the loop finds no match and "Deutsch" is applied.
  selected_ = items_.front();
  for (QAction* item : items_) {
    if (item->text() == languages_.CurrentLanguage()) {
      selected_ = item;
      break;
    }
  }
  ItemClick(selected_);
}

QStringList TLangForm::Languages() const {
  QStringList names;
  for (const QAction* item : items_)
    names << item->text();
  return names;
}

QString TLangForm::SelectedLanguage() const {
  return selected_ ? selected_->text() : QString();
}

// Needs an exact match, including case. When there is none it returns false and changes nothing.
bool TLangForm::ChooseLanguage(const QString& name) {
  for (QAction* item : items_) {
    if (item->text() == name) {
      ItemClick(item);
      return true;
    }
  }
  return false;
}

// The language takes effect here, at the click, not at OK, which only closes the dialog.
// ApplyLanguage must run before the Translate calls, or the prompt and the button would keep the
// former language.
void TLangForm::ItemClick(QAction* item) {
  if (!item) return;
  selected_ = item;
  languages_.ApplyLanguage(item->text());
  chooser_->setIcon(item->icon());
  prompt_->setText(Translate(QString::fromLatin1(kPrompt)));
  chosenName_->setText(item->text());
  ok_->setText(Translate(QStringLiteral("OK")));
}

void TLangForm::showEvent(QShowEvent* event) {
  languages_.TranslateOtherWindow(this);
  ItemClick(selected_);
  QDialog::showEvent(event);
  // Done once the texts are in the chosen language, since their length decides the size, and
  // before the move, which centres by that size.
  adjustSize();
  // Over the window; before it is shown (the first run asks first) its
  // geometry is not yet placed, so the chooser goes to the screen's middle.
  QWidget* owner = parentWidget();
  const QRect area = owner && owner->isVisible() ? owner->frameGeometry()
                     : owner && owner->screen()  ? owner->screen()->availableGeometry()
                                                 : screen()->availableGeometry();
  // On an area of 1920 by 1080 at 0,0 a dialog of 280 by 100 has its centre at 139,49 and the area
  // at 959,539, so it goes to 820,490.
  move(area.center() - rect().center());
  raise();
  activateWindow();
  // Taken anew at each showing, after ItemClick has applied the selected entry; this is the
  // language that Escape returns to.
  rememberedLanguage_ = languages_.CurrentLanguage();
}

void TLangForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Back to the language the chooser was opened with.
    if (!ChooseLanguage(rememberedLanguage_)) languages_.ApplyLanguage(rememberedLanguage_);
    reject();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Nothing is left to apply, as the click on the entry has already done it.
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace trawlix
