// The Extras page: the place of the excluded-paths tree and of the hot-key
// settings. Both are built by their own parts of the program; this page only
// gives them their room.
#pragma once

#include <QWidget>

class QVBoxLayout;

namespace trawlix {

class ExtrasPageWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ExtrasPageWidget(QWidget* parent = nullptr);

  // P_ExcludeTreeSlot: the excluded-paths tree goes into this layout.
  QWidget* ExcludeTreeSlot() const { return excludeTreeSlot_; }

 private:
  QWidget* excludeTreeSlot_ = nullptr;
  QWidget* hotKeySlot_ = nullptr;
};

}  // namespace trawlix
