// Drive letters, box rules and the location text of the predefined locations.
#include "core/search/LocationText.h"

#include <string>
#include <vector>

#include "core/config/AppSettings.h"
#include "core/search/RecycleBin.h"
#include "platform/MountTable.h"

namespace trawlix {
namespace {

using PF = PredefinedFolder;

// This order is also the order in which BuildLocationText writes the folders' paths.
constexpr PF kGroups[] = {PF::MyDocuments, PF::DocsAndSettings, PF::ProgramFiles, PF::Windows};

// The children of a group, in the order their paths enter the text.
std::vector<PF> ChildrenOf(PF group) {
  // Together with kGroups this is the only record of which folder belongs to which group. A folder
  // listed in neither place counts as a group of its own in ParentFolder, yet the loops over
  // kGroups never reach it.
  switch (group) {
    case PF::MyDocuments:
      return {PF::MyMusic, PF::MyVideos, PF::MyPictures};
    case PF::DocsAndSettings:
      return {PF::Desktop, PF::ApplicationData, PF::TemporaryIE};
    case PF::ProgramFiles:
      return {PF::CommonFiles};
    case PF::Windows:
      return {PF::System32};
    default:
      return {};
  }
}

QString WithFinalSlash(const QString& path) {
  return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

std::size_t Index(PF folder) {
  return static_cast<std::size_t>(folder);
}

}  // namespace

// "/" always takes the system drive's slot, and the other volumes take the letters after it in the
// order given. Slots left empty mean a letter without a volume.
DriveTable AssignDriveLetters(const QStringList& realVolumeMountPoints) {
  DriveTable drives;
  drives[kSystemDrive] = QStringLiteral("/");
  std::size_t letter = kSystemDrive + 1;
  for (const QString& mountPoint : realVolumeMountPoints) {
    // Volumes beyond the last letter are left out.
    if (letter >= drives.size()) break;
    // Skipped entries use up no letter: from "/", "/home", "" and "/data", "/home" gets the first
    // letter after the system drive and "/data" the second.
    if (mountPoint.isEmpty() || mountPoint == QLatin1String("/")) continue;
    drives[letter++] = mountPoint;
  }
  return drives;
}

DriveTable CurrentDriveTable() {
  return AssignDriveLetters(RealVolumeMountPoints(platform::MountTable::ReadCurrent()));
}

QString DriveCaption(int drive, const DriveTable& drives) {
  const QString letter = QString(QChar(u'A' + drive)) + QLatin1Char(':');
  if (drive < 0 || drive >= kDriveCount) return QString();
  const QString& mountPoint = drives[static_cast<std::size_t>(drive)];
  // A letter with a volume reads like "D: /home", one without just "D:".
  return mountPoint.isEmpty() ? letter : letter + QLatin1Char(' ') + mountPoint;
}

// Only the nine letters listed here have a setting; marks of other letters keep their default.
// StorePredefinedMarks is the mirror image, so a box added to one must be added to the other or
// its tick is lost between runs.
PredefinedMarks PredefinedMarksFromSettings(const TAppSettings& s) {
  PredefinedMarks m;
  const auto drive = [&](char letter) -> bool& {
    return m.Drives[static_cast<std::size_t>(letter - 'A')];
  };
  drive('C') = s.cbC;
  drive('D') = s.cbD;
  drive('E') = s.cbE;
  drive('F') = s.cbF;
  drive('G') = s.cbG;
  drive('H') = s.cbH;
  drive('I') = s.cbI;
  drive('S') = s.cbS;
  drive('Z') = s.cbZ;
  m.SetFolder(PF::MyDocuments, s.cbMyDoc2);
  m.SetFolder(PF::MyMusic, s.cbMyMus2);
  m.SetFolder(PF::MyVideos, s.cbMyVid2);
  m.SetFolder(PF::MyPictures, s.cbMyPic2);
  m.SetFolder(PF::ProgramFiles, s.cbProgr2);
  m.SetFolder(PF::CommonFiles, s.cbCommo2);
  m.SetFolder(PF::DocsAndSettings, s.cbDocsA2);
  m.SetFolder(PF::Desktop, s.cbDeskt2);
  m.SetFolder(PF::ApplicationData, s.cbAppli2);
  m.SetFolder(PF::TemporaryIE, s.cbTempo2);
  m.SetFolder(PF::Windows, s.cbWindo2);
  m.SetFolder(PF::System32, s.cbSyste2);
  return m;
}

void StorePredefinedMarks(const PredefinedMarks& m, TAppSettings& s) {
  s.cbC = m.Drive('C');
  s.cbD = m.Drive('D');
  s.cbE = m.Drive('E');
  s.cbF = m.Drive('F');
  s.cbG = m.Drive('G');
  s.cbH = m.Drive('H');
  s.cbI = m.Drive('I');
  s.cbS = m.Drive('S');
  s.cbZ = m.Drive('Z');
  s.cbMyDoc2 = m.Folder(PF::MyDocuments);
  s.cbMyMus2 = m.Folder(PF::MyMusic);
  s.cbMyVid2 = m.Folder(PF::MyVideos);
  s.cbMyPic2 = m.Folder(PF::MyPictures);
  s.cbProgr2 = m.Folder(PF::ProgramFiles);
  s.cbCommo2 = m.Folder(PF::CommonFiles);
  s.cbDocsA2 = m.Folder(PF::DocsAndSettings);
  s.cbDeskt2 = m.Folder(PF::Desktop);
  s.cbAppli2 = m.Folder(PF::ApplicationData);
  s.cbTempo2 = m.Folder(PF::TemporaryIE);
  s.cbWindo2 = m.Folder(PF::Windows);
  s.cbSyste2 = m.Folder(PF::System32);
}

EnabledDrives ProbeDriveBoxes(const DriveTable& drives, bool onlineVolumes,
                              std::chrono::milliseconds timeLimit,
                              const platform::VolumeSizeReader& reader) {
  EnabledDrives enabled{};
  // With online volumes off, every box is reported disabled and no volume is probed.
  if (!onlineVolumes) return enabled;
  std::vector<std::string> mountPoints;
  // Empty mount points are passed along as well, so that answer i belongs to letter i; the loop
  // below relies on one answer per letter in the same order.
  for (const QString& mountPoint : drives)
    mountPoints.push_back(mountPoint.toStdString());
  const std::vector<bool> answers = platform::ProbeDrives(mountPoints, timeLimit, reader);
  for (std::size_t i = 0; i < enabled.size(); ++i)
    enabled[i] = answers[i];
  return enabled;
}

// Ticks are only taken away here: a drive that becomes available again does not get its tick back.
// Folder marks stay untouched.
void UntickDisabledDrives(PredefinedMarks& marks, const EnabledDrives& enabled) {
  for (std::size_t i = 0; i < marks.Drives.size(); ++i)
    if (!enabled[i]) marks.Drives[i] = false;
}

PredefinedFolder ParentFolder(PredefinedFolder folder) {
  for (PF group : kGroups)
    for (PF child : ChildrenOf(group))
      if (child == folder) return group;
  // A group has no entry among the children and is returned as its own parent, which is what
  // IsGroupFolder tests for.
  return folder;
}

bool IsGroupFolder(PredefinedFolder folder) {
  return ParentFolder(folder) == folder;
}

std::array<bool, kPredefinedFolderCount> EnabledFolderBoxes(const PredefinedMarks& marks) {
  std::array<bool, kPredefinedFolderCount> enabled{};
  // The system drive is "/", which already contains the folders, so all their boxes are disabled
  // while it is ticked.
  if (marks.Drives[kSystemDrive]) return enabled;
  for (int i = 0; i < kPredefinedFolderCount; ++i) {
    const PF folder = static_cast<PF>(i);
    // A child's box is disabled while its group is ticked. Groups need the separate test because
    // each is its own parent: without it, ticking a group would disable its own box and it could
    // not be unticked.
    enabled[Index(folder)] = IsGroupFolder(folder) || !marks.Folder(ParentFolder(folder));
  }
  return enabled;
}

bool ExclusionMarks::*ExclusionMarkOf(PredefinedFolder folder) {
  switch (folder) {
    case PF::MyDocuments:
      return &ExclusionMarks::cbMyDoc;
    case PF::MyMusic:
      return &ExclusionMarks::cbMyMus;
    case PF::MyVideos:
      return &ExclusionMarks::cbMyVid;
    case PF::MyPictures:
      return &ExclusionMarks::cbMyPic;
    case PF::DocsAndSettings:
      return &ExclusionMarks::cbDocsA;
    case PF::Desktop:
      return &ExclusionMarks::cbDeskt;
    case PF::ApplicationData:
      return &ExclusionMarks::cbAppli;
    case PF::TemporaryIE:
      return &ExclusionMarks::cbTempo;
    case PF::ProgramFiles:
      return &ExclusionMarks::cbProgr;
    case PF::CommonFiles:
      return &ExclusionMarks::cbCommo;
    case PF::Windows:
      return &ExclusionMarks::cbWindo;
    case PF::System32:
      // System32 leaves the switch for the final return, which also gives the function a result on
      // every path.
      break;
  }
  return &ExclusionMarks::cbSyste;
}

bool IsFolderExcluded(const ExclusionMarks& marks, PredefinedFolder folder) {
  return marks.*ExclusionMarkOf(folder);
}

// A ticked letter counts even when it has no volume, so true does not promise that
// BuildLocationText returns a path.
bool AnyBoxTicked(const PredefinedMarks& marks) {
  for (bool ticked : marks.Drives)
    if (ticked) return true;
  for (bool ticked : marks.Folders)
    if (ticked) return true;
  return false;
}

bool SelectionConflictsWithExclusions(const PredefinedMarks& marks, bool exclusionsOn,
                                      const ExclusionMarks& exclusions) {
  // A ticked system drive never conflicts, since the folder boxes are then ignored.
  if (marks.Drives[kSystemDrive] || !exclusionsOn) return false;
  const auto excludedAndTicked = [&](PF folder) {
    return marks.Folder(folder) && IsFolderExcluded(exclusions, folder);
  };
  for (PF group : kGroups)
    if (excludedAndTicked(group)) return true;
  // A group that is excluded (but not ticked) already keeps its children out
  // of the search, and a ticked group covers them; only the rest are tested.
  for (PF group : kGroups) {
    // So MyMusic, ticked and excluded, is a conflict only while MyDocuments is neither ticked nor
    // excluded.
    if (marks.Folder(group) || IsFolderExcluded(exclusions, group)) continue;
    for (PF child : ChildrenOf(group))
      if (excludedAndTicked(child)) return true;
  }
  return false;
}

// Each path is followed by ";", drives first in letter order, then folders, as in
// "/home/;/data/;". An empty text can mean a conflict with the exclusions as well as nothing to
// search; callers that must tell them apart can ask SelectionConflictsWithExclusions.
QString BuildLocationText(const PredefinedMarks& marks, const DriveTable& drives,
                          const SpecialFolders& folders, bool exclusionsOn,
                          const ExclusionMarks& exclusions) {
  if (SelectionConflictsWithExclusions(marks, exclusionsOn, exclusions)) return QString();
  QString text;
  for (std::size_t i = 0; i < marks.Drives.size(); ++i) {
    // A letter without a volume has no root to search.
    if (marks.Drives[i] && !drives[i].isEmpty()) text += WithFinalSlash(drives[i]) + u';';
  }
  // Folders lie below "/", so adding them would name the same places twice. Other ticked drives
  // have been added by now and stay in the text.
  if (marks.Drives[kSystemDrive]) return text;
  const auto append = [&](PF folder) {
    // Folder paths go in exactly as SpecialFolders gives them; only drive roots get a final slash
    // here.
    for (const QString& path : folders.PredefinedPaths(folder))
      text += path + u';';
  };
  for (PF group : kGroups) {
    if (marks.Folder(group)) {
      append(group);
      // The group's paths stand for its children, whose own ticks are passed over.
      continue;
    }
    for (PF child : ChildrenOf(group))
      if (marks.Folder(child)) append(child);
  }
  return text;
}

QString BrowseStartFolder(const QString& locationText) {
  const qsizetype semicolon = locationText.indexOf(QLatin1Char(';'));
  // "/home/;/data/;" gives "/home/"; a text without ";" is returned whole.
  return semicolon < 0 ? locationText : locationText.left(semicolon);
}

QStringList EnabledVolumes(const DriveTable& drives, const EnabledDrives& enabled) {
  QStringList volumes;
  // Starts after the system drive, so its "/" is never listed as a volume.
  for (std::size_t i = kSystemDrive + 1; i < drives.size(); ++i)
    if (enabled[i] && !drives[i].isEmpty()) volumes.append(drives[i]);
  return volumes;
}

}  // namespace trawlix
