// The main window's languages and its new-features wizard: applying a
// language file to the window and the message table, the texts that follow
// other texts, the chooser behind the Language commands, the translation of
// the other windows, and the wizard with its one-time offer.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/search/SearchSummary.h"

class QLabel;
class QToolButton;
class QWidget;

namespace trawlix {

class ExtrasPageWidget;
class RibbonWidget;
class SetupPageWidget;
class TLangForm;
class TWizardForm;
struct MainFormCommands;
struct TAppSettings;

// What the languages use of the window.
struct LanguageParts {
  QWidget* Window = nullptr;  // the main window: its texts, the chooser's owner
  QString LanguagesFolder;    // the .lng files and their flags
  QString LogFolder;          // where lines a language file lacks are noted
  // The settings record the window keeps: Language and CharPage live there.
  TAppSettings* Settings = nullptr;
  // Language, LanguageName and NewFeaturesWizard; the wizard reads and sets
  // ClassicView and XtView.
  const MainFormCommands* Commands = nullptr;
  QToolButton* LanguageButton = nullptr;  // Img_Lang on the status bar
  QLabel* StatusText = nullptr;           // shows the last search summary
  ExtrasPageWidget* Extras = nullptr;     // its warning picture opens the chooser
  SetupPageWidget* Setup = nullptr;       // the wizard's captions and choices
  RibbonWidget* Ribbon = nullptr;
  // Each ribbon tab (by index) with the hidden page whose caption it shows.
  std::vector<std::pair<int, QWidget*>> TabPages;
  // Texts that change as the program runs (a clock, a status): never translated.
  QList<QObject*> Untranslated;
  bool FirstRun = false;       // the language question comes before the window
  bool FirstRunOffers = true;  // false: no question, no wizard offer
  std::function<void()> SaveSettings;
  std::function<void()> IconsChanged;  // after the wizard set CB_Icons
  std::function<void()> Restart;       // the wizard's Finish restarts
  // The windows whose texts a language file translates, in file order.
  std::function<QList<QWidget*>()> TranslatableWindows;
};

class LanguageController : public QObject {
  Q_OBJECT

 public:
  explicit LanguageController(LanguageParts parts, QObject* parent = nullptr);

  // The first run's question, then the chooser, which applies the current
  // language as it is made.
  void Start();

  const QString& CurrentLanguage() const;
  void SetCurrentLanguage(const QString& name);
  const QString& LanguagesFolder() const { return parts_.LanguagesFolder; }
  QString LanguageFilePath(const QString& name) const;
  void ApplyLanguage(const QString& name);
  void TranslateOtherWindow(QWidget* window) const;
  void B_LangClick();
  // Every translatable text of the windows, as the property lines of a
  // language file (Window.Name.Property=Value), in window order.
  QStringList TranslatableLines() const;
  TLangForm* LangForm() const { return langForm_; }
  // The search summary the status panel shows now, so that a switch words
  // it anew while it is still shown.
  void RememberShownSummary(const SearchSummaryInput& input,
                            const std::vector<UnsearchedLocation>& unsearched);
  // Rows left the list (deleted, moved to the Trash): the summary still
  // shown counts the rows the list now holds.
  void RecountShownSummary(int filesFound);

  // The new-features wizard; true when it ended with Finish (the settings
  // were then saved and the restart asked for).
  bool ShowNewFeaturesWizard(bool forceClassicView);
  // The wizard window, made at its first use and then kept.
  TWizardForm& NewFeaturesWizard();
  // The wizard is offered once per store, at the next tick of the window.
  void OfferWizardAtNextTick() { wizardDue_ = parts_.FirstRunOffers; }
  // The offer due at a tick; true when it ended in a restart.
  bool Timer1Wizard();

 signals:
  // A language was applied to this window's texts; the window follows with
  // the texts it builds itself and its other windows.
  void LanguageApplied();

 private:
  void RefreshDerivedTexts();
  void FillWizard(TWizardForm& wizard);
  void RewordShownSummary();

  LanguageParts parts_;
  TLangForm* langForm_ = nullptr;
  TWizardForm* wizardForm_ = nullptr;
  QLabel* chrSet_ = nullptr;  // ChrSet: the language file's character set
  bool wizardDue_ = false;
  struct ShownSummary {
    SearchSummaryInput Input;
    std::vector<UnsearchedLocation> Unsearched;
    QString Text;
  };
  std::optional<ShownSummary> shownSummary_;
};

}  // namespace trawlix
