// Drawing and layout of the ribbon status bar, the activity bar and the busy
// spinner.
#include "gui/widgets/RibbonStatusBarWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "gui/widgets/SchemeColor.h"

namespace trawlix {

namespace {

// Keeps a row of panels in a horizontal layout, paints the bar and its separators behind them, and
// adds a level meter and a spinner. AddPanel wraps a widget in a container and records it in
// panels_; the index it returns is what the visibility and width calls take. ApplyScheme stores
// the scheme and hands its text colour down through the palette, while paintEvent derives the
// other colours from the stored scheme at each repaint. The meter and the spinner keep their state
// in fields, change it and ask for a repaint.
constexpr int kSpinnerDots = 8;
constexpr int kSpinnerIntervalMs = 90;

// A panel's text that does not fit ends at the last whole word with an
// ellipsis, instead of being clipped in the middle of a letter.
class StatusPanelLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  // Only the drawing is shortened: text() keeps the full string, so a wider panel shows more at
  // the next paint without the text being set again.
  void paintEvent(QPaintEvent* event) override {
    const QRect area = contentsRect();
    if (fontMetrics().horizontalAdvance(text()) <= area.width()) {
      QLabel::paintEvent(event);
      return;
    }
    QPainter painter(this);
    // Drawn through the style with the label's own palette, role and enabled state, so a shortened
    // text looks like one QLabel drew; visualAlignment mirrors left and right for right-to-left
    // layouts.
    style()->drawItemText(
        &painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
        isEnabled(), StatusPanelShownText(text(), fontMetrics(), area.width()), foregroundRole());
  }
};

}  // namespace

// For "Searching files, 12 found" cut after "Searching files, 1", the cut falls inside "12", so
// the text goes back to the space before it, loses the comma and becomes "Searching files" plus
// the ellipsis.
QString StatusPanelShownText(const QString& text, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(text) <= width) return text;
  const QString ellipsis(QChar(0x2026));
  QString shown = metrics.elidedText(text, Qt::ElideRight, width);
  shown.chop(1);  // the ellipsis elidedText added
  // Back to the end of the last word that fits whole, when there is one.
  const qsizetype space = shown.lastIndexOf(QLatin1Char(' '));
  // A space or the text's end right after the cut means the last word is whole and stays. With no
  // space past index 0 there is no earlier word to go back to, so the cut word is kept.
  if (space > 0 && shown.size() < text.size() && !text.at(shown.size()).isSpace())
    shown.truncate(space);
  while (shown.endsWith(QLatin1Char(' ')) || shown.endsWith(QLatin1Char(',')) ||
         shown.endsWith(QLatin1Char(';')) || shown.endsWith(QLatin1Char(':')))
    shown.chop(1);
  // When nothing is left the result is empty, not a lone ellipsis.
  return shown.isEmpty() ? QString() : shown + ellipsis;
}

// --- RibbonStatusBarWidget ---

RibbonStatusBarWidget::RibbonStatusBarWidget(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setFixedHeight(fontMetrics().height() + 10);
  layout_ = new QHBoxLayout(this);
  layout_->setContentsMargins(2, 1, 2, 0);
  layout_->setSpacing(0);
  // Without a stretching panel the panels pack to the left.
  layout_->addStretch(0);
  ApplyScheme(ColorSchemeFor(3));
}

// The container's object name carries the same number as the returned index, because panels_ has
// not grown yet when the name is built. A null content gives an empty panel.
int RibbonStatusBarWidget::AddPanel(QWidget* content, int minimumWidth, bool stretch) {
  auto* container = new QWidget(this);
  container->setObjectName(QStringLiteral("StatusPanel%1").arg(panels_.size()));
  auto* inner = new QHBoxLayout(container);
  // Room on the right for the separator line painted between panels.
  inner->setContentsMargins(6, 0, 8, 0);
  inner->setSpacing(4);
  if (content != nullptr) inner->addWidget(content);
  if (minimumWidth > 0) container->setMinimumWidth(minimumWidth);
  container->setSizePolicy(stretch ? QSizePolicy::Expanding : QSizePolicy::Preferred,
                           QSizePolicy::Preferred);
  // Before the trailing stretch, which must stay last: with two panels count() is 3 and the new
  // one goes in at 2.
  layout_->insertWidget(layout_->count() - 1, container, stretch ? 1 : 0);
  panels_.push_back(PanelEntry{container, minimumWidth, stretch});
  update();
  return static_cast<int>(panels_.size()) - 1;
}

