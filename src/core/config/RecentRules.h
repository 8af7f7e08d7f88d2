// The recent-rules list: full paths of rules files, most recent first, kept in
// the [Recent documents] section of Options.ini in the Config folder. The
// window's menu pane only shows what these functions hand it.
#pragma once

#include <QString>
#include <QStringList>

namespace trawlix {

inline constexpr char kRecentRulesFileName[] = "Options.ini";
inline constexpr char kRecentRulesSection[] = "Recent documents";

// Replaces `items` with the entries of the section in file order (key names
// play no part) whose files exist, when the section exists; without the
// section `items` stays as it was. An empty list then receives
// `newSearchFile` when that file exists. A missing or damaged file is no error.
void LoadRecentRules(const QString& optionsIniPath, const QString& newSearchFile,
                     QStringList& items);

// Rewrites the section as MRU0, MRU1, ... = the items in order, keeping the
// other sections of the file. Returns false when the file could not be written.
bool SaveRecentRules(const QString& optionsIniPath, const QStringList& items);

// The list change when `path` becomes the current rules file: when the file
// exists, the path (compared with letter case) moves to the top, leaving no
// other copy of it; otherwise the list stays as it is.
void UpdateRecentRules(QStringList& items, const QString& path, bool fileExists);

// UpdateRecentRules with the file's existence looked up, then SaveRecentRules.
// Returns what SaveRecentRules returned.
bool SetCurrentRules(QStringList& items, const QString& path, const QString& optionsIniPath);

// The document name shown beside the title: the file name without folder and
// without its last extension ("/r/My search.rules" gives "My search").
QString RulesDocumentName(const QString& path);

// True for an existing file (not a folder).
bool RulesFileExists(const QString& path);

}  // namespace trawlix
