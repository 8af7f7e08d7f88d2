// The ribbon's drawing and tab logic: the tab strip, the group band and the
// colours both take from the current colour scheme.
#include "gui/widgets/RibbonWidget.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/widgets/SchemeColor.h"

namespace trawlix {

namespace {

// Holds the ribbon's tabs, lays out the buttons in their groups and paints it all in the current
// scheme. tabs_ and current_ are the state that counts; RefreshTabBar copies them to the tab
// strip, which paints the copy and sends clicks and wheel steps back through two callbacks. These
// end in SelectTab, where TabChanging may refuse and TabChanged reports the outcome. Each group
// rebuilds its columns when an item is added, shown or hidden. ApplyScheme passes new colours to
// the style sheet, the strip, the groups and the application button's picture.
constexpr int kSmallButtonsPerColumn = 3;

constexpr int kLargeIconSize = 32;
constexpr int kSmallIconSize = 16;
constexpr int kTabRowHeight = 24;
constexpr int kQuickAccessHeight = 22;
constexpr int kTabPadding = 14;

// Each '&' is dropped and the character after it taken as it is: "&File" gives "File" and "R&&D"
// gives "R&D". An '&' at the very end has nothing to mark and stays. Measuring and painting must
// both use this, or captions would not fit their tabs.
QString WithoutMnemonics(const QString& caption) {
  QString plain;
  plain.reserve(caption.size());
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    plain += caption[i];
  }
  return plain;
}

// The application button's picture: a round orb for the 2007 style, a flat
// rounded tab for 2010, both carrying a white magnifier.
QPixmap ApplicationButtonPixmap(const ColorScheme& scheme, const RibbonColors& palette,
                                qreal pixelRatio) {
  const bool isOrb = scheme.Style == RibbonStyle::Office2007;
  const QSize size = isOrb ? QSize(40, 40) : QSize(46, kTabRowHeight - 2);
  // The pixmap is sized in device pixels, and setting its ratio before the painter opens lets
  // everything below use logical units: at ratio 2 the orb has 80 by 80 pixels but is drawn as 40
  // by 40.
  QPixmap pixmap(size * pixelRatio);
  pixmap.setDevicePixelRatio(pixelRatio);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // Inset by half a pixel so that the one pixel outline falls on whole pixels and is not cut at
  // the edge.
  const QRectF bounds(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
  const QColor accent = SchemeColor(palette.Accent);
  if (isOrb) {
    // The glow's centre lies 30 percent down from the top, so the light seems to come from above.
    QRadialGradient glow(bounds.center().x(), bounds.top() + bounds.height() * 0.3,
                         bounds.width() * 0.7);
    glow.setColorAt(0.0, accent.lighter(170));
    glow.setColorAt(0.55, accent);
    glow.setColorAt(1.0, accent.darker(160));
    painter.setPen(QPen(accent.darker(200), 1.0));
    painter.setBrush(glow);
    painter.drawEllipse(bounds.adjusted(1, 1, -1, -1));
    // Glass highlight on the upper half.
    QLinearGradient shine(0, bounds.top(), 0, bounds.center().y());
    shine.setColorAt(0.0, QColor(255, 255, 255, 150));
    shine.setColorAt(1.0, QColor(255, 255, 255, 10));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shine);
    painter.drawEllipse(
        QRectF(bounds.left() + 6, bounds.top() + 3, bounds.width() - 12, bounds.height() * 0.48));
  } else {
    QLinearGradient fill(0, bounds.top(), 0, bounds.bottom());
    fill.setColorAt(0.0, accent.lighter(125));
    fill.setColorAt(1.0, accent);
    painter.setPen(QPen(accent.darker(140), 1.0));
    painter.setBrush(fill);
    QPainterPath path;
    path.addRoundedRect(bounds, 3, 3);
    painter.drawPath(path);
  }
  // Magnifier glyph.
  const qreal glyph = std::min(size.width(), size.height()) * (isOrb ? 0.42 : 0.55);
  // Shifted up and to the left to make room for the handle, which keeps the glyph as a whole near
  // the middle.
  const QPointF centre = bounds.center() + QPointF(-glyph * 0.12, -glyph * 0.12);
  painter.setPen(QPen(Qt::white, std::max(1.6, glyph * 0.14), Qt::SolidLine, Qt::RoundCap));
  painter.setBrush(Qt::NoBrush);
  const qreal lens = glyph * 0.32;
  painter.drawEllipse(centre, lens, lens);
  // A step of 0.72 of the radius both ways is about 1.02 radii along the diagonal, so the handle
  // starts at the lens rim.
  const QPointF handleStart = centre + QPointF(lens * 0.72, lens * 0.72);
  painter.drawLine(handleStart, handleStart + QPointF(glyph * 0.3, glyph * 0.3));
  return pixmap;
}

// The help button's picture: a white question mark on a blue disc.
QIcon HelpIcon() {
  // Drawn at twice the 16 pixels at which the constructor shows it, which leaves detail for
  // high-density screens.
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient fill(0, 2, 0, 30);
  fill.setColorAt(0.0, QColor(0x4f, 0x8a, 0xd6));
  fill.setColorAt(1.0, QColor(0x1f, 0x55, 0xa6));
  painter.setPen(QPen(QColor(0x1a, 0x45, 0x86), 1.5));
  painter.setBrush(fill);
  painter.drawEllipse(QRectF(2, 2, 28, 28));
  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(21);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(2, 2, 28, 28), Qt::AlignCenter, QStringLiteral("?"));
  return QIcon(pixmap);
}