QLabel* RibbonStatusBarWidget::AddTextPanel(int minimumWidth, bool stretch, int* index) {
  auto* label = new StatusPanelLabel;
  // Plain text keeps markup characters literal, so the width measured for shortening is that of
  // the characters shown.
  label->setTextFormat(Qt::PlainText);
  // Ignored lets a stretching panel be narrower than its text, so a long message is shortened
  // instead of widening the bar. Other panels follow their text's width.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  if (!stretch) label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  const int panel = AddPanel(label, minimumWidth, stretch);
  if (index != nullptr) *index = panel;
  return label;
}

int RibbonStatusBarWidget::PanelCount() const {
  return static_cast<int>(panels_.size());
}

void RibbonStatusBarWidget::SetPanelVisible(int panel, bool visible) {
  if (panel < 0 || panel >= PanelCount()) return;
  panels_[panel].Container->setVisible(visible);
  update();
}

bool RibbonStatusBarWidget::IsPanelVisible(int panel) const {
  // isHidden rather than isVisible, which would also be false while the window itself is not shown
  // yet.
  return panel >= 0 && panel < PanelCount() && !panels_[panel].Container->isHidden();
}

void RibbonStatusBarWidget::SetPanelWidth(int panel, int width) {
  if (panel < 0 || panel >= PanelCount()) return;
  QWidget* container = panels_[panel].Container;
  if (width > 0) {
    container->setFixedWidth(width);
  } else {
    // setFixedWidth set both limits, so both are undone: the minimum goes back to the one given to
    // AddPanel.
    container->setMinimumWidth(panels_[panel].MinimumWidth);
    container->setMaximumWidth(QWIDGETSIZE_MAX);
  }
  update();
}

QWidget* RibbonStatusBarWidget::Panel(int panel) const {
  return panel >= 0 && panel < PanelCount() ? panels_[panel].Container : nullptr;
}

void RibbonStatusBarWidget::ApplyScheme(const ColorScheme& scheme) {
  scheme_ = scheme;
  const RibbonColors colors = RibbonColorsFor(scheme);
  QPalette palette = this->palette();
  // Child widgets inherit these palette entries, which is how the labels, and a spinner placed in
  // a panel, take the scheme's colour.
  palette.setColor(QPalette::WindowText, SchemeColor(colors.StatusText));
  palette.setColor(QPalette::Text, SchemeColor(colors.StatusText));
  setPalette(palette);
  update();
}

void RibbonStatusBarWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const RibbonColors colors = RibbonColorsFor(scheme_);
  if (scheme_.Style == RibbonStyle::Office2007) {
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0.0, SchemeColor(colors.StatusTop));
    gradient.setColorAt(1.0, SchemeColor(colors.StatusBottom));
    painter.fillRect(rect(), gradient);
  } else {
    painter.fillRect(rect(), SchemeColor(colors.StatusBottom));
  }
  painter.setPen(SchemeColor(colors.Border));
  painter.drawLine(0, 0, width(), 0);

  // A dark line with a light edge after every shown panel but the last.
  std::vector<const QWidget*> shown;
  for (const PanelEntry& panel : panels_)
    if (!panel.Container->isHidden()) shown.push_back(panel.Container);
  // Written as i + 1 because size() - 1 would wrap around when no panel is shown.
  for (size_t i = 0; i + 1 < shown.size(); ++i) {
    // Both lines fall in the container's 8 pixel right margin, clear of its content: a panel at x
    // 2, 100 wide, has them at 100 and 101.
    const int x = shown[i]->geometry().right() - 1;
    painter.setPen(SchemeColor(MixColors(colors.StatusBottom, 0x000000, 0.3)));
    painter.drawLine(x, 4, x, height() - 4);
    painter.setPen(SchemeColor(MixColors(colors.StatusTop, 0xffffff, 0.4)));
    painter.drawLine(x + 1, 4, x + 1, height() - 4);
  }
}

