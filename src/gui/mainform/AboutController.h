// The About tab: the about box, made once and shown modally, the maker's web
// pages and the feedback mail, all on the server the update check asks.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAbstractButton;
class QAction;
class QWidget;

namespace trawlix {

class TAboutForm;

// What the controller gets from the window that builds it.
struct AboutParts {
  QWidget* Window = nullptr;             // the about box's parent and the messages' owner
  QAction* AboutEntry = nullptr;         // the application menu's M_About
  QAbstractButton* About = nullptr;      // B_About
  QAbstractButton* HomePage = nullptr;   // B_Home
  QAbstractButton* Products = nullptr;   // B_Products
  QAbstractButton* Downloads = nullptr;  // B_Download
  QAbstractButton* Forum = nullptr;      // B_Forum
  QAbstractButton* Feedback = nullptr;   // B_Feedback
  // The server of the links, asked at each use (Options.ini may change it).
  std::function<QString()> ServerHost;
  // Puts the current language on the about box.
  std::function<void(QWidget* dialog)> TranslateWindow;
};

class AboutController : public QObject {
  Q_OBJECT

 public:
  // Makes the about box and connects the commands.
  explicit AboutController(AboutParts parts, QObject* parent = nullptr);

  bool IsAboutVisible() const;
  void ShowAbout();
  // For the language pass, which lists and translates the box's texts.
  TAboutForm* AboutForm() const { return aboutForm_; }

  void B_AboutClick();
  void B_HomeClick();
  void B_ProductsClick();
  void B_DownloadClick();
  void B_ForumClick();
  void B_FeedbackClick();

 private:
  QString ServerHost() const;
  void TranslateDialog(QWidget* dialog) const;

  AboutParts parts_;
  TAboutForm* aboutForm_ = nullptr;
};

}  // namespace trawlix