// The nine colours fill %1 to %9 in argument order, so a new placeholder in the text needs its
// argument at the matching place. The last rule selects buttons by their ribbonStrip property:
// those lying on the strip rather than the band need the strip's text colour.
QString ButtonStyleSheet(const RibbonColors& palette) {
  const auto name = [](const QColor& c) { return c.name(QColor::HexRgb); };
  return QStringLiteral(
             "QToolButton { border: 1px solid transparent; border-radius: 3px; padding: 2px 3px;"
             " background: transparent; color: %1; }"
             "QToolButton:hover { border-color: %2; background: qlineargradient(x1:0, y1:0, "
             "x2:0, y2:1, stop:0 %3, stop:1 %4); }"
             "QToolButton:pressed, QToolButton:checked { border-color: %5; background: "
             "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %6, stop:1 %7); }"
             "QToolButton:disabled { color: %8; }"
             "QToolButton::menu-indicator { image: none; width: 0; }"
             "QToolButton#ApplicationButton { border: none; padding: 0; background: transparent; }"
             "QToolButton#ApplicationButton:hover { background: rgba(255,255,255,60); }"
             "QToolButton[ribbonStrip=\"true\"] { color: %9; }")
      .arg(name(SchemeColor(palette.ButtonText)), name(SchemeColor(palette.HoverBorder)),
           name(SchemeColor(palette.HoverTop)), name(SchemeColor(palette.HoverBottom)),
           name(SchemeColor(palette.PressedBorder)), name(SchemeColor(palette.PressedTop)),
           name(SchemeColor(palette.PressedBottom)), name(SchemeColor(palette.DisabledText)),
           name(SchemeColor(palette.StripText)));
}

// Keyboard focus looks like hover, as in familiar ribbons, so that a Tab or
// arrow stop is always visible; the application button gets a dotted frame.
QString FocusStyleSheet(const RibbonColors& palette) {
  const auto name = [](quint32 rgb) { return SchemeColor(rgb).name(QColor::HexRgb); };
  return QStringLiteral(
             "QToolButton:focus { border-color: %1; background: qlineargradient(x1:0, y1:0, "
             "x2:0, y2:1, stop:0 %2, stop:1 %3); }"
             // A checked button keeps its pressed look and gets a dotted edge.
             "QToolButton:checked:focus { border: 1px dotted %4; background: "
             "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %5, stop:1 %6); }"
             "QToolButton#ApplicationButton:focus { background: rgba(255,255,255,110);"
             " border: 1px dotted white; border-radius: 3px; }")
      .arg(name(palette.HoverBorder), name(palette.HoverTop), name(palette.HoverBottom),
           name(palette.ButtonText), name(palette.PressedTop), name(palette.PressedBottom));
}

}  // namespace

