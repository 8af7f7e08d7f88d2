// The main window's search controls as one record (SearchFormState) and back:
// what a search reads, and what opening a rules file sets.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

#include "gui/mainform/MainForm.h"
#include "gui/mainform/SetupPageWidget.h"
#include "gui/widgets/MRUComboBoxWidget.h"
#include "gui/mainform/AdvancedPageWidget.h"
#include "gui/mainform/SearchPageWidget.h"

namespace trawlix {

SearchFormState TMainForm::ReadSearchForm() const {
  SearchFormState state;
  state.FileNameText = mru_[0]->currentText();
  state.ExcludeText = mru_[1]->currentText();
  state.PhraseText = mru_[2]->currentText();
  state.LocationText = mru_[3]->currentText();
  state.AdvancedMode = IsDown("CB_Advanced");
  state.SmartSearch = searchPage_->SmartBox()->isChecked();
  state.IncludeSubfolders = IsDown("CB_Subfolders");
  state.FilesAndFolders = IsDown("CB_Directory");
  state.RecycleBinScan = IsDown("CB_RecycleBin");
  state.ExcludeOn = IsDown("CB_Exclude");
  state.ExcludePathsOn = IsDown("CB_ExcludePath");
  state.FindContentOn = IsDown("CB_FindContent");
  state.Mode = CurrentPhraseMode();
  state.PhraseIsHex = phraseIsHex_;
  state.WholeWord = IsDown("CB_WholeWord");
  state.IgnoreCase = IsDown("CB_IgnoreCase");
  state.UseWildcard = IsDown("CB_UseWildcard");
  state.AttributesOn = IsDown("GB_Attributes");
  state.SizeOn = IsDown("GB_FileSize");
  state.DateTimeOn = IsDown("TS_DateTime");
  advancedPage_->ReadInto(state);
  state.Threaded = setupPage_->Check("CB_Threaded")->isChecked();
  state.Priority = setupPage_->PriorityBox()->currentIndex();
  state.CreateLog = setupPage_->Check("CB_CreateLOG")->isChecked();
  return state;
}

void TMainForm::WriteSearchForm(const SearchFormState& state) {
  const bool wasUpdating = updatingControls_;
  updatingControls_ = true;
  mru_[0]->setEditText(state.FileNameText);
  mru_[1]->setEditText(state.ExcludeText);
  mru_[2]->setEditText(state.PhraseText);
  mru_[3]->setEditText(state.LocationText);
  SetDown("CB_Advanced", state.AdvancedMode);
  searchPage_->SmartBox()->setChecked(state.SmartSearch);
  SetDown("CB_Subfolders", state.IncludeSubfolders);
  SetDown("CB_Directory", state.FilesAndFolders);
  SetDown("CB_RecycleBin", state.RecycleBinScan);
  SetDown("CB_Exclude", state.ExcludeOn);
  SetDown("CB_ExcludePath", state.ExcludePathsOn);
  SetDown("CB_FindContent", state.FindContentOn);
  SetDown("RB_Text", state.Mode == PhraseMode::Text);
  SetDown("RB_Unicode", state.Mode == PhraseMode::Unicode);
  SetDown("RB_Hex", state.Mode == PhraseMode::Hex);
  phraseIsHex_ = state.PhraseIsHex;
  SetDown("CB_WholeWord", state.WholeWord);
  SetDown("CB_IgnoreCase", state.IgnoreCase);
  SetDown("CB_UseWildcard", state.UseWildcard);
  SetDown("GB_Attributes", state.AttributesOn);
  SetDown("GB_FileSize", state.SizeOn);
  SetDown("TS_DateTime", state.DateTimeOn);
  advancedPage_->WriteFrom(state);
  setupPage_->Check("CB_Threaded")->setChecked(state.Threaded);
  if (state.Priority >= 0 && state.Priority <= 6) {
    setupPage_->PriorityBox()->setCurrentIndex(state.Priority);
  }
  setupPage_->Check("CB_CreateLOG")->setChecked(state.CreateLog);

  // The same rules as the controls' own clicks.
  CB_ExcludeClick();
  CB_FindContentClick();
  CB_RecycleBinClick();
  TS_DateTimeClick();
  GB_FileSizeClick();
  GB_AttributesClick();
  UpdateExclusionIndicator();
  setupPage_->UpdateDependentControls();
  ApplyAdvancedMode();
  updatingControls_ = wasUpdating;
}

}  // namespace trawlix
