// The check-box rules and item texts of the excluded-paths tree.
#include "core/search/ExclusionTreeState.h"

#include "core/config/AppSettings.h"
#include "core/search/LocationText.h"

namespace trawlix {
namespace {

using PF = PredefinedFolder;

constexpr int kMaxItemText = 255;

}  // namespace

// Copied field by field, so a new mark has to be added both here and in
// ExclusionMarksFromSettings, or it is lost between the tree and the settings.
void StoreExclusionMarks(const ExclusionMarks& m, TAppSettings& s) {
  s.cbMyDoc = m.cbMyDoc;
  s.cbMyMus = m.cbMyMus;
  s.cbMyVid = m.cbMyVid;
  s.cbMyPic = m.cbMyPic;
  s.cbProgr = m.cbProgr;
  s.cbCommo = m.cbCommo;
  s.cbDocsA = m.cbDocsA;
  s.cbDeskt = m.cbDeskt;
  s.cbAppli = m.cbAppli;
  s.cbTempo = m.cbTempo;
  s.cbWindo = m.cbWindo;
  s.cbSyste = m.cbSyste;
  s.cbCusto = m.cbCusto;
}

// The reference points into `marks` itself: assigning through it changes the caller's record, and
// it must not outlive that record.
bool& FolderMark(ExclusionMarks& marks, PredefinedFolder folder) {
  return marks.*ExclusionMarkOf(folder);
}

void CheckFolder(ExclusionTreeState& state, PredefinedFolder folder, bool checked) {
  FolderMark(state.Marks, folder) = checked;
  if (!IsGroupFolder(folder)) {
    // Cleared for either new state of the child, so unticking a child also leaves its group
    // unticked.
    FolderMark(state.Marks, ParentFolder(folder)) = false;
    return;
  }
  for (int i = 0; i < kPredefinedFolderCount; ++i) {
    const auto child = static_cast<PF>(i);
    // The first test protects the mark just set, should ParentFolder name a group as its own
    // parent.
    if (child != folder && ParentFolder(child) == folder) FolderMark(state.Marks, child) = false;
  }
}

// Unticking the group clears the single ticks as well. With at least one path the result is true
// even if none was ticked before.
bool CheckCustomPathsGroup(ExclusionTreeState& state, bool checked) {
  if (state.CustomPaths.empty()) {
    state.Marks.cbCusto = false;
    return false;
  }
  state.Marks.cbCusto = checked;
  for (CustomPath& path : state.CustomPaths)
    path.Enabled = false;
  return true;
}

bool CheckCustomPath(ExclusionTreeState& state, std::size_t index, bool checked) {
  if (index >= state.CustomPaths.size()) return false;
  state.CustomPaths[index].Enabled = checked;
  // The group's mark would otherwise still exclude every path: with it set, ticking one path of
  // three leaves only that one excluded.
  state.Marks.cbCusto = false;
  return true;
}

bool ShowsExclusionIndicator(bool exclusionsOn, const ExclusionMarks& marks,
                             bool anyCustomEnabled) {
  // Comparing with a default record covers every mark, cbCusto included, without listing them.
  return exclusionsOn && (marks != ExclusionMarks{} || anyCustomEnabled);
}

QString CustomPathItemText(int number, const CustomPath& path) {
  // The path is appended after arg() has run, so a "%1" inside a path stays as it is.
  return QStringLiteral("<a href=\"%1\"><IMG src=\"idx:9\"></a>").arg(number) + path.Path +
         (path.Enabled ? QStringLiteral("<!-1->") : QStringLiteral("<!-0->"));
}

QString CustomPathsGroupText(const QString& caption) {
  return QStringLiteral("<a href=\"Root\"><IMG src=\"idx:9\"height=\"9\"></a><b>") + caption +
         QStringLiteral("</b>");
}

// For the item "/a", ticked, this gives "/a<!-1->" with the mark and "/a" without. A path cut at
// its marker is returned at full length; the limit applies to the other results.
QString ReadCustomPathText(const QString& itemText, bool withMark) {
  const QString anchorEnd = QStringLiteral("</a>");
  const qsizetype end = itemText.indexOf(anchorEnd);
  const QString rest = end < 0 ? itemText : itemText.mid(end + anchorEnd.size());
  if (!withMark) {
    const qsizetype marker = rest.indexOf(QStringLiteral("<!-"));
    if (marker >= 0) return rest.left(marker);
  }
  return rest.left(kMaxItemText);
}

}  // namespace trawlix