// The row of tab captions. It only paints and reports clicks; the ribbon
// decides whether a click changes anything.
class RibbonTabBar : public QWidget {
 public:
  explicit RibbonTabBar(QWidget* parent) : QWidget(parent) {
    // Without tracking, move events arrive only while a button is held and no tab would light up
    // under the pointer.
    setMouseTracking(true);
    setFixedHeight(kTabRowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setObjectName(QStringLiteral("RibbonTabBar"));
  }

  // Both callbacks may be empty and are tested before use; the ribbon's constructor sets them.
  std::function<void(int)> Clicked;
  std::function<void(int)> Stepped;  // -1 or +1, to the nearest selectable tab
  // These four lists run in parallel, indexed by tab number. The methods check an index against
  // Captions alone, so the four must be replaced together, as RefreshTabBar does.
  std::vector<QString> Captions;
  std::vector<bool> Visible;
  std::vector<bool> Enabled;
  std::vector<QString> ToolTips;
  int Current = -1;
  RibbonColors Colors;

  // Positions are worked out anew at each call, by walking the visible tabs from x 4 with a one
  // pixel gap. Captions 30 and 40 pixels wide give tabs 58 and 68 wide at x 4 and x 63. A hidden
  // or unknown tab yields an empty rectangle, which contains no point, so the mouse cannot hit it.
  QRect TabRect(int tab) const {
    if (tab < 0 || tab >= static_cast<int>(Captions.size()) || !Visible[tab]) return {};
    int x = 4;
    for (int i = 0; i < static_cast<int>(Captions.size()); ++i) {
      if (!Visible[i]) continue;
      const int width =
          fontMetrics().horizontalAdvance(WithoutMnemonics(Captions[i])) + 2 * kTabPadding;
      if (i == tab) return QRect(x, 2, width, height() - 2);
      x += width + 1;
    }
    return {};
  }

  QSize sizeHint() const override {
    // Starts with 4 pixels of margin for each end; every visible tab then adds its width and its
    // gap.
    int width = 8;
    for (int i = 0; i < static_cast<int>(Captions.size()); ++i)
      if (Visible[i]) width += TabRect(i).width() + 1;
    return QSize(width, kTabRowHeight);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < static_cast<int>(Captions.size()); ++i) {
      const QRect rect = TabRect(i);
      if (rect.isEmpty()) continue;
      const QString text = WithoutMnemonics(Captions[i]);
      if (i == Current) {
        // The current tab opens into the band: same fill, no bottom edge.
        QPainterPath path;
        const QRectF r = QRectF(rect).adjusted(0.5, 0.5, -0.5, 1.0);
        // The path runs up the left side, across the top and down the right, and is left open:
        // filling closes it by itself, while stroking draws just these three sides.
        path.moveTo(r.bottomLeft());
        path.lineTo(r.left(), r.top() + 3);
        path.quadTo(r.topLeft(), QPointF(r.left() + 3, r.top()));
        path.lineTo(r.right() - 3, r.top());
        path.quadTo(r.topRight(), QPointF(r.right(), r.top() + 3));
        path.lineTo(r.bottomRight());
        painter.fillPath(path, SchemeColor(Colors.BandTop));
        painter.setPen(QPen(SchemeColor(Colors.Border), 1.0));
        painter.drawPath(path);
        painter.setPen(SchemeColor(Colors.ActiveTabText));
      } else {
        // A disabled tab still becomes hovered_, so the check here is what keeps it from lighting
        // up.
        if (i == hovered_ && Enabled[i]) {
          QPainterPath path;
          path.addRoundedRect(QRectF(rect).adjusted(1.5, 1.5, -1.5, 0), 3, 3);
          painter.fillPath(path, SchemeColor(Colors.TabHover));
        }
        painter.setPen(SchemeColor(Enabled[i] ? Colors.StripText : Colors.DisabledText));
      }
      painter.drawText(rect.adjusted(0, 0, 0, -1), Qt::AlignCenter, text);
      if (i == Current && hasFocus()) PaintFocus(painter, rect);
    }
  }

  bool event(QEvent* event) override {
    if (event->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(event);
      const int tab = TabAt(help->pos());
      if (tab >= 0 && !ToolTips[tab].isEmpty()) {
        // Passing the tab's rectangle makes the tip vanish once the pointer leaves that tab, not
        // just the strip.
        QToolTip::showText(help->globalPos(), ToolTips[tab], this, TabRect(tab));
      } else {
        QToolTip::hideText();
        event->ignore();
      }
      return true;
    }
    return QWidget::event(event);
  }

  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    const int tab = TabAt(event->position().toPoint());
    // Disabled tabs are reported too; SelectTab turns them down.
    if (tab >= 0 && Clicked) Clicked(tab);
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    const int tab = TabAt(event->position().toPoint());
    // Repaints when the pointer crosses to another tab, not at every move.
    if (tab != hovered_) {
      hovered_ = tab;
      update();
    }
  }

  void leaveEvent(QEvent*) override {
    hovered_ = -1;
    update();
  }

  void wheelEvent(QWheelEvent* event) override {
    // As in familiar ribbons, the wheel over the tab row steps through tabs.
    if (Stepped) Stepped(event->angleDelta().y() > 0 ? -1 : 1);
  }

 private:
  int TabAt(const QPoint& point) const {
    for (int i = 0; i < static_cast<int>(Captions.size()); ++i)
      if (TabRect(i).contains(point)) return i;
    return -1;
  }

  // The keyboard focus: a dotted frame inside the current tab's caption.
  void PaintFocus(QPainter& painter, const QRect& rect) const {
    painter.save();
    // Smoothing would blur the dots. The save and restore around it matter because the tabs
    // painted after this one need antialiasing again.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(SchemeColor(Colors.ActiveTabText), 1.0, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(3, 3, -4, -3));
    painter.restore();
  }

  int hovered_ = -1;
};

