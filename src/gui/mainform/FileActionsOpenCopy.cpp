// Open, Explore, Copy and Properties on found files. Opening goes to the
// desktop's default application; Explore asks the file manager to show the
// item and falls back to opening its folder.
#include <QAction>

#include "core/actions/CopyRowsToFolder.h"
#include "core/actions/CopySaveDialog.h"
#include "core/actions/DeleteFolderTree.h"
#include "core/actions/FileCopy.h"
#include "core/actions/ItemProperties.h"
#include "core/actions/PropertiesSelection.h"
#include "core/text/RawBytes.h"
#include "core/text/Translate.h"
#include "gui/mainform/DesktopOpen.h"
#include "gui/mainform/FileActionsController.h"
#include "gui/mainform/PropertiesForm.h"
#include "gui/search/FolderBrowserDialog.h"
#include "gui/search/FoundFilesModel.h"
#include "gui/search/FoundFilesView.h"
#include "gui/widgets/FileNameDialog.h"
#include "gui/widgets/TaskMessageDialog.h"

namespace trawlix {
namespace {

// Chooses the sentence for a copy that did not fully succeed. Refused has a text of its own for
// folders and for files; an outcome other than Refused and Partial gets the general sentence.
// Copied would get it too, so a caller has to sort successes out before asking.
QString CopyFailureReason(CopyOutcome outcome, bool isFolder) {
  if (outcome == CopyOutcome::Refused)
    return isFolder ? Translate(QStringLiteral("A folder cannot be copied into itself."))
                    : Translate(QStringLiteral("A file cannot be copied onto itself."));
  if (outcome == CopyOutcome::Partial)
    return Translate(QStringLiteral("Some items could not be copied."));
  return Translate(QStringLiteral("The item could not be copied."));
}

// Returns silently on Copied, so CopySelected can hand over the result of a copy call without
// testing it first.
void ShowCopyFailure(QWidget* owner, const QString& what, CopyOutcome outcome, bool isFolder) {
  if (outcome == CopyOutcome::Copied) return;
  ErrorMessage(owner, Translate(QStringLiteral("Copy")),
               what + QStringLiteral("\r\r") + CopyFailureReason(outcome, isFolder) + BodyEnding(),
               kFirstButtonId, Translate(QStringLiteral("OK")));
}

// The items of a several-row copy that did not arrive, each with its reason.
void ShowCopyFailures(QWidget* owner, const std::vector<CopyFailure>& failures) {
  if (failures.empty()) return;
  // The heading gives the full count while the list stops at ten: 12 failures show "12", ten lines
  // and then "...". Exactly ten show no dots.
  constexpr std::size_t kNamesShown = 10;
  QString text = Translate(QStringLiteral("Items not copied:")) + QLatin1Char(' ') +
                 QString::number(failures.size()) + QStringLiteral("\r");
  for (std::size_t i = 0; i < failures.size() && i < kNamesShown; ++i) {
    const CopyFailure& failure = failures[i];
    text += QStringLiteral("\r") + TextFromRawBytes(failure.Item.Source) + QStringLiteral(" - ") +
            CopyFailureReason(failure.Outcome, failure.Item.IsFolder);
  }
  if (failures.size() > kNamesShown) text += QStringLiteral("\r...");
  ErrorMessage(owner, Translate(QStringLiteral("Copy")), text + BodyEnding(), kFirstButtonId,
               Translate(QStringLiteral("OK")));
}

// Turns the prompt's separate flags into the one value CopyRowsToFolder takes back from its
// callback. The question names the item first, then says whether a folder or a file is in the way.
OverwriteAnswer AskOverwriteQuestion(QWidget* owner, const OverwriteQuestion& question) {
  const QString text = question.IsFolder
                           ? Translate(QStringLiteral("Folder Already Exists... Overwrite?"))
                           : Translate(QStringLiteral("File Already Exists... Overwrite?"));
  const OverwritePromptResult answer = OverwritePrompt(
      owner, Translate(QStringLiteral("Please confirm:")),
      TextFromRawBytes(question.Name) + QStringLiteral("\r\r") + text + BodyEnding());
  if (answer.Yes) return OverwriteAnswer::Yes;
  if (answer.No) return OverwriteAnswer::No;
  if (answer.YesToAll) return OverwriteAnswer::YesToAll;
  if (answer.NoToAll) return OverwriteAnswer::NoToAll;
  if (answer.Cancel) return OverwriteAnswer::Cancel;
  // Reached when none of the five flags is set. It stays a value of its own instead of being
  // folded into Cancel.
  return OverwriteAnswer::Closed;
}

}  // namespace

// Answers a double click in the list. SelectedRows sorts by list index, so with several rows
// selected the one opened is the lowest in the list's own order. While a search runs the double
// click does nothing.
void FileActionsController::OpenFirstSelected() {
  const std::vector<std::size_t> selected = SelectedRows();
  if (selected.empty() || SearchRunning()) return;
  OpenWithDesktop(parts_.Window, RowRawFullPath(parts_.Model->List().Row(selected.front())));
}

// An empty selection simply gives the loop nothing to do, so no test is needed. Each row is opened
// by its own call.
void FileActionsController::OpenSelected() {
  for (const std::size_t index : SelectedRows())
    OpenWithDesktop(parts_.Window, RowRawFullPath(parts_.Model->List().Row(index)));
}

void FileActionsController::ExploreSelected() {
  // One window per row, also for rows that share a folder.
  for (const std::size_t index : SelectedRows()) {
    const FoundFileRow& row = parts_.Model->List().Row(index);
    // The folder's raw path goes along with the item's full path, because the fallback opens the
    // folder when the item itself cannot be shown.
    ShowInFileManager(parts_.Window, RowRawFullPath(row), row.Folder->Raw);
  }
}

// Takes one of three ways: a single file goes through a save dialog, where it may get a new name;
// a single folder is copied whole into a chosen folder; several rows go to CopyRowsToFolder, which
// asks about collisions as it meets them. Backing out of a dialog, or declining the question in
// the first two ways, ends the command without a message.
void FileActionsController::CopySelected() {
  const std::vector<std::size_t> selected = SelectedRows();
  if (selected.empty()) return;
  const FoundFileRow& first = parts_.Model->List().Row(selected.front());
  const std::string source = RowRawFullPath(first);
  // Held until the method returns, so it spans the dialogs, the questions and the copying itself
  // on all three ways.
  DialogBusyScope busy;

  if (!IsFolderRow(first) && selected.size() == 1) {
    // The extension worked out here is used twice, as the dialog's default extension and inside
    // the first filter: "txt" gives a filter ending in "(*.txt)".
    const CopySaveDialogSetup setup =
        MakeCopySaveDialogSetup(RowFileName(first), Translate(QStringLiteral("Original Extension")),
                                Translate(QStringLiteral("All Files")));
    FileNameRequest request;
    request.Save = true;
    request.Title = Translate(QStringLiteral("Copy file..."));
    request.Folder = TextFromRawBytes(first.Folder->Raw);
    request.FileName = TextFromRawBytes(source);
    request.DefaultExtension = setup.DefaultExtension;
    request.Filters = {Translate(QStringLiteral("Original Extension")) + QStringLiteral(" (*.") +
                           setup.DefaultExtension + QLatin1Char(')'),
                       Translate(QStringLiteral("All Files")) + QStringLiteral(" (*)")};
    const std::optional<QString> chosen = AskFileName(parts_.Window, request);
    if (!chosen) return;
    // Back from display text to the raw bytes that the disk calls take; the reverse of the
    // TextFromRawBytes calls above.
    const std::string target = RawBytesOfText(*chosen);
    // A folder of the chosen name raises the question as well as a file does. Answering No ends
    // the command; the save dialog is not opened again.
    if (ExistsAsFileOrFolder(target)) {
      // Cuts the path down to its last part for the question: in "/home/a/b.txt" the last slash is
      // at 7, so the text from 8 on is "b.txt". Without a slash lastIndexOf gives -1 and the whole
      // text is kept.
      const QString name = chosen->mid(chosen->lastIndexOf(QLatin1Char('/')) + 1);
      if (!WarningMessage(parts_.Window, Translate(QStringLiteral("Please confirm:")),
                          name + QStringLiteral("\r\r") +
                              Translate(QStringLiteral("File Already Exists... Overwrite?")) +
                              BodyEnding(),
                          kFirstButtonId + 1, Translate(QStringLiteral("Yes")),
                          Translate(QStringLiteral("No")))
               .Accepted)
        return;
    }
    // The last argument can be a plain false, since folder rows never enter this branch.
    ShowCopyFailure(parts_.Window, *chosen, CopyFileReplacing(source, target), false);
    return;
  }

  // Serves as both input and output: the browser starts at this folder and leaves the user's
  // choice in it. A folder row starts at the folder itself, a file row at the folder that holds
  // it.
  QString start =
      IsFolderRow(first) ? TextFromRawBytes(source) : TextFromRawBytes(first.Folder->Raw);
  if (!BrowseForFolder(parts_.Window, Translate(QStringLiteral("Select destination:")), true,
                       start))
    return;
  const std::string destination = RawBytesOfText(start);
  // A single row that gets this far is a folder, because a single file has already returned from
  // the branch above. That is why the question below speaks of a folder only.
  if (selected.size() == 1) {
    // A folder of that name is merged into, its files replaced: as every
    // other copy, that needs the user's word first.
    if (CopyTargetCollides({source, IsFolderRow(first)}, destination) &&
        !WarningMessage(
             parts_.Window, Translate(QStringLiteral("Please confirm:")),
             TextFromRawBytes(LastPathPart(source)) + QStringLiteral("\r\r") +
                 Translate(QStringLiteral("Folder Already Exists... Overwrite?")) + BodyEnding(),
             kFirstButtonId + 1, Translate(QStringLiteral("Yes")), Translate(QStringLiteral("No")))
             .Accepted)
      return;
    ShowCopyFailure(parts_.Window, TextFromRawBytes(source), ShellCopy(source, destination),
                    IsFolderRow(first));
    return;
  }
  // Path and kind of each row are gathered before the copying starts, so CopyRowsToFolder works
  // from its own items and does not go back to the list.
  std::vector<CopyItem> items;
  for (const std::size_t index : selected) {
    const FoundFileRow& row = parts_.Model->List().Row(index);
    items.push_back({RowRawFullPath(row), IsFolderRow(row)});
  }
  // The lambda is called back for each overwrite question. The "to all" answers are passed on as
  // they are; nothing here remembers them between questions.
  const CopyRowsResult result =
      CopyRowsToFolder(items, destination, [this](const OverwriteQuestion& question) {
        return AskOverwriteQuestion(parts_.Window, question);
      });
  ShowCopyFailures(parts_.Window, result.Failures);
}

// A single path is passed on without the volume test, so an item that has since vanished still
// reaches the message in ShowItemsProperties.
void FileActionsController::ShowProperties() {
  const std::vector<std::size_t> selected = SelectedRows();
  if (selected.empty()) return;
  std::vector<std::string> paths;
  for (const std::size_t index : selected)
    paths.push_back(RowRawFullPath(parts_.Model->List().Row(index)));
  // Several rows: those that exist on the first one's volume.
  ShowItemsProperties(selected.size() == 1 ? paths : ItemsOnFirstVolume(paths));
}

void FileActionsController::ShowItemsProperties(const std::vector<std::string>& paths) {
  const ItemProperties figures = ComputeItemProperties(paths);
  // Nothing could be counted, so an error takes the place of an empty form.
  if (figures.Items == 0) {
    ErrorMessage(parts_.Window, Translate(QStringLiteral("Properties")),
                 Translate(QStringLiteral("The selected items no longer exist.")) + BodyEnding(),
                 kFirstButtonId, Translate(QStringLiteral("OK")));
    return;
  }
  TPropertiesForm form(parts_.Window);
  TranslateDialog(&form);  // languages: made for each use, translated where made
  // Filled in after the translation, so that the pass over the form's texts comes before the
  // figures are in it.
  form.ShowFigures(figures);
  form.exec();
}

}  // namespace trawlix
