// The table of stored settings and their controls, and the moves between
// the record and the controls by the field's type.
#include "gui/mainform/SettingsControlsBinding.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

#include "gui/mainform/MainFormCommands.h"
#include "gui/mainform/SearchPageWidget.h"
#include "gui/mainform/SetupPageWidget.h"
#include "gui/search/PredefinedLocationsWidget.h"
#include "gui/widgets/MRUComboBoxWidget.h"

namespace trawlix {
namespace {

// Calls `bind(field, control)` for every bound setting, in the order of the
// key table. Keys without a control of their own (the language, the wizard
// version, the window geometry and column widths, the character set, the
// status-bar mode with its three boxes, the colour scheme, the hot key's key
// and modifiers, the exclusion marks of the exclusion tree, the unused
// cbCompact) are absent.
template <typename Bind>
void ForEachBoundSetting(const SettingsControls& c, Bind&& bind) {
  using S = TAppSettings;
  using PF = PredefinedFolder;
  const MainFormCommands& command = c.Commands;
  const SetupPageWidget& setup = c.Setup;
  const PredefinedLocationsWidget& predefined = c.Predefined;
  bind(&S::RemPath, setup.RemPathBox());
  bind(&S::Filename, c.Search.FileNameBox());
  bind(&S::NameRegex, c.Search.NameRegexBox());
  bind(&S::Escludi, c.Search.ExcludeBox());
  bind(&S::Phrase, c.Search.FindContentBox());
  bind(&S::Location, c.Search.LocationBox());
  bind(&S::RB_Hex, command.HexMode);
  bind(&S::RB_Uni, command.UnicodeMode);
  bind(&S::RB_Text, command.TextMode);
  bind(&S::RB_Regex, command.RegexMode);
  bind(&S::RemCheck, setup.RemCheckBox());
  bind(&S::Directory, command.FilesAndFolders);
  bind(&S::Smart, c.Search.SmartBox());
  bind(&S::cbEscludi, command.Exclude);
  bind(&S::cbContent, command.FindContent);
  bind(&S::WholeWord, command.WholeWord);
  bind(&S::IgnoreCase, command.IgnoreCase);
  bind(&S::Subfolders, command.IncludeSubfolders);
  bind(&S::Threaded, setup.ThreadedBox());
  bind(&S::CB_Pri, setup.PriorityBox());
  bind(&S::cbShell, setup.ShellBox());
  bind(&S::cbCheckUpd, setup.CheckUpdatesBox());
  bind(&S::CreateLOG, setup.CreateLogBox());
  bind(&S::AutoStart, setup.AutoStartBox());
  bind(&S::Minimized, setup.MinimizedBox());
  bind(&S::CloseToTray, setup.CloseToTrayBox());
  bind(&S::Polygamy, setup.PolygamyBox());
  bind(&S::Advanced, command.AdvancedMode);
  bind(&S::Classic, command.ClassicView);
  bind(&S::Icons, setup.IconsBox());
  bind(&S::Extensions, setup.ExtensionsBox());
  bind(&S::AutoResize, setup.AutoResizeBox());
  bind(&S::DateFormat, setup.DateFormatBox());
  bind(&S::TimeFormat, setup.TimeFormatBox());
  bind(&S::RecycleBin, command.RecycleBin);
  bind(&S::UseWildcard, command.UseWildcard);
  bind(&S::cbHotKey, command.HotKey);
  bind(&S::cbLines, command.ListBands);
  bind(&S::White, command.GridLines);
  bind(&S::WarnIfDeleteCustom, setup.WarnIfDeleteCustomBox());
  bind(&S::WarnIfDeletePlugin, setup.WarnIfDeletePluginBox());
  bind(&S::WarnIfOverwritePlugin, setup.WarnIfOverwritePluginBox());
  bind(&S::WarnIfApplyChanges, setup.WarnIfApplyChangesBox());
  bind(&S::cbFilter, command.ExcludePaths);
  bind(&S::Tips, setup.TipsBox());
  bind(&S::Delete, setup.MoveToTrashBox());
  // The remembered drive and predefined-folder boxes of the locations panel;
  // only these nine drive letters are stored.
  constexpr auto drive = [](char letter) { return letter - 'A'; };
  bind(&S::cbC, predefined.DriveBox(drive('C')));
  bind(&S::cbD, predefined.DriveBox(drive('D')));
  bind(&S::cbE, predefined.DriveBox(drive('E')));
  bind(&S::cbF, predefined.DriveBox(drive('F')));
  bind(&S::cbG, predefined.DriveBox(drive('G')));
  bind(&S::cbH, predefined.DriveBox(drive('H')));
  bind(&S::cbI, predefined.DriveBox(drive('I')));
  bind(&S::cbS, predefined.DriveBox(drive('S')));
  bind(&S::cbZ, predefined.DriveBox(drive('Z')));
  bind(&S::cbMyDoc2, predefined.FolderBox(PF::MyDocuments));
  bind(&S::cbMyMus2, predefined.FolderBox(PF::MyMusic));
  bind(&S::cbMyVid2, predefined.FolderBox(PF::MyVideos));
  bind(&S::cbMyPic2, predefined.FolderBox(PF::MyPictures));
  bind(&S::cbProgr2, predefined.FolderBox(PF::ProgramFiles));
  bind(&S::cbCommo2, predefined.FolderBox(PF::CommonFiles));
  bind(&S::cbDocsA2, predefined.FolderBox(PF::DocsAndSettings));
  bind(&S::cbDeskt2, predefined.FolderBox(PF::Desktop));
  bind(&S::cbAppli2, predefined.FolderBox(PF::ApplicationData));
  bind(&S::cbTempo2, predefined.FolderBox(PF::TemporaryIE));
  bind(&S::cbWindo2, predefined.FolderBox(PF::Windows));
  bind(&S::cbSyste2, predefined.FolderBox(PF::System32));
  bind(&S::cbOnline, predefined.OnlineBox());
}

// An exclusive group refuses to uncheck its checked button, which a stored
// "false" must still be able to do (a hand-edited store may check none).
void SetButtonChecked(QAbstractButton* button, bool checked) {
  if (button->isChecked() == checked) return;
  if (checked || !button->isChecked()) {
    button->setChecked(checked);
    return;
  }
  QButtonGroup* group = button->group();
  const bool groupExclusive = group != nullptr && group->exclusive();
  const bool autoExclusive = button->autoExclusive();
  if (groupExclusive) group->setExclusive(false);
  button->setAutoExclusive(false);
  button->setChecked(false);
  button->setAutoExclusive(autoExclusive);
  if (groupExclusive) group->setExclusive(true);
}

// Only the pairings below exist: a field bound to a control of another kind
// does not compile.
struct ApplyToControl {
  const TAppSettings& settings;