// --- RibbonGroup ---

RibbonGroup::RibbonGroup(QWidget* parent) : QFrame(parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  // Holds large buttons directly and small ones in nested vertical layouts, one for each stack.
  columns_ = new QHBoxLayout(this);
  columns_->setSpacing(2);
  UpdateCaptionMargin();
}

QString RibbonGroup::Caption() const {
  return caption_;
}

void RibbonGroup::SetCaption(const QString& caption) {
  caption_ = caption;
  // The minimum width depends on the caption, so the parent layout has to ask for it again.
  updateGeometry();
  update();
}

QSize RibbonGroup::minimumSizeHint() const {
  // Never narrower than its buttons need (a narrower tool button elides its
  // text) nor than the caption below them.
  const QSize contents = QFrame::minimumSizeHint();
  return {
      std::max(contents.width(), fontMetrics().horizontalAdvance(WithoutMnemonics(caption_)) + 16),
      contents.height()};
}

void RibbonGroup::AddLargeButton(QAbstractButton* button) {
  // Buttons of another class skip the icon and style setup and get just the size policy.
  if (auto* tool = qobject_cast<QToolButton*>(button)) {
    tool->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const QSize large(kLargeIconSize, kLargeIconSize);
    tool->setIconSize(large);
    tool->setAutoRaise(true);
    // A style's icon that comes only small would leave the button short, its
    // caption high: it is drawn at the full size instead.
    const QIcon icon = tool->icon();
    // actualSize reports what the icon can really deliver, at most the size asked for. An icon
    // that offers 16 by 16 is scaled up; one that reaches 32 in either direction is left alone.
    const QSize drawn = icon.actualSize(large);
    if (!icon.isNull() && drawn.width() < kLargeIconSize && drawn.height() < kLargeIconSize)
      tool->setIcon(
          QIcon(icon.pixmap(drawn).scaled(large, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  }
  // At least its text's width: squeezed, the style would elide it.
  button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
  AddItem(button, true);
}

void RibbonGroup::AddSmallButton(QAbstractButton* button) {
  if (auto* tool = qobject_cast<QToolButton*>(button)) {
    // Chosen once, here, so the icon must be set before the button is added; one given later would
    // not show beside the text.
    tool->setToolButtonStyle(tool->icon().isNull() ? Qt::ToolButtonTextOnly
                                                   : Qt::ToolButtonTextBesideIcon);
    tool->setIconSize(QSize(kSmallIconSize, kSmallIconSize));
    tool->setAutoRaise(true);
  }
  AddWidget(button);
}

void RibbonGroup::AddWidget(QWidget* widget) {
  AddItem(widget, false);
}

void RibbonGroup::AddItem(QWidget* widget, bool large) {
  items_.push_back(Item{widget, large});
  // Tells the group when this widget is shown or hidden, so that eventFilter can close or reopen
  // its slot.
  widget->installEventFilter(this);
  Reflow();
}

void RibbonGroup::Reflow() {
  // Shown small items stack three to a column in the order they were added;
  // hidden ones take no slot, so a mode that hides some leaves no gaps.
  while (QLayoutItem* item = columns_->takeAt(0)) {
    if (QLayout* column = item->layout()) {
      // Deleting a layout item leaves its widget alive as a child of the group, ready to be placed
      // again below.
      while (QLayoutItem* inner = column->takeAt(0))
        delete inner;
    }
    delete item;
  }
  // Null means that no column is open, and the next shown small item starts one.
  QBoxLayout* column = nullptr;
  int inColumn = 0;
  // Hidden items met while no column is open. They wait for the next one, so that they still end
  // up in a layout without opening a column that might stay empty.
  std::vector<QWidget*> hiddenWaiting;
  const auto newColumn = [&] {
    column = new QVBoxLayout;
    column->setSpacing(1);
    // The stretch stays last in the column and pushes the widgets to the top; place inserts just
    // before it.
    column->addStretch(1);
    columns_->addLayout(column);
    inColumn = 0;
  };
  const auto place = [&](QWidget* widget) {
    column->insertWidget(column->count() - 1, widget, 0, Qt::AlignLeft);
  };
  // With small items A, B hidden, C, D and E, the first column takes A, B, C and D, as B does not
  // count towards the three, and E opens the second.
  for (const Item& item : items_) {
    if (!item.Widget) continue;  // deleted meanwhile
    if (item.Large) {
      columns_->addWidget(item.Widget);
      // Closes the column, so small items added after a large button stand to its right and the
      // order of adding is kept.
      column = nullptr;
    } else if (item.Widget->testAttribute(Qt::WA_WState_ExplicitShowHide) &&
               item.Widget->testAttribute(Qt::WA_WState_Hidden)) {
      // Reached just for widgets hidden on purpose. One that has simply not been shown yet also
      // carries the Hidden attribute but not ExplicitShowHide, and must count as shown, or a group
      // filled before the window opens would be laid out wrongly.
      if (column) {
        place(item.Widget);
      } else {
        hiddenWaiting.push_back(item.Widget);
      }
    } else {
      if (!column || inColumn >= kSmallButtonsPerColumn) newColumn();
      for (QWidget* hidden : hiddenWaiting)
        place(hidden);
      hiddenWaiting.clear();
      place(item.Widget);
      ++inColumn;
    }
  }
  // Hidden items with no shown small item after them, for instance behind the last large button,
  // get a column of their own.
  if (!hiddenWaiting.empty()) {
    if (!column) newColumn();
    for (QWidget* hidden : hiddenWaiting)
      place(hidden);
  }
}

// The ToParent events arrive even while the group itself is not on screen, so changes on a tab in
// the background are laid out too. The flag stops a nested rebuild should moving the widgets send
// such events again. The event always goes on to the base class.
bool RibbonGroup::eventFilter(QObject* watched, QEvent* event) {
  if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) &&
      !reflowing_) {
    reflowing_ = true;
    Reflow();
    reflowing_ = false;
  }
  return QFrame::eventFilter(watched, event);
}

void RibbonGroup::SetColors(QRgb captionColor, QRgb separatorColor) {
  captionColor_ = captionColor;
  separatorColor_ = separatorColor;
  update();
}

void RibbonGroup::UpdateCaptionMargin() {
  // The bottom margin reserves the caption's row and has to stay in step with paintEvent: for a
  // font 15 pixels high it is 19, and the caption there takes 18 counted from the bottom edge. The
  // 6 on the right leaves room for the separator.
  columns_->setContentsMargins(4, 3, 6, fontMetrics().height() + 4);
}

void RibbonGroup::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  const int captionHeight = fontMetrics().height() + 2;
  const QRect captionRect(0, height() - captionHeight - 1, width() - 2, captionHeight);
  painter.setPen(QColor::fromRgb(captionColor_));
  painter.drawText(captionRect, Qt::AlignCenter, WithoutMnemonics(caption_));
  // A thin separator with a light edge, as ribbon groups have.
  const QColor separator = QColor::fromRgb(separatorColor_);
  painter.setPen(separator);
  painter.drawLine(width() - 2, 4, width() - 2, height() - 4);
  painter.setPen(QColor(255, 255, 255, 160));
  painter.drawLine(width() - 1, 4, width() - 1, height() - 4);
}

