// Translate: English message text in, the current language's text out. Owns
// the translated message table that language files fill and the log of texts
// that had to be shown untranslated.
#pragma once

#include <QHash>
#include <QString>
#include <array>
#include <mutex>

#include "core/text/MessageTable.h"

namespace trawlix {

class LanguageFile;

// Written into the Config folder, one line per untranslated text or per
// message number a language file defines beyond the table.
inline constexpr char kMissingTranslationsLogName[] = "Missing Translations.log";

class TranslationTable {
 public:
  // The current language's version of `text`, one of the English message
  // texts. While entry 1 is empty (no language with messages) the text comes
  // back unchanged; otherwise a text without a translation is returned as it
  // is and appended to the log. A named text (NamedTexts.h) is answered with
  // what SetNamedText last gave it, and never logged: the language files
  // reach it through its holder's property line.
  QString Translate(const QString& text);

  // What the named text with that English text shows now; empty keeps the
  // English text. Other texts are ignored.
  void SetNamedText(const QString& english, const QString& shown);
  // The file's main-window lines for named texts' holders, for texts shown
  // before the main window exists to hold them.
  void StoreNamedTexts(const LanguageFile& file);

  // Entries are only ever overwritten one by one; numbers outside
  // 1..kMessageCount are ignored.
  void SetEntry(int number, const QString& text);
  QString Entry(int number) const;
  // Entry 1 marks that a language with messages is loaded.
  bool IsLanguageLoaded() const;

  // Stores the file's message entries in file order (a later line with the same
  // number wins) and notes every number beyond the table in the log.
  void StoreMessages(const LanguageFile& file);

  // The folder the log is written to (the Config folder). Until it is set,
  // nothing is logged.
  void SetLogFolder(const QString& folder);
  QString LogFilePath() const;

  // Appends one line (CR LF, UTF-8). Failures are ignored: the log is a help
  // for translators and must never stop the program.
  void AppendToLog(const QString& line);

 private:
  QString LogFilePathLocked() const;
  void AppendToLogLocked(const QString& line);

  mutable std::mutex mutex_;
  std::array<QString, kMessageCount + 1> translated_;  // index 0 unused
  QHash<QString, QString> named_;                      // English -> shown
  QString logFolder_;
};

// The process's table, which the language chooser fills.
TranslationTable& CurrentTranslations();

// CurrentTranslations().Translate(text).
QString Translate(const QString& text);

}  // namespace trawlix
