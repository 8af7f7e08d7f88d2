/*
 * Builds the status bar's panels and switches them as a search moves through its stages. A search
 * goes through LockForSearch, BeginSearch, repeated StepActivity calls and EndSearch, with
 * UnlockAfterSearch giving the buttons back. The status text and the activity bar take turns:
 * BeginSearch shows one of them and EndSearch brings the text back. Panels are shown and hidden
 * through the indexes the bar handed out when they were added. The clock and the shown-row count
 * are updated independently of these stages.
 */
#include "gui/mainform/MainStatusBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QToolButton>
#include <algorithm>

#include "core/text/DateTimeFormat.h"
#include "core/text/Translate.h"
#include "gui/mainform/MainFormRibbon.h"
#include "gui/widgets/RibbonStatusBarWidget.h"

namespace trawlix {

// The order of the Add calls settles the panel indexes. The buttons' panel comes first and its
// index is not kept, since nothing here hides that panel as a whole. The exclusion button, the row
// count, the activity bar and the animation start hidden.
MainStatusBar::MainStatusBar(QWidget* window) : QObject(window) {
  bar_ = new RibbonStatusBarWidget(window);
  bar_->setObjectName(QStringLiteral("sbStatusBar"));

  auto* buttons = new QWidget(bar_);
  auto* buttonRow = new QHBoxLayout(buttons);
  buttonRow->setContentsMargins(2, 0, 2, 0);
  buttonRow->setSpacing(2);
  languageButton_ = new QToolButton(buttons);
  languageButton_->setObjectName(QStringLiteral("Img_Lang"));
  languageButton_->setText(tr("Language"));
  languageButton_->setToolTip(tr("Language"));
  languageButton_->setIcon(ThemeIcon("preferences-desktop-locale", QStyle::SP_DesktopIcon));
  languageButton_->setAutoRaise(true);
  exclusionIndicator_ = new QToolButton(buttons);
  exclusionIndicator_->setObjectName(QStringLiteral("I_Filter"));
  exclusionIndicator_->setIcon(ThemeIcon("view-filter", QStyle::SP_FileDialogListView));
  exclusionIndicator_->setToolTip(tr("Exclude paths from search (SpeedUp)"));
  exclusionIndicator_->setAutoRaise(true);
  exclusionIndicator_->setVisible(false);
  buttonRow->addWidget(languageButton_);
  buttonRow->addWidget(exclusionIndicator_);
  bar_->AddPanel(buttons);

  shownCount_ = bar_->AddTextPanel(60, false, &shownCountPanel_);
  bar_->SetPanelVisible(shownCountPanel_, false);

  statusText_ = bar_->AddTextPanel(100, true, &statusTextPanel_);
  statusText_->setObjectName(QStringLiteral("StatusText"));

  activityBar_ = new ActivityBarWidget(bar_);
  activityBar_->setObjectName(QStringLiteral("APB1"));
  activityPanel_ = bar_->AddPanel(activityBar_, 100, true);
  bar_->SetPanelVisible(activityPanel_, false);

  clockText_ = bar_->AddTextPanel(90, false, &clockPanel_);
  clockText_->setObjectName(QStringLiteral("ClockText"));

  animate_ = new BusyAnimationWidget(bar_);
  animate_->setObjectName(QStringLiteral("Animate"));
  animatePanel_ = bar_->AddPanel(animate_);
  bar_->SetPanelVisible(animatePanel_, false);
}

void MainStatusBar::SetText(const QString& text) {
  statusText_->setText(text);
}

void MainStatusBar::ShowFolder(const QString& folder) {
  if (statusText_->text() != folder) SetText(folder);
}

void MainStatusBar::SetBusy(bool busy) {
  bar_->SetPanelVisible(animatePanel_, busy);
  if (busy)
    animate_->Start();
  else
    animate_->Stop();
}

void MainStatusBar::LockForSearch() {
  exclusionIndicator_->setEnabled(false);
  languageButton_->setEnabled(false);
  SetText(QString());
  // SetText changes the label alone, so the last search's tooltip has to be cleared separately or
  // it would still appear over the empty text.
  statusText_->setToolTip(QString());
  SetBusy(true);
}

// The busy animation is left alone here: EndSearch stops it, so both calls are needed to undo
// LockForSearch.
void MainStatusBar::UnlockAfterSearch() {
  exclusionIndicator_->setEnabled(true);
  languageButton_->setEnabled(true);
}

void MainStatusBar::BeginSearch(bool activityBarShown) {
  // StepActivity leaves the colours and position of its last step behind, so they are reset before
  // the panel is shown again.
  activityBar_->SetLevelColor(kActivityGreen);
  activityBar_->SetBackgroundColor(kActivityGray);
  activityBar_->SetPosition(0);
  bar_->SetPanelVisible(statusTextPanel_, !activityBarShown);
  bar_->SetPanelVisible(activityPanel_, activityBarShown);
}

void MainStatusBar::StepActivity(const ActivityBarState& bar) {
  activityBar_->SetLevelColor(bar.LevelColor);
  activityBar_->SetBackgroundColor(bar.BackgroundColor);
  activityBar_->SetPosition(bar.Position);
}

// Works the same whichever of the two panels BeginSearch chose, since it hides the one and shows
// the other without asking.
void MainStatusBar::EndSearch(const QString& summary, const QString& toolTip) {
  bar_->SetPanelVisible(activityPanel_, false);
  bar_->SetPanelVisible(statusTextPanel_, true);
  SetText(summary);
  statusText_->setToolTip(toolTip);
  SetBusy(false);
}

// Neither the activity panel nor the animation is touched, so this does not replace EndSearch for
// a search that has begun.
void MainStatusBar::ShowNote(const QString& note) {
  bar_->SetPanelVisible(statusTextPanel_, true);
  SetText(note);
  statusText_->setToolTip(note);
}

void MainStatusBar::ShowShownCount(int shown, int total, bool filtered) {
  // Both numbers are put in by one arg call, so a translation may swap %1 and %2. With an English
  // locale, 12 and 1500 give "12 of 1,500 shown". Without a filter the old text stays in the
  // hidden panel.
  if (filtered)
    shownCount_->setText(Translate(QStringLiteral("%1 of %2 shown"))
                             .arg(QLocale().toString(shown), QLocale().toString(total)));
  bar_->SetPanelVisible(shownCountPanel_, filtered);
}

void MainStatusBar::UpdateClock(bool resizePanel) {
  const QString text = ClockText(NowDateTime());
  // The width never drops below 90: a text 80 pixels wide needs 84 and gets 90, one of 100 gets
  // 104. This comes before the unchanged-text return, so a requested resize is done even when the
  // text is the same.
  if (resizePanel) {
    // The panel adds its own padding around the label.
    clockText_->setMinimumWidth(
        std::max(90, clockText_->fontMetrics().horizontalAdvance(text) + 4));
  }
  // The clock may be updated more often than its text changes; an equal text leaves the label
  // alone.
  if (text == lastClockText_) return;
  lastClockText_ = text;
  clockText_->setText(text);
}

void MainStatusBar::ApplyScheme(const ColorScheme& scheme) {
  bar_->ApplyScheme(scheme);
  bar_->update();
}

}  // namespace trawlix