void RibbonGroup::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) {
    UpdateCaptionMargin();
    // The text is unchanged; the call is made for its side effects, a new size request and a
    // repaint in the new font.
    SetCaption(caption_);
  }
  QFrame::changeEvent(event);
}

// --- RibbonWidget ---

RibbonWidget::RibbonWidget(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  // Column 0 is for the application button, which ApplyScheme places. This grid must remain the
  // first item of the outer layout, because ApplyScheme fetches it from there by position.
  auto* top = new QGridLayout;
  top->setContentsMargins(4, 2, 4, 0);
  top->setHorizontalSpacing(4);
  top->setVerticalSpacing(0);
  outer->addLayout(top);

  applicationButton_ = new QToolButton(this);
  applicationButton_->setObjectName(QStringLiteral("ApplicationButton"));
  applicationButton_->setPopupMode(QToolButton::InstantPopup);
  applicationButton_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  applicationMenu_ = new QMenu(applicationButton_);
  applicationMenu_->setObjectName(QStringLiteral("ApplicationMenu"));
  applicationButton_->setMenu(applicationMenu_);

  quickAccess_ = new QWidget(this);
  quickAccess_->setObjectName(QStringLiteral("QuickAccessBar"));
  quickAccess_->setFixedHeight(kQuickAccessHeight);
  quickAccessLayout_ = new QHBoxLayout(quickAccess_);
  quickAccessLayout_->setContentsMargins(0, 0, 0, 0);
  quickAccessLayout_->setSpacing(1);
  // Keeps the buttons packed to the left; AddQuickAccessButton inserts before it.
  quickAccessLayout_->addStretch(1);

  tabBar_ = new RibbonTabBar(this);
  tabBar_->Clicked = [this](int tab) { OnTabClicked(tab); };
  // The lambda reads current_ when the wheel turns, so each step starts from the tab selected at
  // that moment.
  tabBar_->Stepped = [this](int step) { StepTab(current_, step); };

  helpButton_ = new QToolButton(this);
  helpButton_->setObjectName(QStringLiteral("B_Help"));
  helpButton_->setText(QStringLiteral("?"));
  helpButton_->setIcon(HelpIcon());
  helpButton_->setIconSize(QSize(16, 16));
  helpButton_->setAutoRaise(true);
  helpButton_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  helpButton_->setProperty("ribbonStrip", true);

  top->addWidget(quickAccess_, 0, 1, 1, 2);
  top->addWidget(tabBar_, 1, 1);
  top->addWidget(helpButton_, 1, 2, Qt::AlignRight | Qt::AlignVCenter);
  top->setColumnStretch(1, 1);

  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("RibbonBand"));
  pages_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Room for a large icon with text lines under it: 90 pixels for a font 15 high.
  pages_->setMinimumHeight(kLargeIconSize + 2 * fontMetrics().height() + 28);
  outer->addWidget(pages_);
  outer->addSpacing(3);

  // Has to follow the creation of the buttons, the strip and the grid, all of which it touches.
  // SetUpKeyboard likewise needs the strip and the application button to exist.
  ApplyScheme(ColorSchemeFor(3));
  SetUpKeyboard();
}

