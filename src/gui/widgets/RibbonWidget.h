// The ribbon of the main window: an application button and quick-access bar,
// a tab strip whose changes can be vetoed, and per tab a band of captioned
// groups holding large and small buttons.
#pragma once

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/text/ColorScheme.h"

class QAbstractButton;
class QBoxLayout;
class QGridLayout;
class QKeyEvent;
class QHBoxLayout;
class QMenu;
class QStackedWidget;
class QToolButton;

namespace trawlix {

class RibbonTabBar;

// One captioned group of a ribbon tab. Its object name is the group's name;
// the caption is painted along the bottom edge.
class RibbonGroup : public QFrame {
  Q_OBJECT
 public:
  explicit RibbonGroup(QWidget* parent = nullptr);

  QString Caption() const;
  void SetCaption(const QString& caption);

  // Icon above text, the full height of the group.
  void AddLargeButton(QAbstractButton* button);
  // Stacked three per column, icon left of text.
  void AddSmallButton(QAbstractButton* button);
  // Any control (check box, combo box, panel) in the small-button flow.
  void AddWidget(QWidget* widget);
  // A panel the full height of the group, in its own column.
  void AddLargeWidget(QWidget* widget) { AddItem(widget, true); }

  // Colours of the caption text and the separator line at the right edge.
  void SetColors(QRgb captionColor, QRgb separatorColor);

  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Item {
    QPointer<QWidget> Widget;
    bool Large;
  };
  void AddItem(QWidget* widget, bool large);
  // Rebuilds the columns from items_, skipping hidden small items' slots.
  void Reflow();
  void UpdateCaptionMargin();

  QString caption_;
  QHBoxLayout* columns_ = nullptr;
  std::vector<Item> items_;
  bool reflowing_ = false;
  QRgb captionColor_ = 0xff4c5a6c;
  QRgb separatorColor_ = 0xffc5cbd3;
};

class RibbonWidget : public QWidget {
  Q_OBJECT
 public:
  explicit RibbonWidget(QWidget* parent = nullptr);
  ~RibbonWidget() override;

  // Returns the new tab's index; its page is a QWidget with that object name.
  // The first tab added becomes current without a change being reported.
  int AddTab(const QString& objectName, const QString& caption);
  // Returns nullptr when `tab` is out of range.
  RibbonGroup* AddGroup(int tab, const QString& objectName, const QString& caption);
  int TabCount() const;
  // -1 when no tab has that object name.
  int TabIndexOf(const QString& objectName) const;
  QWidget* TabPage(int tab) const;
  QString TabCaption(int tab) const;
  void SetTabCaption(int tab, const QString& caption);
  // Hiding the current tab makes the nearest visible tab current; that change
  // is reported through TabChanged but not offered to TabChanging.
  void SetTabVisible(int tab, bool visible);
  bool IsTabVisible(int tab) const;
  int CurrentTab() const;
  // Where a tab's caption is drawn, in this widget's coordinates; empty for a
  // hidden or unknown tab. Lets tests click a tab as the user would.
  QRect TabRect(int tab) const;

  // A disabled tab is drawn grey, shows its tooltip on hover and cannot be
  // selected; it stays where it is in the row.
  void SetTabEnabled(int tab, bool enabled);
  bool IsTabEnabled(int tab) const;
  void SetTabToolTip(int tab, const QString& toolTip);
  QString TabToolTip(int tab) const;

  // Selects a tab as a click would: TabChanging is asked first and may refuse.
  // Returns whether the tab is now current. Hidden and disabled tabs cannot
  // be selected.
  bool SelectTab(int tab);
  // Asked before every change (click or SelectTab); false refuses and the
  // ribbon stays where it is.
  std::function<bool(int newTab)> TabChanging;

  // The coloured button left of the tabs; object name "ApplicationButton".
  QToolButton* ApplicationButton();
  // Its drop-down menu, filled by the owner.
  QMenu* ApplicationMenu();
  // Small buttons in the quick-access bar above the tabs.
  void AddQuickAccessButton(QAbstractButton* button);
  // The "?" button at the right end of the tab row; object name "B_Help".
  QToolButton* HelpButton();

  // The keyboard (RibbonKeyboard.cpp). The window calls EnterKeyboard for F10
  // or a lone Alt: focus goes to the tab strip, where Left/Right/Home/End
  // select tabs and Down, Enter or Space go into the band. In the band the
  // arrows move between the current tab's commands, Enter and Space click
  // them, Up from a column's top and Esc go back to the strip; Esc on the
  // strip (or LeaveKeyboard) gives focus back to where it came from.
  void EnterKeyboard();
  void LeaveKeyboard();
  // Whether one of the ribbon's own controls has the focus.
  bool HasKeyboardFocus() const;
  // The focusable tab strip.
  QWidget* TabStrip() const;
  // The current tab's focusable commands, in reading order (column by column).
  std::vector<QWidget*> BandControls() const;

  // Strip and band colours follow the scheme's window colour; the 2007 style
  // uses gradients, the 2010 style flat fills.
  void ApplyScheme(const ColorScheme& scheme);
  const ColorScheme& Scheme() const { return scheme_; }

 signals:
  // After the change.
  void TabChanged(int tab);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Tab {
    QString Caption;
    QWidget* Page = nullptr;  // owned by pages_
    QHBoxLayout* Groups = nullptr;
    bool Visible = true;
    bool Enabled = true;
    QString ToolTip;
  };

  // Keyboard (RibbonKeyboard.cpp).
  void SetUpKeyboard();
  void OnFocusChanged(QWidget* from, QWidget* to);
  bool HandleStripKey(QKeyEvent* event);
  bool HandleControlKey(QWidget* control, QKeyEvent* event);
  void StepTab(int from, int step);
  QPointer<QWidget> focusBeforeRibbon_;

  void OnTabClicked(int tab);
  void RefreshTabBar();
  void UpdateApplicationButtonIcon();

  std::vector<Tab> tabs_;
  int current_ = -1;
  QMetaObject::Connection focusWatch_;
  ColorScheme scheme_;
  QWidget* quickAccess_ = nullptr;
  QHBoxLayout* quickAccessLayout_ = nullptr;
  RibbonTabBar* tabBar_ = nullptr;
  QToolButton* applicationButton_ = nullptr;
  QMenu* applicationMenu_ = nullptr;
  QToolButton* helpButton_ = nullptr;
  QStackedWidget* pages_ = nullptr;
};

}  // namespace trawlix