  void operator()(bool TAppSettings::*field, QAbstractButton* button) const {
    SetButtonChecked(button, settings.*field);
  }
  void operator()(int TAppSettings::*field, QComboBox* box) const {
    // An index the box does not have (a damaged store) selects nothing.
    const int value = settings.*field;
    box->setCurrentIndex(value >= 0 && value < box->count() ? value : -1);
  }
  void operator()(QString TAppSettings::*field, QComboBox* box) const {
    const QString& value = settings.*field;
    if (box->isEditable()) {
      box->setEditText(value);
    } else {
      box->setCurrentIndex(box->findText(value, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    }
  }
};

struct ReadFromControl {
  TAppSettings& settings;

  void operator()(bool TAppSettings::*field, const QAbstractButton* button) const {
    settings.*field = button->isChecked();
  }
  void operator()(int TAppSettings::*field, const QComboBox* box) const {
    // Nothing selected keeps the record's value rather than storing -1.
    if (box->currentIndex() >= 0) settings.*field = box->currentIndex();
  }
  void operator()(QString TAppSettings::*field, const QComboBox* box) const {
    settings.*field = box->currentText();
  }
};

}  // namespace

void ApplySettingsToControls(const SettingsControls& controls, const TAppSettings& settings) {
  ForEachBoundSetting(controls, ApplyToControl{settings});
}

void ReadSettingsFromControls(const SettingsControls& controls, TAppSettings& settings) {
  ForEachBoundSetting(controls, ReadFromControl{settings});
}

}  // namespace trawlix
