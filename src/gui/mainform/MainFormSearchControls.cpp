// The main window's search controls as one record (SearchFormState) and back:
// what a search reads, and what opening a rules file sets.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

#include "gui/mainform/AdvancedPageWidget.h"
#include "gui/mainform/MainForm.h"
#include "gui/mainform/SearchPageWidget.h"
#include "gui/mainform/SetupPageWidget.h"
#include "gui/widgets/MRUComboBoxWidget.h"

namespace trawlix {

// Copies the controls as they stand and changes none of them. Disabled controls still report their
// text and check state, which B_FindClick relies on: it calls LockForSearch before reading the
// form. ApplyRules passes this record on as the base for a rules file that lacks a section, so a
// field set in WriteSearchForm but not read here would lose its present value when rules are
// opened.
SearchFormState TMainForm::ReadSearchForm() const {
  SearchFormState state;
  state.FileNameText = boxes_.FileName->currentText();
  state.NameRegex = pages_.Search->NameRegexBox()->isChecked();
  state.ExcludeText = boxes_.Exclude->currentText();
  state.PhraseText = boxes_.Phrase->currentText();
  state.LocationText = boxes_.Location->currentText();
  state.AdvancedMode = commands_.AdvancedMode->isChecked();
  state.SmartSearch = pages_.Search->SmartBox()->isChecked();
  state.IncludeSubfolders = commands_.IncludeSubfolders->isChecked();
  state.FilesAndFolders = commands_.FilesAndFolders->isChecked();
  state.RecycleBinScan = commands_.RecycleBin->isChecked();
  state.ExcludeOn = commands_.Exclude->isChecked();
  state.ExcludePathsOn = commands_.ExcludePaths->isChecked();
  state.FindContentOn = commands_.FindContent->isChecked();
  state.Mode = CurrentPhraseMode();
  // Held by the window, not by a control, and carried apart from Mode, so both have to travel in
  // the record.
  state.PhraseIsHex = phraseIsHex_;
  state.WholeWord = commands_.WholeWord->isChecked();
  state.IgnoreCase = commands_.IgnoreCase->isChecked();
  state.UseWildcard = commands_.UseWildcard->isChecked();
  state.LookInsideDocuments = commands_.Documents->isChecked();
  state.AttributesOn = commands_.AttributesOn->isChecked();
  state.SizeOn = commands_.FileSizeOn->isChecked();
  state.DateTimeOn = commands_.DateTimeOn->isChecked();
  pages_.Advanced->ReadInto(state);
  state.Threaded = pages_.Setup->ThreadedBox()->isChecked();
  // The index is -1 when nothing is selected; WriteSearchForm skips such a value.
  state.Priority = pages_.Setup->PriorityBox()->currentIndex();
  state.CreateLog = pages_.Setup->CreateLogBox()->isChecked();
  return state;
}

void TMainForm::WriteSearchForm(const SearchFormState& state) {
  // The form rules follow the toggles as they are set; the record's values
  // win over what simple mode would force, as a rules file says them all.
  commands_.AdvancedMode->setChecked(state.AdvancedMode);
  // Sets only the edit text; the boxes' lists gain an entry when B_FindClick starts a search.
  boxes_.FileName->setEditText(state.FileNameText);
  pages_.Search->NameRegexBox()->setChecked(state.NameRegex);
  boxes_.Exclude->setEditText(state.ExcludeText);
  boxes_.Phrase->setEditText(state.PhraseText);
  boxes_.Location->setEditText(state.LocationText);
  pages_.Search->SmartBox()->setChecked(state.SmartSearch);
  commands_.IncludeSubfolders->setChecked(state.IncludeSubfolders);
  commands_.FilesAndFolders->setChecked(state.FilesAndFolders);
  commands_.RecycleBin->setChecked(state.RecycleBinScan);
  commands_.Exclude->setChecked(state.ExcludeOn);
  commands_.ExcludePaths->setChecked(state.ExcludePathsOn);
  commands_.FindContent->setChecked(state.FindContentOn);
  // One mode becomes four button states, at most one of them true: with PhraseMode::Hex the calls
  // pass false, false, true, false.
  commands_.TextMode->setChecked(state.Mode == PhraseMode::Text);
  commands_.UnicodeMode->setChecked(state.Mode == PhraseMode::Unicode);
  commands_.HexMode->setChecked(state.Mode == PhraseMode::Hex);
  commands_.RegexMode->setChecked(state.Mode == PhraseMode::Regex);
  // Assigned after the mode toggles, so that the record's value stands whatever their handlers do.
  phraseIsHex_ = state.PhraseIsHex;
  commands_.WholeWord->setChecked(state.WholeWord);
  commands_.IgnoreCase->setChecked(state.IgnoreCase);
  commands_.UseWildcard->setChecked(state.UseWildcard);
  commands_.Documents->setChecked(state.LookInsideDocuments);
  commands_.AttributesOn->setChecked(state.AttributesOn);
  commands_.FileSizeOn->setChecked(state.SizeOn);
  commands_.DateTimeOn->setChecked(state.DateTimeOn);
  pages_.Advanced->WriteFrom(state);
  pages_.Setup->ThreadedBox()->setChecked(state.Threaded);
  // The priority can come from a rules file, so it is checked before use. Values 0 to 6 are
  // selected; 7 or -1 leaves the box as it was, where setCurrentIndex(-1) would clear the
  // selection.
  if (state.Priority >= 0 && state.Priority <= 6) {
    pages_.Setup->PriorityBox()->setCurrentIndex(state.Priority);
  }
  pages_.Setup->CreateLogBox()->setChecked(state.CreateLog);
  // Comes last, when the exclude text and both exclude toggles already hold the record's values.
  UpdateExclusionIndicator();
}

}  // namespace trawlix
