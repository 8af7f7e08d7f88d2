// The About tab: the about box, the maker's web pages and the feedback mail.
#include "gui/mainform/AboutController.h"

#include <QAbstractButton>
#include <QAction>
#include <QUrl>

#include "core/shell/UpdateProtocol.h"
#include "core/shell/WebLinks.h"
#include "core/text/MessageTable.h"
#include "core/text/Translate.h"
#include "gui/shell/AboutForm.h"
#include "gui/shell/WebLinkOpener.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {

// The parts are moved into parts_ before the body runs, so everything below must read parts_ and
// not the emptied parameter. The about box receives the server's name once, here, whereas the page
// commands ask for it at each click.
AboutController::AboutController(AboutParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {
  aboutForm_ = new TAboutForm(ServerHost(), parts_.Window);
  aboutForm_->setWindowFlag(Qt::Window);
  TranslateDialog(aboutForm_);  // languages: on creation and on every showing
  if (parts_.AboutEntry)
    connect(parts_.AboutEntry, &QAction::triggered, this, [this] { B_AboutClick(); });
  // Pairs each button with its handler so that one loop connects them all; a button the window
  // left null is skipped.
  const std::pair<QAbstractButton*, void (AboutController::*)()> buttons[] = {
      {parts_.About, &AboutController::B_AboutClick},
      {parts_.HomePage, &AboutController::B_HomeClick},
      {parts_.Products, &AboutController::B_ProductsClick},
      {parts_.Downloads, &AboutController::B_DownloadClick},
      {parts_.Forum, &AboutController::B_ForumClick},
      {parts_.Feedback, &AboutController::B_FeedbackClick}};
  for (const auto& [button, handler] : buttons) {
    if (button)
      connect(button, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
  }
}

// Without a callback the host is an empty string, which is passed on to the about box and the link
// builders as it is.
QString AboutController::ServerHost() const {
  return parts_.ServerHost ? parts_.ServerHost() : QString();
}

void AboutController::TranslateDialog(QWidget* dialog) const {
  if (parts_.TranslateWindow) parts_.TranslateWindow(dialog);
}

bool AboutController::IsAboutVisible() const {
  return aboutForm_ && aboutForm_->isVisible();
}

void AboutController::ShowAbout() {
  // exec() runs its own event loop, so a second request can arrive while the box is open; it is
  // dropped here.
  if (IsAboutVisible()) return;
  TranslateDialog(aboutForm_);
  aboutForm_->exec();
}

void AboutController::B_AboutClick() {
  ShowAbout();
}

void AboutController::B_HomeClick() {
  OpenWebLink(QUrl(WebPageUrl(ServerHost(), WebPage::Home)));
}

void AboutController::B_ProductsClick() {
  OpenWebLink(QUrl(WebPageUrl(ServerHost(), WebPage::Products)));
}

void AboutController::B_DownloadClick() {
  OpenWebLink(QUrl(WebPageUrl(ServerHost(), WebPage::Download)));
}

void AboutController::B_ForumClick() {
  OpenWebLink(QUrl(WebPageUrl(ServerHost(), WebPage::Forum)));
}

void AboutController::B_FeedbackClick() {
  // The mail link is tried only when a mail program is reported, and a link that fails to open
  // also falls through to the message. There the text is translated before the version replaces
  // %s, so the translation is looked up by the unfilled text.
  if (MailClientAvailable() && OpenWebLink(QUrl(FeedbackMailUrl(OwnVersion())))) return;
  // Without a mail program the user is told where to write instead.
  InfoMessage(
      parts_.Window, Translate(QStringLiteral("Please Note:")),
      Translate(DefaultMessage(130)).replace(QStringLiteral("%s"), OwnVersion()) + BodyEnding(),
      kFirstButtonId, Translate(QStringLiteral("OK")));
}

}  // namespace trawlix
