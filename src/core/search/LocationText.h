// The predefined locations as plain values: drive letters for the mounted
// volumes, the ticks of the 26 drive and 12 folder boxes with the rules that
// enable them, and the location text built from them (with its conflict test
// against the excluded folders). The pop-up panel only shows these values.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <chrono>

#include "core/search/ExcludedPathList.h"
#include "core/search/SpecialFolders.h"
#include "platform/DriveProbe.h"

namespace trawlix {

struct TAppSettings;

inline constexpr int kDriveCount = 26;  // A: to Z:
inline constexpr int kSystemDrive = 2;  // C:, which stands for "/"

// The mount point of each drive letter: C: is "/", D: to Z: are the real
// volumes other than "/" in mount-point order; A:, B: and letters without a
// volume are empty.
using DriveTable = std::array<QString, kDriveCount>;
DriveTable AssignDriveLetters(const QStringList& realVolumeMountPoints);
// The drive table of the running system (reads the mount table).
DriveTable CurrentDriveTable();

// "A:" for a letter without a volume, "C: /" or "D: /mnt/data" otherwise.
QString DriveCaption(int drive, const DriveTable& drives);

// The remembered ticks of the panel's boxes (PredefinedMarks): drives by
// letter (index 0 is A:), folders in the order of PredefinedFolder.
struct PredefinedMarks {
  std::array<bool, kDriveCount> Drives{};
  std::array<bool, kPredefinedFolderCount> Folders{};

  bool Drive(char letter) const { return Drives[static_cast<std::size_t>(letter - 'A')]; }
  bool Folder(PredefinedFolder f) const { return Folders[static_cast<std::size_t>(f)]; }
  void SetFolder(PredefinedFolder f, bool ticked) { Folders[static_cast<std::size_t>(f)] = ticked; }
  bool operator==(const PredefinedMarks&) const = default;
};

// The stored part of the marks: the drives C, D, E, F, G, H, I, S and Z
// (cbC ... cbZ) and the twelve folders (cbMyDoc2 ... cbSyste2). The other
// letters come back unticked.
PredefinedMarks PredefinedMarksFromSettings(const TAppSettings& settings);
void StorePredefinedMarks(const PredefinedMarks& marks, TAppSettings& settings);

using EnabledDrives = std::array<bool, kDriveCount>;

// ProbeDrives: with "Online Volumes" off no volume is touched and every
// drive box is disabled; with it on, a box is enabled when its volume answers
// within the time limit.
EnabledDrives ProbeDriveBoxes(const DriveTable& drives, bool onlineVolumes,
                              std::chrono::milliseconds timeLimit = platform::kDriveProbeTimeLimit,
                              const platform::VolumeSizeReader& reader = platform::ReadVolumeSize);

// A disabled drive box loses its tick.
void UntickDisabledDrives(PredefinedMarks& marks, const EnabledDrives& enabled);

// Which folder boxes can be clicked: none while C: is ticked (they lie below
// it); otherwise all, except the children of a ticked parent. A disabled box
// keeps its tick, which the location text then ignores.
std::array<bool, kPredefinedFolderCount> EnabledFolderBoxes(const PredefinedMarks& marks);

// The parent group of a folder; the folder itself for the four groups.
PredefinedFolder ParentFolder(PredefinedFolder folder);
bool IsGroupFolder(PredefinedFolder folder);

// The exclusion mark that belongs to a predefined folder.
bool ExclusionMarks::*ExclusionMarkOf(PredefinedFolder folder);

// Whether the exclusion mark of a predefined folder is set.
bool IsFolderExcluded(const ExclusionMarks& marks, PredefinedFolder folder);

// "Copy Path(s)" is possible when any of the 38 boxes is ticked.
bool AnyBoxTicked(const PredefinedMarks& marks);

// The conflict test: with C: unticked and exclusions on, a ticked group that
// is excluded, or a ticked child of a group that is neither excluded nor
// ticked, while the child is excluded.
bool SelectionConflictsWithExclusions(const PredefinedMarks& marks, bool exclusionsOn,
                                      const ExclusionMarks& exclusions);

// BuildLocationText: every entry followed by ";": the ticked drives A: to Z:
// (their mount points with a final "/"), then, unless C: is ticked, the paths
// of the ticked folders (a ticked group standing for its children). Empty
// when the selection conflicts with the exclusions or names no path at all.
QString BuildLocationText(const PredefinedMarks& marks, const DriveTable& drives,
                          const SpecialFolders& folders, bool exclusionsOn,
                          const ExclusionMarks& exclusions);

// The mount points of the enabled drive boxes D: to Z:, in letter order: the
// volumes whose trash folders a recycle-bin search walks.
QStringList EnabledVolumes(const DriveTable& drives, const EnabledDrives& enabled);

// Where the folder browser of the Browse button starts: the location text
// up to its first ";", or all of it when there is none.
QString BrowseStartFolder(const QString& locationText);

// The texts of the panel's note line.
inline constexpr char kPredefinedHint[] = "Search into predefined path(s)";
inline constexpr char kPredefinedConflictNote[] =
    "One or more selected search paths matches with one or more excluded paths!";

}  // namespace trawlix
