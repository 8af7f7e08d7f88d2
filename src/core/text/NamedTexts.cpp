// The named run-time texts, grouped by the window that shows them.
#include "core/text/NamedTexts.h"

namespace trawlix {
namespace {

constexpr NamedText kNamedTexts[] = {
    // File commands on found items.
    {"Txt_SelectFilesFirst", "Select one or more found files first"},
    {"Txt_NameExists", "A file or folder of that name already exists."},
    {"Txt_NameInvalid", "That name cannot be used."},
    {"Txt_NotRenamed", "The item could not be renamed."},
    {"Txt_Rename", "Rename"},
    {"Txt_CannotTrash", "This item cannot be moved to the Trash. Delete it permanently?"},
    {"Txt_MoveToTrash", "Move to Trash:"},
    {"Txt_CopyIntoItself", "A folder cannot be copied into itself."},
    {"Txt_CopyOntoItself", "A file cannot be copied onto itself."},
    {"Txt_SomeNotCopied", "Some items could not be copied."},
    {"Txt_NotCopied", "The item could not be copied."},
    {"Txt_Copy", "Copy"},
    {"Txt_ItemsNotCopied", "Items not copied:"},
    {"Txt_Properties", "Properties"},
    {"Txt_ItemsGone", "The selected items no longer exist."},
    {"Txt_Open", "Open"},
    {"Txt_NoApplication", "No application could be started for this item."},
    // The found items' pop-up menu, made each time it opens.
    {"Txt_MenuOpen", "&Open"},
    {"Txt_MenuOpenWith", "Open &With"},
    {"Txt_MenuOpenFolder", "Open Containing &Folder"},
    {"Txt_MenuCopy", "&Copy"},
    {"Txt_MenuRename", "Rena&me"},
    {"Txt_MenuTrash", "Move to &Trash"},
    {"Txt_MenuDelete", "&Delete"},
    {"Txt_MenuProperties", "P&roperties"},
    {"Txt_NoAppRegistered", "No application is registered"},
    {"Txt_OpenWith", "Open With"},
    {"Txt_AppNotStarted", "The application could not be started."},
    // Lists, rules, exclusions, plug-ins and printing.
    {"Txt_NotExported", "The list could not be exported:"},
    {"Txt_RulesNotSaved", "The search rules could not be saved:"},
    {"Txt_FolderNotKept", "This folder name cannot be kept in the list:"},
    {"Txt_SmartSearchAbout",
     "Finds a name from any part of it: wildcards are added around the typed text"},
    {"Txt_PrinterSetup", "Printer Setup"},
    {"Txt_ListEmpty", "The list is empty"},
    {"Txt_PrintTitle", "Print"},
    {"Txt_PrintAgain",
     "Print again and choose another printer, or \"Print to File (PDF)\" in a folder you can "
     "write to."},
    {"Txt_GuideNotOpened",
     "No program could open the user guide. Open this file with a web "
     "browser:"},
    {"Txt_PrintSettingsTitle", "Print Settings / Preview"},
    {"Txt_LayoutTitle", "Layout"},
    {"Txt_CopyListTitle", "Copy List to Clipboard"},
    {"Txt_ExportTextTitle", "Export List to Plain Text File"},
    {"Txt_ExportExcelTitle", "Export List to MS Excel File"},
    {"Txt_ExportHtmlTitle", "Export List to HTML File"},
    // Hot keys.
    {"Txt_HotKeyTaken",
     "Another program uses this combination, or the key does not exist on this keyboard"},
    {"Txt_NoGlobalHotKeys", "This desktop session does not let programs register global hot keys"},
    // The offer of a crash report from an earlier run, made before the main
    // window: the language's lines for these are read from its file directly.
    {"Txt_CrashTitle", "Error occurred. We are sorry..."},
    {"Txt_CrashProblem",
     "The application has encountered a problem. We are sorry for the inconvenience."},
    {"Txt_CrashTellUs", "Please tell us about this problem."},
    {"Txt_CrashReportMade",
     "We have created an error report that you can send to us. We will treat this report as "
     "confidential and anonymous."},
    {"Txt_SendReport", "&Send Error Report"},
    {"Txt_DontSend", "&Don't Send"},
    // The note after the search summary on locations that were not searched.
    {"Txt_CouldNotSearch", "Could not search"},
    {"Txt_NotFound", "not found"},
    {"Txt_AccessDenied", "access denied"},
    {"Txt_NotAFolder", "not a folder"},
    // The summary's count of documents whose text could not be read.
    {"Txt_DocumentsNotRead", "document(s) could not be read"},
    // Refusals and reports of rules files, deletes, language files and typed
    // dates.
    {"Txt_NotRulesFile", "This is not a search rules file:"},
    {"Txt_DeletePermanently", "Delete permanently:"},
    {"Txt_DeletedForGood",
     "They will be deleted permanently, not moved to the Trash. This cannot be undone."},
    {"Txt_ItemsNotDeleted", "Items not deleted:"},
    {"Txt_Delete", "Delete"},
    {"Txt_LanguageNotUsed", "The language file could not be used:"},
    {"Txt_NotADate", "This is not a date:"},
    // Regular expressions in the file-name and phrase boxes.
    {"Txt_BadNamePattern", "The file-name pattern does not compile:"},
    {"Txt_BadContentPattern", "The content pattern does not compile:"},
    {"Txt_WildcardInPattern", "In a regular expression, ? is part of the pattern"},
    {"Txt_SmartNotForPattern", "Smart Search does not apply to a regular expression"},
    {"Txt_SettingsSetAside",
     "The settings file could not be read in full and was written anew. Its old contents were "
     "kept in:"},
    // The filter box over the found-files list and its count.
    {"Txt_ListFilter", "Filter the list: text, *.mask, size>10k, ext:pdf"},
    {"Txt_ListFilterHint",
     "Shows only the rows that hold every word: a piece of the name or location, a mask like "
     "*.txt, size>10k or size<1M, ext:pdf"},
    {"Txt_FilterWordsLeftOut", "These words are not understood and are left out:"},
    {"Txt_RowsShown", "%1 of %2 shown"},
    // The record of a rules file's last run, for "Compare with last run".
    {"Txt_RunNotARecord", "It is not a run record."},
    {"Txt_RunChecksum", "Its checksum does not match: the record is damaged."},
    {"Txt_RunOtherRules", "The record belongs to another rules file."},
    {"Txt_RunDamaged", "The record is damaged."},
    {"Txt_RunUnreadable", "The record of the last run could not be read and is replaced:"},
    {"Txt_RunUnusable", "The record of the last run could not be used and is replaced:"},
    {"Txt_RunTooLarge", "This result is too large to keep for the next comparison."},
    {"Txt_RunNotKept", "This run could not be kept for the next comparison:"},
    // The window's "Compare with Last Run" command and its report.
    {"Txt_CompareLastRunHint",
     "Search with the current rules file again and mark what is new or changed since its last run"},
    {"Txt_SaveRulesFirst", "Open or save a search rules file first"},
    {"Txt_WaitForSearch", "Wait until the search has finished"},
    {"Txt_ComparedWithLastRun", "Compared with the last run"},
    {"Txt_RunCounts", "%1 new, %2 changed, %3 gone"},
    {"Txt_FirstRun",
     "No earlier run of this rules file was recorded. This run is kept for the next comparison."},
    {"Txt_GoneSinceLastRun", "Gone since the last run:"},
    {"Txt_AndMore", "and %1 more"},
    {"Txt_NewSinceLastRun", "New since the last run"},
    {"Txt_ChangedSinceLastRun", "Size or last change differ from the last run"},
    // The first start's question about the desktop, and a desktop with no tray.
    {"Txt_NoTrayCloses", "This desktop shows no system tray: closing the window ends the program"},
    {"Txt_DesktopQuestion", "Trawlix on your desktop"},
    {"Txt_DesktopQuestionIntro",
     "Trawlix can become part of your desktop. Both are off unless you tick them; "
     "you can change either later on the Setup page."},
    {"Txt_AskAutoStart", "Start with the desktop session"},
    {"Txt_AskAutoStartHint",
     "Off (the default): Trawlix runs only when you start it. On: an autostart entry "
     "in your home folder starts it in the tray when you log in, so its hot keys "
     "work."},
    {"Txt_AskFolderActions", "Add \"Search... (with Trawlix)\" to folder menus"},
    {"Txt_AskFolderActionsHint",
     "Off (the default): the file managers stay as they are. On: Dolphin, Nautilus, "
     "Nemo and Thunar get an action in each folder's menu; opening a folder still "
     "goes to your usual file manager."},
};

}  // namespace

std::span<const NamedText> NamedTexts() {
  return kNamedTexts;
}

const NamedText* FindNamedText(const QString& english) {
  for (const NamedText& text : kNamedTexts) {
    if (english == QLatin1String(text.English)) return &text;
  }
  return nullptr;
}

}  // namespace trawlix
