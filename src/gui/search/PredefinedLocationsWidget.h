// The pop-up panel of predefined locations (P_Predefined): drive boxes CB_A
// to CB_Z captioned with letter and mount point, the twelve folder boxes,
// "Online Volumes", and "Copy Path(s)", which builds the location text.
// While closed, the boxes hold the remembered ticks (PredefinedMarks), which
// the settings binding reads and writes through the boxes' accessors.
#pragma once

#include <QFrame>
#include <QString>
#include <array>
#include <chrono>
#include <functional>
#include <optional>

#include "core/search/LocationText.h"

class QCheckBox;
class QEventLoop;
class QLabel;
class QPushButton;
class QToolButton;

namespace trawlix {

class PredefinedLocationsWidget : public QFrame {
  Q_OBJECT

 public:
  explicit PredefinedLocationsWidget(QWidget* parent = nullptr);
  ~PredefinedLocationsWidget() override;

  // A drive box's caption: a volume's name under /media, /run/media or /mnt,
  // else its mount point.
  static QString VolumeCaption(const QString& mountPoint);

  // What the location text is built from. The drive table is read afresh each
  // time the drives are probed (default: the mount table).
  void SetSpecialFolders(const SpecialFolders& folders);
  void SetDriveTableSource(std::function<DriveTable()> source);
  void SetVolumeReader(platform::VolumeSizeReader reader, std::chrono::milliseconds timeLimit);
  // The exclusions the selection is tested against (CB_ExcludePath and the marks).
  void SetExclusionState(bool exclusionsOn, const ExclusionMarks& marks);

  // The remembered ticks (PredefinedMarks) and "Online Volumes" (cbOnline).
  PredefinedMarks Marks() const;
  void SetMarks(const PredefinedMarks& marks);
  bool OnlineVolumes() const;
  void SetOnlineVolumes(bool on);  // probes the drives when turned on
  // The boxes themselves: the drive box by index (0 is A:), the folder box,
  // and "Online Volumes".
  QCheckBox* DriveBox(int drive) const { return drives_.at(static_cast<std::size_t>(drive)); }
  QCheckBox* FolderBox(PredefinedFolder folder) const {
    return folders_.at(static_cast<std::size_t>(folder));
  }
  QCheckBox* OnlineBox() const { return online_; }
  // The mount points of the enabled drive boxes D: to Z: after the last probe.
  QStringList EnabledVolumes() const;
  // The folder boxes' captions (as the interface language has them), in the
  // order of PredefinedFolder: the exclusion tree names its items with them.
  std::array<QString, kPredefinedFolderCount> FolderCaptions() const;

  // Opens the panel under `anchor` (left edges aligned; `anchor` disabled
  // while it is open) and waits until it closes. The new location text when
  // "Copy Path(s)" closed it; nothing for every other way of closing, which
  // leaves the remembered ticks as they were.
  std::optional<QString> Choose(QWidget* anchor = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void ProbeDrives(bool untickDisabled);
  void UpdateFolderBoxes();
  void UpdateFillButton();
  void FillClicked();
  void OnlineToggled();
  void RefreshClicked();
  void ShowNote(const QString& text, bool conflict);

  std::array<QCheckBox*, kDriveCount> drives_{};
  std::array<QCheckBox*, kPredefinedFolderCount> folders_{};
  QLabel* note_ = nullptr;
  QString hint_;  // the note's normal text
  QCheckBox* online_ = nullptr;
  QToolButton* refresh_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* fill_ = nullptr;

  SpecialFolders specialFolders_;
  std::function<DriveTable()> driveSource_;
  DriveTable driveTable_;
  EnabledDrives enabledDrives_{};
  platform::VolumeSizeReader volumeReader_;
  std::chrono::milliseconds probeTimeLimit_;
  bool exclusionsOn_ = false;
  ExclusionMarks exclusions_;

  QEventLoop* loop_ = nullptr;  // set while Choose waits
  std::optional<QString> result_;
};

}  // namespace trawlix
