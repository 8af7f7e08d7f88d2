// The main window's status bar: it owns the bar and its panels (the language
// and exclusion buttons, the status text, the search's activity bar, the
// clock and the busy animation) and shows the search's progress on them.
#pragma once

#include <QObject>
#include <QString>

#include "core/search/SearchProgress.h"
#include "core/text/ColorScheme.h"

class QLabel;
class QToolButton;
class QWidget;

namespace trawlix {

class ActivityBarWidget;
class BusyAnimationWidget;
class RibbonStatusBarWidget;

class MainStatusBar : public QObject {
  Q_OBJECT

 public:
  // The bar is made as a child of `window`, which lays it out.
  explicit MainStatusBar(QWidget* window);

  RibbonStatusBarWidget* Widget() const { return bar_; }
  QToolButton* LanguageButton() const { return languageButton_; }
  // Shown while paths are excluded from the search.
  QToolButton* ExclusionIndicator() const { return exclusionIndicator_; }
  QLabel* StatusLabel() const { return statusText_; }
  QLabel* ClockLabel() const { return clockText_; }
  // "n of m shown": a panel of its own, shown only while the list's filter
  // hides rows, so that the search's summary beside it stays as it is.
  QLabel* ShownCountLabel() const { return shownCount_; }

  // The folder being searched; the label is left alone when it shows it already.
  void ShowFolder(const QString& folder);
  // The busy animation and its panel.
  void SetBusy(bool busy);
  // A search locks the window: its buttons go grey, the text goes and the
  // animation runs until the search ends.
  void LockForSearch();
  void UnlockAfterSearch();
  // The engine began: the text panel or the activity bar shows the progress.
  void BeginSearch(bool activityBarShown);
  void StepActivity(const ActivityBarState& bar);
  // The search's end: its summary, with the whole note as the tooltip for
  // when the panel is too narrow for it.
  void EndSearch(const QString& summary, const QString& toolTip);
  // A note on why no search started, in place of the last summary.
  void ShowNote(const QString& note);
  // `resizePanel` widens the clock's panel to the current format's text.
  void ShowShownCount(int shown, int total, bool filtered);
  void UpdateClock(bool resizePanel);
  void ApplyScheme(const ColorScheme& scheme);

 private:
  void SetText(const QString& text);

  RibbonStatusBarWidget* bar_ = nullptr;
  QToolButton* languageButton_ = nullptr;
  QToolButton* exclusionIndicator_ = nullptr;
  QLabel* statusText_ = nullptr;
  QLabel* clockText_ = nullptr;
  QLabel* shownCount_ = nullptr;
  ActivityBarWidget* activityBar_ = nullptr;
  BusyAnimationWidget* animate_ = nullptr;
  int shownCountPanel_ = 1;
  int statusTextPanel_ = 2;
  int activityPanel_ = 3;
  int clockPanel_ = 4;
  int animatePanel_ = 5;
  QString lastClockText_;
};

}  // namespace trawlix
