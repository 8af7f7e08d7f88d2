// The ribbon by keyboard: a focusable tab strip whose arrows select tabs, and
// arrow keys among the current tab's commands, so that every command can be
// reached without a mouse.
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <algorithm>

#include "gui/widgets/RibbonWidget.h"

namespace trawlix {

namespace {

bool TakesKeyboardFocus(const QWidget* widget) {
  return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisible();
}

void Activate(QWidget* control) {
  auto* tool = qobject_cast<QToolButton*>(control);
  if (tool && tool->menu() && tool->popupMode() == QToolButton::InstantPopup) {
    tool->showMenu();
  } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->click();
  }
}

}  // namespace

void RibbonWidget::SetUpKeyboard() {
  QWidget* strip = TabStrip();
  strip->setFocusPolicy(Qt::TabFocus);
  strip->setAccessibleName(tr("Ribbon tabs"));
  applicationButton_->setAccessibleName(tr("Application menu"));
  strip->installEventFilter(this);
  // Controls are added to groups after the ribbon exists; each one is watched
  // from the moment it first takes the focus.
  focusWatch_ = connect(qApp, &QApplication::focusChanged, this,
                        [this](QWidget* from, QWidget* to) { OnFocusChanged(from, to); });
}

// Destroying the children moves the focus; by then this is no longer a ribbon.
RibbonWidget::~RibbonWidget() {
  disconnect(focusWatch_);
}

bool RibbonWidget::HasKeyboardFocus() const {
  const QWidget* focus = QApplication::focusWidget();
  return focus && (focus == this || isAncestorOf(focus));
}

void RibbonWidget::EnterKeyboard() {
  if (!HasKeyboardFocus()) focusBeforeRibbon_ = QApplication::focusWidget();
  TabStrip()->setFocus(Qt::ShortcutFocusReason);
}

void RibbonWidget::LeaveKeyboard() {
  QWidget* target = focusBeforeRibbon_;
  focusBeforeRibbon_ = nullptr;
  if (target && target->window() == window() && TakesKeyboardFocus(target)) {
    target->setFocus(Qt::ShortcutFocusReason);
  } else if (HasKeyboardFocus()) {
    // Where focus came from is gone: the first control below the ribbon.
    QWidget* next = window()->nextInFocusChain();
    while (next != window() && (isAncestorOf(next) || !TakesKeyboardFocus(next)))
      next = next->nextInFocusChain();
    if (next != window()) {
      next->setFocus(Qt::ShortcutFocusReason);
    } else {
      QApplication::focusWidget()->clearFocus();
    }
  }
}

std::vector<QWidget*> RibbonWidget::BandControls() const {
  std::vector<QWidget*> controls;
  QWidget* page = TabPage(current_);
  if (!page) return controls;
  for (QWidget* widget : page->findChildren<QWidget*>()) {
    // Qt keeps only the checked button of a button group in the Tab chain;
    // the arrows reach the others as well.
    const bool button =
        qobject_cast<QAbstractButton*>(widget) && widget->isEnabled() && widget->isVisible();
    if ((button || TakesKeyboardFocus(widget)) && widget->focusProxy() == nullptr)
      controls.push_back(widget);
  }
  // Reading order: column by column from the left, each from the top.
  std::stable_sort(controls.begin(), controls.end(), [page](QWidget* a, QWidget* b) {
    const QPoint pa = a->mapTo(page, QPoint(0, 0));
    const QPoint pb = b->mapTo(page, QPoint(0, 0));
    return pa.x() != pb.x() ? pa.x() < pb.x() : pa.y() < pb.y();
  });
  return controls;
}

void RibbonWidget::OnFocusChanged(QWidget* from, QWidget* to) {
  if (!to || !isAncestorOf(to)) {
    return;
  }
  to->installEventFilter(this);  // installing twice keeps one filter
  if (from && !isAncestorOf(from) && from->window() == window()) focusBeforeRibbon_ = from;
}

void RibbonWidget::StepTab(int from, int step) {
  for (int tab = from + step; tab >= 0 && tab < TabCount(); tab += step) {
    if (IsTabVisible(tab) && IsTabEnabled(tab)) {
      SelectTab(tab);  // the owner may refuse
      return;
    }
  }
}

bool RibbonWidget::HandleStripKey(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Left:
      StepTab(current_, -1);
      return true;
    case Qt::Key_Right:
      StepTab(current_, 1);
      return true;
    case Qt::Key_Home:
      StepTab(-1, 1);
      return true;
    case Qt::Key_End:
      StepTab(TabCount(), -1);
      return true;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
      const std::vector<QWidget*> controls = BandControls();
      if (!controls.empty()) controls.front()->setFocus(Qt::TabFocusReason);
      return true;
    }
    case Qt::Key_Escape:
      LeaveKeyboard();
      return true;
    default:
      return false;
  }
}

bool RibbonWidget::HandleControlKey(QWidget* control, QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    Activate(control);
    return true;
  }
  const std::vector<QWidget*> controls = BandControls();
  const auto at = std::find(controls.begin(), controls.end(), control);
  if (at == controls.end()) {
    // The quick-access bar, the application and help buttons.
    if (key != Qt::Key_Escape) return false;
    LeaveKeyboard();
    return true;
  }
  const auto index = static_cast<std::size_t>(at - controls.begin());
  const int column = control->mapTo(TabPage(current_), QPoint(0, 0)).x();
  const auto sameColumn = [&](std::size_t i) {
    return controls[i]->mapTo(TabPage(current_), QPoint(0, 0)).x() == column;
  };
  switch (key) {
    case Qt::Key_Escape:
      TabStrip()->setFocus(Qt::ShortcutFocusReason);
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      // Around the band, wrapping at its ends.
      const std::size_t count = controls.size();
      const std::size_t next =
          key == Qt::Key_Right ? (index + 1) % count : (index + count - 1) % count;
      controls[next]->setFocus(Qt::TabFocusReason);
      return true;
    }
    case Qt::Key_Up:
      if (index > 0 && sameColumn(index - 1)) {
        controls[index - 1]->setFocus(Qt::TabFocusReason);
      } else {
        TabStrip()->setFocus(Qt::ShortcutFocusReason);
      }
      return true;
    case Qt::Key_Down:
      if (index + 1 < controls.size() && sameColumn(index + 1))
        controls[index + 1]->setFocus(Qt::TabFocusReason);
      return true;
    default:
      return false;
  }
}

bool RibbonWidget::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == TabStrip() &&
      (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
    TabStrip()->update();
  if (event->type() != QEvent::KeyPress || !widget || !widget->hasFocus()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->modifiers() & ~Qt::KeypadModifier) return false;
  return widget == TabStrip() ? HandleStripKey(key) : HandleControlKey(widget, key);
}

}  // namespace trawlix
