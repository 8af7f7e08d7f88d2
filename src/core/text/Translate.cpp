// The translated message table, Translate, and the missing-translation log.
#include "core/text/Translate.h"

#include <QDir>
#include <QFile>

#include "core/text/LanguageFile.h"
#include "core/text/NamedTexts.h"

namespace trawlix {

// Answers a text by comparing it with the English messages in number order, then with the named
// texts, and logs it only when both miss while messages are loaded. StoreMessages and
// StoreNamedTexts fill the two tables from the same pass of a language file. One mutex guards both
// tables and the log folder. It is not recursive, so code already holding it must use the methods
// ending in Locked, which take no lock themselves.
QString TranslationTable::Translate(const QString& text) {
  std::lock_guard lock(mutex_);
  const bool languageLoaded = !translated_[1].isEmpty();
  if (languageLoaded) {
    for (int number = 1; number <= kMessageCount; ++number) {
      // An untranslated number does not end the search: a later number with the same English text
      // may still supply the answer.
      if (translated_[number].isEmpty()) continue;
      // Reserved numbers have no English text; without this check an empty
      // text would come back as whatever a language file put into them.
      if (IsReservedMessage(number)) continue;
      if (DefaultMessage(number) == text) return translated_[number];
    }
  }
  // Named texts follow their holders' property lines, which a file may set
  // without defining any message.
  if (const auto named = named_.constFind(text); named != named_.cend())
    return named->isEmpty() ? text : *named;
  if (FindNamedText(text)) return text;
  if (languageLoaded) AppendToLogLocked(text);
  return text;
}

void TranslationTable::SetNamedText(const QString& english, const QString& shown) {
  if (!FindNamedText(english)) return;
  std::lock_guard lock(mutex_);
  named_.insert(english, shown);
}

// Takes no lock here because SetNamedText locks for each entry; holding the mutex around the loop
// would deadlock.
void TranslationTable::StoreNamedTexts(const LanguageFile& file) {
  for (const LanguageEntry& entry : file.MainWindowPass()) {
    if (entry.kind != LanguageEntry::Kind::Property) continue;
    const PropertyEntry& line = entry.property;
    if (line.window.compare(QLatin1String("MainForm"), Qt::CaseInsensitive) != 0 ||
        line.componentPath.size() != 1 ||
        line.property.compare(QLatin1String("caption"), Qt::CaseInsensitive) != 0)
      continue;
    for (const NamedText& named : NamedTexts()) {
      if (line.componentPath.front().compare(QLatin1String(named.Name), Qt::CaseInsensitive) == 0)
        SetNamedText(QString::fromLatin1(named.English), line.value);
    }
  }
}

// Storing an empty text makes the entry untranslated again; doing so for entry 1 turns message
// lookup off for the whole table.
void TranslationTable::SetEntry(int number, const QString& text) {
  if (number < 1 || number > kMessageCount) return;
  std::lock_guard lock(mutex_);
  translated_[number] = text;
}

QString TranslationTable::Entry(int number) const {
  if (number < 1 || number > kMessageCount) return {};
  std::lock_guard lock(mutex_);
  return translated_[number];
}

bool TranslationTable::IsLanguageLoaded() const {
  std::lock_guard lock(mutex_);
  return !translated_[1].isEmpty();
}

void TranslationTable::StoreMessages(const LanguageFile& file) {
  // Held for the whole file, so another thread's Translate sees the messages from before or after
  // the load, not a mixture.
  std::lock_guard lock(mutex_);
  for (const LanguageEntry& entry : file.MainWindowPass()) {
    if (entry.kind != LanguageEntry::Kind::Message) continue;
    switch (entry.message.status) {
      case MessageEntry::Status::Stored:
        // The number is used as an index directly, so Stored must imply 1..kMessageCount.
        translated_[entry.message.number] = entry.message.text;
        break;
      case MessageEntry::Status::Extra:
        AppendToLogLocked(
            QStringLiteral("Extra string definition: [%1]").arg(entry.message.number));
        break;
      case MessageEntry::Status::Unreadable:
        break;
    }
  }
}

void TranslationTable::SetLogFolder(const QString& folder) {
  std::lock_guard lock(mutex_);
  logFolder_ = folder;
}

QString TranslationTable::LogFilePath() const {
  std::lock_guard lock(mutex_);
  return LogFilePathLocked();
}

void TranslationTable::AppendToLog(const QString& line) {
  std::lock_guard lock(mutex_);
  AppendToLogLocked(line);
}

QString TranslationTable::LogFilePathLocked() const {
  if (logFolder_.isEmpty()) return {};
  return QDir(logFolder_).filePath(QString::fromLatin1(kMissingTranslationsLogName));
}

void TranslationTable::AppendToLogLocked(const QString& line) {
  const QString path = LogFilePathLocked();
  // Leaving before mkpath keeps an unset folder from reaching the file system.
  if (path.isEmpty()) return;
  // The log goes to the Config folder, which exists only once written to.
  QDir().mkpath(logFolder_);
  QFile log(path);
  // Without the Text flag Qt writes the CR LF below unchanged on each platform.
  if (!log.open(QIODevice::WriteOnly | QIODevice::Append)) return;
  log.write((line + QStringLiteral("\r\n")).toUtf8());
}

TranslationTable& CurrentTranslations() {
  // Built on the first call, and C++ makes that initialisation thread-safe.
  static TranslationTable table;
  return table;
}

QString Translate(const QString& text) {
  return CurrentTranslations().Translate(text);
}

}  // namespace trawlix