int RibbonWidget::AddTab(const QString& objectName, const QString& caption) {
  auto* page = new QWidget;
  page->setObjectName(objectName);
  auto* groups = new QHBoxLayout(page);
  groups->setContentsMargins(3, 2, 3, 2);
  groups->setSpacing(0);
  // Keeps the groups to the left; AddGroup inserts each new one before this stretch.
  groups->addStretch(1);
  pages_->addWidget(page);
  // A new tab starts visible and enabled, without a tooltip. Hiding it later leaves its entry in
  // place, so the returned index stays valid.
  tabs_.push_back(Tab{caption, page, groups, true, true, QString()});
  const int index = static_cast<int>(tabs_.size()) - 1;
  // The first tab is current from the start, without a change being reported.
  if (current_ < 0) {
    current_ = index;
    pages_->setCurrentWidget(page);
  }
  RefreshTabBar();
  return index;
}

RibbonGroup* RibbonWidget::AddGroup(int tab, const QString& objectName, const QString& caption) {
  // The caller must be ready for nullptr when the tab index is out of range.
  if (tab < 0 || tab >= TabCount()) return nullptr;
  auto* group = new RibbonGroup(tabs_[tab].Page);
  group->setObjectName(objectName);
  group->SetCaption(caption);
  const RibbonColors palette = RibbonColorsFor(scheme_);
  // ApplyScheme reaches just the groups that exist when it runs, so a later one takes the stored
  // scheme's colours here.
  group->SetColors(palette.GroupCaption, palette.Separator);
  QHBoxLayout* groups = tabs_[tab].Groups;
  groups->insertWidget(groups->count() - 1, group);
  return group;
}

int RibbonWidget::TabCount() const {
  return static_cast<int>(tabs_.size());
}

int RibbonWidget::TabIndexOf(const QString& objectName) const {
  // Compares object names, not captions, so the lookup still works after SetTabCaption. With
  // duplicate names the first tab wins.
  for (int i = 0; i < TabCount(); ++i)
    if (tabs_[i].Page->objectName() == objectName) return i;
  return -1;
}

QWidget* RibbonWidget::TabPage(int tab) const {
  return tab >= 0 && tab < TabCount() ? tabs_[tab].Page : nullptr;
}

QString RibbonWidget::TabCaption(int tab) const {
  return tab >= 0 && tab < TabCount() ? tabs_[tab].Caption : QString();
}

void RibbonWidget::SetTabCaption(int tab, const QString& caption) {
  if (tab < 0 || tab >= TabCount()) return;
  tabs_[tab].Caption = caption;
  RefreshTabBar();
}

void RibbonWidget::SetTabVisible(int tab, bool visible) {
  if (tab < 0 || tab >= TabCount() || tabs_[tab].Visible == visible) return;
  tabs_[tab].Visible = visible;
  RefreshTabBar();
  if (visible || tab != current_) return;
  // The current tab went away: the nearest visible, enabled tab takes its
  // place. This is not the user's choice, so it is reported but cannot be
  // refused.
  int replacement = -1;
  for (int distance = 1; distance < TabCount() && replacement < 0; ++distance) {
    // At equal distance the right neighbour wins: from tab 2 of five the order is 3, 1, 4, 0.
    if (tab + distance < TabCount() && tabs_[tab + distance].Visible &&
        tabs_[tab + distance].Enabled)
      replacement = tab + distance;
    else if (tab - distance >= 0 && tabs_[tab - distance].Visible && tabs_[tab - distance].Enabled)
      replacement = tab - distance;
  }
  // With no tab left to take over, current_ goes on naming the hidden one and nothing is reported.
  if (replacement < 0) return;
  current_ = replacement;
  pages_->setCurrentWidget(tabs_[replacement].Page);
  // The refresh above still carried the old current tab; this one moves the mark to the
  // replacement before listeners hear of it.
  RefreshTabBar();
  emit TabChanged(replacement);
}

