// The ribbon-style status bar of the main window with its panels, plus the
// two small widgets it hosts: the activity bar and the busy animation.
#pragma once

#include <QColor>
#include <QWidget>
#include <vector>

#include "core/text/ColorScheme.h"

class QFontMetrics;
class QHBoxLayout;
class QLabel;
class QTimer;

namespace trawlix {

// What a text panel of `width` pixels shows of `text`: all of it when it
// fits, else the words that fit whole followed by an ellipsis.
QString StatusPanelShownText(const QString& text, const QFontMetrics& metrics, int width);

// Panels left to right, separated by thin lines.
class RibbonStatusBarWidget : public QWidget {
  Q_OBJECT
 public:
  explicit RibbonStatusBarWidget(QWidget* parent = nullptr);

  // Returns the panel index; the panel is a container holding `content`.
  int AddPanel(QWidget* content, int minimumWidth = 0, bool stretch = false);
  // A panel holding a QLabel, which is returned.
  QLabel* AddTextPanel(int minimumWidth = 0, bool stretch = false, int* index = nullptr);
  int PanelCount() const;
  void SetPanelVisible(int panel, bool visible);
  bool IsPanelVisible(int panel) const;
  // A fixed width; 0 lets the panel size itself again.
  void SetPanelWidth(int panel, int width);
  // nullptr when `panel` is out of range.
  QWidget* Panel(int panel) const;
  void ApplyScheme(const ColorScheme& scheme);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct PanelEntry {
    QWidget* Container = nullptr;
    int MinimumWidth = 0;
    bool Stretch = false;
  };

  std::vector<PanelEntry> panels_;
  QHBoxLayout* layout_ = nullptr;
  ColorScheme scheme_;
};

// The activity bar: position 0..100 filled in LevelColor over BackgroundColor.
class ActivityBarWidget : public QWidget {
  Q_OBJECT
 public:
  explicit ActivityBarWidget(QWidget* parent = nullptr);

  void SetLevelColor(quint32 rgb);
  quint32 LevelColor() const { return levelColor_; }
  void SetBackgroundColor(quint32 rgb);
  quint32 BackgroundColor() const { return backgroundColor_; }
  // Clamped to 0..100.
  void SetPosition(int position);
  int Position() const { return position_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  quint32 levelColor_ = 0x3c8c3c;
  quint32 backgroundColor_ = 0xffffff;
  int position_ = 0;
};

// The small busy spinner; its timer runs only while it is active.
class BusyAnimationWidget : public QWidget {
  Q_OBJECT
 public:
  explicit BusyAnimationWidget(QWidget* parent = nullptr);

  void Start();
  void Stop();
  bool IsActive() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QTimer* timer_ = nullptr;
  int step_ = 0;
};

}  // namespace trawlix
