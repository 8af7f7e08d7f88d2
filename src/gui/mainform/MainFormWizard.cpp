// The main window's side of the new-features wizard: its captions and
// choices come from the Setup controls at every activation, Finish writes
// them back, saves and restarts; the first showing offers it once.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "gui/mainform/MainForm.h"
#include "gui/mainform/SetupPageWidget.h"
#include "gui/mainform/WizardForm.h"
#include "gui/widgets/WindowTranslator.h"

namespace trawlix {
namespace {

QString CaptionOf(QObject* object) {
  return TextProperty(object, u"Caption");
}

}  // namespace

// The wizard is made at the first call and kept for later ones; as a child of the main window it
// is deleted with it. Its two callbacks capture the window and fetch fresh texts and values from
// it, so the kept wizard does not go stale.
TWizardForm& TMainForm::NewFeaturesWizard() {
  if (!wizardForm_) {
    wizardForm_ = new TWizardForm(this);
    TranslateOtherWindow(wizardForm_);
    // The wizard can outlive a change of language, so the translation done at its creation is
    // repeated here.
    wizardForm_->Showing = [this](TWizardForm& wizard) { TranslateOtherWindow(&wizard); };
    wizardForm_->Activated = [this](TWizardForm& wizard) {
      WizardCaptions captions;
      captions.Cancel = CaptionOf(FindNamedChild(this, u"B_Cancel"));
      // The order is progress, search path, none. The ticks in choices.Status below and the
      // write-back in ShowNewFeaturesWizard by index 0, 1 and 2 use the same order, so all three
      // have to change together.
      captions.Status = {setupPage_->ProgressBox()->text(), setupPage_->SearchPathBox()->text(),
                         setupPage_->NoneBox()->text()};
      captions.FormatTitle = setupPage_->DateTimeFormatLabel()->text();
      captions.DateLabel = setupPage_->DateLabel()->text();
      captions.TimeLabel = setupPage_->TimeLabel()->text();
      captions.Icons = setupPage_->IconsBox()->text();
      captions.Extensions = setupPage_->ExtensionsBox()->text();
      captions.Classic = commands_.ClassicView->text();
      captions.Xt = commands_.XtView->text();
      wizard.SetCaptions(captions);
      WizardChoices choices;
      choices.Icons = setupPage_->IconsBox()->isChecked();
      choices.Extensions = setupPage_->ExtensionsBox()->isChecked();
      choices.Classic = commands_.ClassicView->isChecked();
      choices.Status = {setupPage_->ProgressBox()->isChecked(),
                        setupPage_->SearchPathBox()->isChecked(),
                        setupPage_->NoneBox()->isChecked()};
      choices.DateFormat = setupPage_->DateFormatBox()->currentText();
      choices.TimeFormat = setupPage_->TimeFormatBox()->currentText();
      wizard.SetChoices(choices);
    };
  }
  return *wizardForm_;
}

// Returns true only when the wizard was accepted, after the restart has been asked for. On any
// other end the wizard's choices are dropped and nothing is saved here.
bool TMainForm::ShowNewFeaturesWizard(bool forceClassicView) {
  TWizardForm& wizard = NewFeaturesWizard();
  // This is set before the wizard runs because its Activated callback copies the ClassicView state
  // into the choices it shows.
  if (forceClassicView && !commands_.ClassicView->isChecked()) {
    commands_.ClassicView->setChecked(true);
  }
  if (wizard.exec() != QDialog::Accepted) return false;

  const WizardChoices choices = wizard.Choices();
  // Handlers that test this flag, as CB_ShellClick does, ignore changes made while it is up, so
  // these writes are not taken for the user's clicks.
  updatingControls_ = true;
  setupPage_->IconsBox()->setChecked(choices.Icons);
  // setChecked does not emit clicked, so the icons handler is run by hand.
  CB_IconsClick();
  setupPage_->ExtensionsBox()->setChecked(choices.Extensions);
  commands_.ClassicView->setChecked(choices.Classic);
  setupPage_->ProgressBox()->setChecked(choices.Status[0]);
  setupPage_->SearchPathBox()->setChecked(choices.Status[1]);
  setupPage_->NoneBox()->setChecked(choices.Status[2]);
  setupPage_->DateFormatBox()->setCurrentText(choices.DateFormat);
  setupPage_->TimeFormatBox()->setCurrentText(choices.TimeFormat);
  updatingControls_ = false;

  // SaveSettings collects the values from the controls, so it has to come after the writes above;
  // it has to come before the restart because the new start loads its controls from the store.
  SaveSettings();
  restartApplication_();
  return true;
}

bool TMainForm::Timer1Wizard() {
  if (!wizardDue_) return false;
  // Cleared before the wizard is shown: exec() runs an event loop in which the timer can tick
  // again, and a flag still set would ask for the wizard a second time.
  wizardDue_ = false;
  return ShowNewFeaturesWizard(true);
}

}  // namespace trawlix