void RibbonWidget::SetTabEnabled(int tab, bool enabled) {
  if (tab < 0 || tab >= TabCount()) return;
  // Disabling the current tab does not move the selection; the flag matters when a tab is about to
  // be selected.
  tabs_[tab].Enabled = enabled;
  RefreshTabBar();
}

bool RibbonWidget::IsTabEnabled(int tab) const {
  // False for an index out of range, as IsTabVisible is, so SelectTab can pass on any number
  // unchecked.
  return tab >= 0 && tab < TabCount() && tabs_[tab].Enabled;
}

void RibbonWidget::SetTabToolTip(int tab, const QString& toolTip) {
  if (tab < 0 || tab >= TabCount()) return;
  tabs_[tab].ToolTip = toolTip;
  RefreshTabBar();
}

QString RibbonWidget::TabToolTip(int tab) const {
  return tab >= 0 && tab < TabCount() ? tabs_[tab].ToolTip : QString();
}

bool RibbonWidget::IsTabVisible(int tab) const {
  return tab >= 0 && tab < TabCount() && tabs_[tab].Visible;
}

int RibbonWidget::CurrentTab() const {
  return current_;
}

bool RibbonWidget::SelectTab(int tab) {
  if (!IsTabVisible(tab) || !IsTabEnabled(tab)) return false;
  // Already there counts as success, without asking TabChanging or emitting TabChanged.
  if (tab == current_) return true;
  // Asked before anything changes, so a refusal needs no undoing. With no handler set, every
  // change is allowed.
  if (TabChanging && !TabChanging(tab)) return false;
  // The handler may have hidden the tab it was asked about.
  if (!IsTabVisible(tab)) return false;
  // Index, page and strip are all updated before the signal, so a listener sees a consistent
  // ribbon and may itself select another tab.
  current_ = tab;
  pages_->setCurrentWidget(tabs_[tab].Page);
  RefreshTabBar();
  emit TabChanged(tab);
  // A listener may have moved on to another tab during the signal; the caller then learns that its
  // own choice did not last.
  return current_ == tab;
}

QRect RibbonWidget::TabRect(int tab) const {
  const QRect rect = tabBar_->TabRect(tab);
  // The strip answers in its own coordinates; these are the ribbon's. An empty rectangle is passed
  // through unmoved, so it still means that the tab is not shown.
  return rect.isEmpty() ? rect : rect.translated(tabBar_->mapTo(this, QPoint(0, 0)));
}

QWidget* RibbonWidget::TabStrip() const {
  // Handed out as a plain QWidget, since the strip's class is defined in this source file; the
  // keyboard code needs it for focus, event filter and repaint.
  return tabBar_;
}

QToolButton* RibbonWidget::ApplicationButton() {
  return applicationButton_;
}

QMenu* RibbonWidget::ApplicationMenu() {
  return applicationMenu_;
}

void RibbonWidget::AddQuickAccessButton(QAbstractButton* button) {
  button->setParent(quickAccess_);
  if (auto* tool = qobject_cast<QToolButton*>(button)) {
    tool->setAutoRaise(true);
    tool->setIconSize(QSize(kSmallIconSize, kSmallIconSize));
    // Decided at this moment, so the icon must be set before the call; a button without one keeps
    // showing its text.
    if (!tool->icon().isNull()) tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
  }
  button->setProperty("ribbonStrip", true);
  button->setFixedHeight(kQuickAccessHeight);
  quickAccessLayout_->insertWidget(quickAccessLayout_->count() - 1, button);
}

QToolButton* RibbonWidget::HelpButton() {
  return helpButton_;
}

