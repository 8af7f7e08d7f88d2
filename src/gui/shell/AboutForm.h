// The about box: the program's name and version, credits and the maker's
// links, in a window of its own that the main window shows modally.
#pragma once

#include <QDialog>

class QLabel;

namespace trawlix {

class TAboutForm : public QDialog {
  Q_OBJECT

 public:
  // `host` serves the links (the same server the update check asks).
  explicit TAboutForm(const QString& host, QWidget* parent = nullptr);

  QString VersionText() const;
  // The title, version and credits lines from their named formats, which the
  // window's language lines translate; done again on every showing.
  void ShowFormattedTexts();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QString HiddenTextOf(const char* name) const;

  QLabel* version_ = nullptr;
  QLabel* credits_ = nullptr;
};

}  // namespace trawlix