// --- ActivityBarWidget ---

ActivityBarWidget::ActivityBarWidget(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ActivityBarWidget::SetLevelColor(quint32 rgb) {
  // Drops the top byte, so 0xff3c8c3c is stored and returned as 0x3c8c3c.
  levelColor_ = rgb & 0xffffff;
  update();
}

void ActivityBarWidget::SetBackgroundColor(quint32 rgb) {
  backgroundColor_ = rgb & 0xffffff;
  update();
}

void ActivityBarWidget::SetPosition(int position) {
  position = std::clamp(position, 0, 100);
  if (position == position_) return;
  position_ = position;
  update();
}

QSize ActivityBarWidget::sizeHint() const {
  return QSize(120, 12);
}

void ActivityBarWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // One pixel smaller each way, because drawRect with a thin pen reaches one pixel beyond the
  // rectangle's width and height.
  const QRect frame = rect().adjusted(0, 0, -1, -1);
  painter.fillRect(frame, SchemeColor(backgroundColor_));
  // At 120 pixels wide the frame is 119, leaving 118 inside the border: position 50 fills 59 of
  // them and 100 fills all.
  const int filled = (frame.width() - 1) * position_ / 100;
  if (filled > 0) {
    const QRect level(frame.left() + 1, frame.top() + 1, filled, frame.height() - 1);
    QLinearGradient gradient(0, level.top(), 0, level.bottom());
    gradient.setColorAt(0.0, SchemeColor(MixColors(levelColor_, 0xffffff, 0.35)));
    gradient.setColorAt(1.0, SchemeColor(levelColor_));
    painter.fillRect(level, gradient);
  }
  painter.setPen(SchemeColor(MixColors(backgroundColor_, 0x000000, 0.4)));
  painter.drawRect(frame);
}

// --- BusyAnimationWidget ---

BusyAnimationWidget::BusyAnimationWidget(QWidget* parent) : QWidget(parent) {
  timer_ = new QTimer(this);
  timer_->setInterval(kSpinnerIntervalMs);
  connect(timer_, &QTimer::timeout, this, [this] {
    step_ = (step_ + 1) % kSpinnerDots;
    update();
  });
  setFixedSize(sizeHint());
}

void BusyAnimationWidget::Start() {
  // A second Start keeps the running turn instead of jumping back to the first dot.
  if (timer_->isActive()) return;
  step_ = 0;
  timer_->start();
  update();
}

void BusyAnimationWidget::Stop() {
  timer_->stop();
  // Needed to clear the last frame: paintEvent draws nothing once the timer is stopped.
  update();
}

bool BusyAnimationWidget::IsActive() const {
  return timer_->isActive();
}

QSize BusyAnimationWidget::sizeHint() const {
  return QSize(16, 16);
}

void BusyAnimationWidget::paintEvent(QPaintEvent*) {
  // At rest the spinner shows nothing, as the animation it stands for did.
  if (!IsActive()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPointF centre = QRectF(rect()).center();
  // For the 16 pixel square this is 5.5; with the dot's 1.7 the ring reaches 7.2 from the centre
  // and is not clipped.
  const qreal radius = std::min(width(), height()) / 2.0 - 2.5;
  const QColor base = palette().color(QPalette::WindowText);
  for (int i = 0; i < kSpinnerDots; ++i) {
    // The quarter turn puts dot 0 at the top; as y grows downwards, higher numbers run clockwise.
    const double angle = 2.0 * M_PI * i / kSpinnerDots - M_PI / 2.0;
    // The dot at the current step is the darkest; the trail fades behind it.
    const int age = (step_ - i + kSpinnerDots) % kSpinnerDots;
    QColor dot = base;
    // Age 0 is opaque and age 7 has an alpha of 0.2, so the oldest dot stays faintly visible.
    dot.setAlphaF(1.0 - 0.8 * age / (kSpinnerDots - 1));
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    painter.drawEllipse(centre + QPointF(radius * std::cos(angle), radius * std::sin(angle)), 1.7,
                        1.7);
  }
}

}  // namespace trawlix