void RibbonWidget::ApplyScheme(const ColorScheme& scheme) {
  scheme_ = scheme;
  const RibbonColors palette = RibbonColorsFor(scheme);
  // The focus rules must come second: where two rules are equally specific the later one wins, and
  // focus has to show over the hover and pressed looks.
  setStyleSheet(ButtonStyleSheet(palette) + FocusStyleSheet(palette));

  // The 2007 orb spans the quick-access row and the tab row; the 2010 button
  // sits in the tab row like a tab.
  auto* top = static_cast<QGridLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(0)->layout());
  // The button is taken out of its old cell first, because adding it again does not move it and
  // would leave two entries for one widget. On the first call there is nothing to remove.
  top->removeWidget(applicationButton_);
  if (scheme.Style == RibbonStyle::Office2007) {
    top->addWidget(applicationButton_, 0, 0, 2, 1, Qt::AlignLeft | Qt::AlignVCenter);
  } else {
    top->addWidget(applicationButton_, 1, 0, Qt::AlignLeft | Qt::AlignBottom);
  }
  // Reads scheme_, so it has to run after the new scheme is stored.
  UpdateApplicationButtonIcon();

  tabBar_->Colors = palette;
  for (const Tab& tab : tabs_)
    for (RibbonGroup* group : tab.Page->findChildren<RibbonGroup*>(Qt::FindDirectChildrenOnly))
      group->SetColors(palette.GroupCaption, palette.Separator);
  tabBar_->update();
  update();
}

void RibbonWidget::UpdateApplicationButtonIcon() {
  const QPixmap pixmap =
      ApplicationButtonPixmap(scheme_, RibbonColorsFor(scheme_), devicePixelRatioF());
  applicationButton_->setIcon(QIcon(pixmap));
  // Back from device pixels to logical ones: an 80 pixel orb at ratio 2 gives a 40 pixel button,
  // with no border around the picture.
  applicationButton_->setIconSize(pixmap.size() / pixmap.devicePixelRatio());
  applicationButton_->setFixedSize(pixmap.size() / pixmap.devicePixelRatio());
}

void RibbonWidget::OnTabClicked(int tab) {
  // A refusal needs no handling, as the strip did not change its own mark when it was clicked.
  SelectTab(tab);
}

// Every change to tabs_ or current_ has to be followed by this call, since the strip paints from
// its copy and would go on showing the old state.
void RibbonWidget::RefreshTabBar() {
  tabBar_->Captions.clear();
  tabBar_->Visible.clear();
  tabBar_->Enabled.clear();
  tabBar_->ToolTips.clear();
  for (const Tab& tab : tabs_) {
    tabBar_->Captions.push_back(tab.Caption);
    tabBar_->Visible.push_back(tab.Visible);
    tabBar_->Enabled.push_back(tab.Enabled);
    tabBar_->ToolTips.push_back(tab.ToolTip);
  }
  tabBar_->Current = current_;
  // Captions and visibility change the strip's size hint, so the layout must ask for it again.
  tabBar_->updateGeometry();
  tabBar_->update();
}

void RibbonWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const RibbonColors palette = RibbonColorsFor(scheme_);
  // The band is painted here, behind the pages, with its place read from their geometry;
  // everything above it is the strip.
  const QRect band = pages_->geometry();
  const QRect strip(0, 0, width(), band.top());

  if (scheme_.Style == RibbonStyle::Office2007) {
    QLinearGradient gradient(0, strip.top(), 0, strip.bottom());
    gradient.setColorAt(0.0, SchemeColor(palette.StripTop));
    gradient.setColorAt(1.0, SchemeColor(palette.StripBottom));
    painter.fillRect(strip, gradient);
  } else {
    painter.fillRect(strip, SchemeColor(palette.StripBottom));
  }

  // The band: a soft gradient in 2010, a two-tone glossy one in 2007.
  const QRect bandArea(0, band.top(), width(), height() - band.top());
  // Lays the strip's colour under the whole lower part first, because the rounded band leaves the
  // corners, the sides and the 3 pixels below it uncovered.
  painter.fillRect(bandArea, SchemeColor(palette.StripBottom));
  QLinearGradient fill(0, band.top(), 0, band.bottom());
  fill.setColorAt(0.0, SchemeColor(palette.BandTop));
  if (scheme_.Style == RibbonStyle::Office2007) {
    // Two stops this close together make a sharp edge instead of a blend, which gives the glossy
    // two-tone look.
    fill.setColorAt(0.18, SchemeColor(palette.BandTop).darker(103));
    fill.setColorAt(0.19, SchemeColor(palette.BandMiddle));
  }
  fill.setColorAt(0.82, SchemeColor(palette.BandBottom));
  fill.setColorAt(1.0, SchemeColor(palette.BandFooter));
  const QRect bandRect = QRect(1, band.top(), width() - 3, band.height() + 1);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(bandRect).adjusted(0.5, 0.5, 0.5, 0.5), 2, 2);
  painter.fillPath(path, fill);
  painter.setPen(QPen(SchemeColor(palette.Border), 1.0));
  painter.drawPath(path);
}

}  // namespace trawlix
