// The main window's About tab: the about box, the maker's web pages and the
// feedback mail, all on the server the update check asks.
#include <QAction>
#include <QMenu>
#include <QUrl>

#include "core/shell/UpdateProtocol.h"
#include "core/shell/WebLinks.h"
#include "core/text/MessageTable.h"
#include "core/text/Translate.h"
#include "gui/mainform/MainForm.h"
#include "gui/shell/AboutForm.h"
#include "gui/shell/WebLinkOpener.h"
#include "gui/widgets/RibbonWidget.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {

void TMainForm::ConnectAboutCommands() {
  aboutForm_ = new TAboutForm(updateCheck_->UpdateServerHost(), this);
  aboutForm_->setWindowFlag(Qt::Window);
  languages_->TranslateOtherWindow(aboutForm_);  // languages: on creation and on every showing
  for (QAction* action : ribbon_->ApplicationMenu()->actions()) {
    if (action->objectName() == QLatin1String("M_About"))
      connect(action, &QAction::triggered, this, [this] { B_AboutClick(); });
  }
}

bool TMainForm::IsAboutVisible() const {
  return aboutForm_ && aboutForm_->isVisible();
}

void TMainForm::ShowAbout() {
  if (IsAboutVisible()) return;
  languages_->TranslateOtherWindow(aboutForm_);
  aboutForm_->exec();
}

void TMainForm::B_AboutClick() {
  ShowAbout();
}

void TMainForm::B_HomeClick() {
  OpenWebLink(QUrl(WebPageUrl(updateCheck_->UpdateServerHost(), WebPage::Home)));
}

void TMainForm::B_ProductsClick() {
  OpenWebLink(QUrl(WebPageUrl(updateCheck_->UpdateServerHost(), WebPage::Products)));
}

void TMainForm::B_DownloadClick() {
  OpenWebLink(QUrl(WebPageUrl(updateCheck_->UpdateServerHost(), WebPage::Download)));
}

void TMainForm::B_ForumClick() {
  OpenWebLink(QUrl(WebPageUrl(updateCheck_->UpdateServerHost(), WebPage::Forum)));
}

void TMainForm::B_FeedbackClick() {
  if (MailClientAvailable() && OpenWebLink(QUrl(FeedbackMailUrl(OwnVersion())))) return;
  // Without a mail program the user is told where to write instead.
  InfoMessage(
      this, Translate(QStringLiteral("Please Note:")),
      Translate(DefaultMessage(130)).replace(QStringLiteral("%s"), OwnVersion()) + BodyEnding(),
      kFirstButtonId, Translate(QStringLiteral("OK")));
}

}  // namespace trawlix
