// The window's side of comparing a run with the last one.
#include "gui/mainform/RunChangesReport.h"

#include <QStringList>
#include <unordered_map>

#include "core/search/RunRecord.h"
#include "core/text/RawBytes.h"
#include "core/text/Translate.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {

// Builds the message from blocks with an empty line between them: the counts or the first-run
// notice, the gone paths if there are some, then each note.
QString RunChangesText(bool hadPrevious, std::size_t newRows, std::size_t changedRows,
                       const QStringList& gone, const QStringList& notes, int mostGone) {
  QStringList parts;
  if (hadPrevious) {
    // The gone count is that of the whole list, also when fewer paths are named below: 2, 1 and 3
    // give "2 new, 1 changed, 3 gone".
    parts << Translate(QStringLiteral("%1 new, %2 changed, %3 gone"))
                 .arg(newRows)
                 .arg(changedRows)
                 .arg(gone.size());
  } else {
    parts << Translate(QStringLiteral(
        "No earlier run of this rules file was recorded. This run is kept for the next "
        "comparison."));
  }
  if (!gone.isEmpty()) {
    QString list = Translate(QStringLiteral("Gone since the last run:"));
    // At most mostGone paths are listed. With a limit of 20 and 23 paths, 20 are named and the
    // line "and 3 more" follows.
    for (int i = 0; i < gone.size() && i < mostGone; ++i)
      list += QLatin1Char('\r') + gone[i];
    if (gone.size() > mostGone)
      list +=
          QLatin1Char('\r') + Translate(QStringLiteral("and %1 more")).arg(gone.size() - mostGone);
    parts << list;
  }
  parts << notes;
  return parts.join(QStringLiteral("\r\r"));
}

void ShowRunChanges(QWidget* window, FoundFilesModel& model, const QString& rulesPath) {
  const std::vector<RunEntry> current = RunEntriesOf(model.List().Rows());
  // Marks runs parallel to the entries passed in, so `current` must keep its order and length
  // until the loop below has paired them.
  const RunChanges changes = CompareWithLastRun(RunRecordFolder(), rulesPath, current);
  std::unordered_map<std::string, RunMark> marks;
  // Rows that stayed the same are left out of the map. Its keys are the paths as raw bytes, not
  // display text.
  for (std::size_t i = 0; i < current.size(); ++i)
    if (changes.Comparison.Marks[i] != RunMark::Same)
      marks.emplace(current[i].Path, changes.Comparison.Marks[i]);
  // The marks are handed over before the message is opened.
  model.SetRunMarks(std::move(marks));

  // Gone entries have no row in the current list to mark, so the message names them, converted to
  // text for display only.
  QStringList gone;
  for (const RunEntry& entry : changes.Comparison.Gone)
    gone << TextFromRawBytes(entry.Path);
  const QString text = RunChangesText(changes.HadPrevious, changes.Comparison.NewCount,
                                      changes.Comparison.ChangedCount, gone, changes.Notes);
  const QString instruction = Translate(QStringLiteral("Compared with the last run"));
  // A single note is enough to turn the information message into a warning; the text is the same.
  if (changes.Notes.isEmpty())
    InfoMessage(window, instruction, text + BodyEnding(), 100, Translate(QStringLiteral("OK")));
  else
    WarningMessage(window, instruction, text + BodyEnding(), 100, Translate(QStringLiteral("OK")));
}

}  // namespace trawlix
