// Run records: comparing two runs of a rules file, and the compact record
// kept of the last one. The record is read as untrusted bytes: every length
// is checked against what is left, and a checksum over the whole record
// catches a torn or edited file.
#include "core/search/RunRecord.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>

#include "core/text/RawBytes.h"
#include "core/text/Translate.h"
#include "platform/AtomicFile.h"

namespace trawlix {

namespace {

// Compares the result of a rules file's run with the previous one and keeps it for the next
// comparison. CompareWithLastRun leads: it reads the old record through DecodeRun, marks the
// current rows with CompareRuns, and only then replaces the record with what EncodeRun makes of
// them. EncodeRun and DecodeRun must agree field by field, since the fields carry no tags to skip
// by. Trouble with the record ends as a note in the result, and the comparison is still returned.
constexpr std::string_view kMagic = "TRAWLIX-RUN\x01\n";
constexpr std::size_t kChecksumBytes = 8;

std::uint64_t Checksum(std::string_view bytes) {
  // FNV-1a: enough to notice damage, which is all it is asked for.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : bytes) {
    // Without the cast a negative char would be sign-extended and flip the upper 56 bits too, so
    // the sum would depend on whether char is signed.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

// Writes seven bits per byte, lowest first, with the top bit set on every byte but the last: 300
// becomes 0xAC 0x02. Values below 128, zero included, take one byte.
void PutNumber(std::string& out, std::uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>((value & 0x7F) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

// Lowest byte first on any machine. The fixed width lets DecodeRun cut the checksum off the end
// before it has read anything else.
void PutFixed(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Reads a record front to back; any read past the end or any number too
// large fails the whole reader.
class RecordReader {
 public:
  explicit RecordReader(std::string_view bytes) : bytes_(bytes) {}

  // Undoes PutNumber. The tenth byte, at shift 63, is the last one taken; if its top bit still
  // announces another, the number is refused.
  bool Number(std::uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (at_ >= bytes_.size()) return false;
      const auto byte = static_cast<unsigned char>(bytes_[at_++]);
      value |= std::uint64_t{byte & 0x7Fu} << shift;
      if ((byte & 0x80) == 0) return true;
    }
    return false;
  }
  bool Fixed(std::uint64_t& value, int count) {
    if (bytes_.size() - at_ < static_cast<std::size_t>(count)) return false;
    value = 0;
    for (int i = 0; i < count; ++i)
      value |= std::uint64_t{static_cast<unsigned char>(bytes_[at_++])} << (8 * i);
    return true;
  }
  bool Bytes(std::string_view& text, std::uint64_t count) {
    // Compared with what is left, because at_ + count could wrap round for a huge count from the
    // record. The subtraction cannot, as at_ never passes the end.
    if (count > bytes_.size() - at_) return false;
    text = bytes_.substr(at_, count);
    at_ += count;
    return true;
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  // Not a copy: the record's bytes must outlive the reader and the views that Bytes hands out.
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// The one name of a rules file, however it was given.
QString AbsoluteRulesPath(const QString& rulesPath) {
  // In the folder /w, both "a.rules" and "b/../a.rules" become "/w/a.rules". Symbolic links are
  // not resolved, so a link and its target count as two rules files.
  return QDir::cleanPath(QFileInfo(rulesPath).absoluteFilePath());
}

}  // namespace

std::vector<RunEntry> RunEntriesOf(const FoundFileListStore& rows) {
  std::vector<RunEntry> entries;
  entries.reserve(rows.size());
  for (const FoundFileRow& row : rows)
    entries.push_back({RowRawFullPath(row), row.Size, row.Time, row.IsFolder});
  return entries;
}

RunComparison CompareRuns(const std::vector<RunEntry>& previous,
                          const std::vector<RunEntry>& current) {
  RunComparison comparison;
  // The keys and pointers refer into `previous`, which must stay unchanged while the map is used.
  // If a path occurs twice there, emplace keeps the first entry.
  std::unordered_map<std::string_view, const RunEntry*> before;
  before.reserve(previous.size());
  for (const RunEntry& entry : previous)
    before.emplace(entry.Path, &entry);
  // Serves as a set of the paths both runs have; the bool is never read.
  std::unordered_map<std::string_view, bool> seen;
  seen.reserve(current.size());
  comparison.Marks.reserve(current.size());
  for (const RunEntry& entry : current) {
    const auto found = before.find(entry.Path);
    RunMark mark = RunMark::New;
    if (found != before.end()) {
      seen.emplace(entry.Path, true);
      const RunEntry& old = *found->second;
      mark = (old.Size != entry.Size || old.Time != entry.Time || old.IsFolder != entry.IsFolder)
                 ? RunMark::Changed
                 : RunMark::Same;
    }
    comparison.NewCount += mark == RunMark::New;
    comparison.ChangedCount += mark == RunMark::Changed;
    // One mark per current entry in the same order, so a caller can match marks to rows by index.
    comparison.Marks.push_back(mark);
  }
  // What the current run did not meet again is gone: with a and b before and b and c now, c is New
  // and a lands in Gone.
  for (const RunEntry& entry : previous)
    if (!seen.contains(entry.Path)) comparison.Gone.push_back(entry);
  std::sort(comparison.Gone.begin(), comparison.Gone.end(),
            [](const RunEntry& a, const RunEntry& b) { return a.Path < b.Path; });
  // unique drops only neighbours, so it relies on the sort above.
  comparison.Gone.erase(
      std::unique(comparison.Gone.begin(), comparison.Gone.end(),
                  [](const RunEntry& a, const RunEntry& b) { return a.Path == b.Path; }),
      comparison.Gone.end());
  return comparison;
}

std::string EncodeRun(const std::string& rulesPath, std::vector<RunEntry> entries) {
  // Sorts its own copy, so the caller's rows keep the order their marks refer to. DecodeRun
  // refuses paths that are not strictly ascending, which makes both this sort and the removal of
  // duplicates part of the format.
  std::sort(entries.begin(), entries.end(),
            [](const RunEntry& a, const RunEntry& b) { return a.Path < b.Path; });
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [](const RunEntry& a, const RunEntry& b) { return a.Path == b.Path; }),
                entries.end());
  std::string out(kMagic);
  PutNumber(out, rulesPath.size());
  out += rulesPath;
  PutNumber(out, entries.size());
  std::string_view last;
  for (const RunEntry& entry : entries) {
    // Only the part of a path that differs from the one before is stored: after "/a/bc", the path
    // "/a/bd" is written as 4 shared bytes, 1 further byte and "d".
    std::size_t shared = 0;
    const std::size_t most = std::min(last.size(), entry.Path.size());
    while (shared < most && last[shared] == entry.Path[shared])
      ++shared;
    PutNumber(out, shared);
    PutNumber(out, entry.Path.size() - shared);
    out.append(entry.Path, shared, std::string::npos);
    // A negative size is stored as 0; cast as it is, it would exceed INT64_MAX and DecodeRun would
    // refuse the whole record.
    PutNumber(out, static_cast<std::uint64_t>(std::max<std::int64_t>(entry.Size, 0)));
    PutFixed(out, static_cast<std::uint32_t>(entry.Time), 4);
    out.push_back(entry.IsFolder ? '\1' : '\0');
    // A view into `entries`, valid because the vector no longer changes in this loop.
    last = entry.Path;
  }
  // The sum is computed before PutFixed appends it, so it covers everything from the magic to the
  // last entry.
  PutFixed(out, Checksum(out), kChecksumBytes);
  return out;
}

bool DecodeRun(std::string_view bytes, const std::string& rulesPath, std::vector<RunEntry>& entries,
               QString& problem) {
  // On failure `entries` is left empty and `problem` says why; on success `problem` is not
  // touched.
  entries.clear();
  const auto fail = [&](const QString& why) {
    entries.clear();
    problem = why;
    return false;
  };
  // The length test comes first because the subtraction below would wrap for a shorter input.
  if (bytes.size() < kMagic.size() + kChecksumBytes || bytes.substr(0, kMagic.size()) != kMagic)
    return fail(Translate(QStringLiteral("It is not a run record.")));
  const std::string_view body = bytes.substr(0, bytes.size() - kChecksumBytes);
  RecordReader tail(bytes.substr(body.size()));
  std::uint64_t stored = 0;
  if (!tail.Fixed(stored, kChecksumBytes) || stored != Checksum(body))
    return fail(Translate(QStringLiteral("Its checksum does not match: the record is damaged.")));

  RecordReader reader(body.substr(kMagic.size()));
  std::uint64_t length = 0;
  std::string_view path;
  if (!reader.Number(length) || !reader.Bytes(path, length))
    return fail(Translate(QStringLiteral("The record is damaged.")));
  // The file name holds only part of a hash, so the full path inside the record settles whether it
  // belongs to these rules. It also catches a record copied under another name.
  if (path != rulesPath)
    return fail(Translate(QStringLiteral("The record belongs to another rules file.")));
  std::uint64_t count = 0;
  if (!reader.Number(count) || count > kMaxRunEntries)
    return fail(Translate(QStringLiteral("The record is damaged.")));
  // The count is only a claim until the entries are read. An entry takes at least eight bytes, so
  // the body's size is a sufficient bound and a short record cannot demand a huge allocation.
  entries.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, body.size())));
  std::string last;
  for (std::uint64_t i = 0; i < count; ++i) {
    std::uint64_t shared = 0, rest = 0, size = 0, time = 0;
    std::string_view suffix, flag;
    // The fields are read in the order EncodeRun writes them, and the chain stops at the first
    // failure, so flag[0] is looked at only once that byte exists. For the first entry `last` is
    // empty, which allows no shared bytes.
    if (!reader.Number(shared) || shared > last.size() || !reader.Number(rest) ||
        !reader.Bytes(suffix, rest) || !reader.Number(size) || !reader.Fixed(time, 4) ||
        !reader.Bytes(flag, 1) || size > std::uint64_t{INT64_MAX} || flag[0] > '\1')
      return fail(Translate(QStringLiteral("The record is damaged.")));
    RunEntry entry;
    // Rebuilds the full path: 4 bytes of "/a/bc" plus the suffix "d" give "/a/bd". `last` may be
    // replaced only after this.
    entry.Path.assign(last, 0, shared);
    entry.Path += suffix;
    // Paths are kept sorted and unique; anything else was not written here.
    if (i > 0 && entry.Path <= last)
      return fail(Translate(QStringLiteral("The record is damaged.")));
    entry.Size = static_cast<std::int64_t>(size);
    // Goes back through 32 bits so that a time before 1970 keeps its sign: 0xFFFFFFFF becomes -1.
    entry.Time = static_cast<std::int32_t>(static_cast<std::uint32_t>(time));
    entry.IsFolder = flag[0] == '\1';
    last = entry.Path;
    entries.push_back(std::move(entry));
  }
  // Bytes left over after the announced number of entries also make the record invalid.
  if (!reader.AtEnd()) return fail(Translate(QStringLiteral("The record is damaged.")));
  return true;
}

QString RunRecordFolder() {
  QString state = qEnvironmentVariable("XDG_STATE_HOME");
  // Relative values are to be ignored, as for the other XDG folders.
  if (state.isEmpty() || !QDir::isAbsolutePath(state))
    state = QDir::homePath() + QStringLiteral("/.local/state");
  // Only names the folder; CompareWithLastRun creates it when it writes a record.
  return QDir::cleanPath(state + QStringLiteral("/trawlix/runs"));
}

QString RunRecordPath(const QString& folder, const QString& rulesPath) {
  const std::string absoluteBytes = RawBytesOfText(AbsoluteRulesPath(rulesPath));
  const QByteArray absolute(absoluteBytes.data(), static_cast<qsizetype>(absoluteBytes.size()));
  const QByteArray hash = QCryptographicHash::hash(absolute, QCryptographicHash::Sha256).toHex();
  // Half of the SHA-256 digits, 32 of 64, give a name of fixed length without slashes, however
  // long the rules path is.
  return folder + QLatin1Char('/') + QString::fromLatin1(hash.left(32)) + QStringLiteral(".run");
}

RunChanges CompareWithLastRun(const QString& folder, const QString& rulesPath,
                              const std::vector<RunEntry>& current) {
  RunChanges changes;
  const std::string absoluteRules = RawBytesOfText(AbsoluteRulesPath(rulesPath));
  const QString recordPath = RunRecordPath(folder, rulesPath);
  const std::string record = RawBytesOfText(recordPath);

  std::vector<RunEntry> previous;
  int error = 0;
  const std::optional<std::string> bytes =
      platform::ReadWholeFile(record, kMaxRunFileBytes, &error);
  if (bytes) {
    QString problem;
    if (DecodeRun(*bytes, absoluteRules, previous, problem)) {
      changes.HadPrevious = true;
    } else {
      changes.Notes << Translate(QStringLiteral(
                           "The record of the last run could not be used and is replaced:")) +
                           QLatin1Char(' ') + recordPath + QLatin1Char(' ') + problem;
    }
  } else if (error != ENOENT && error != ENOTDIR) {  // no record yet
    changes.Notes << Translate(QStringLiteral(
                         "The record of the last run could not be read and is replaced:")) +
                         QLatin1Char(' ') + recordPath + QStringLiteral(" (") +
                         QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char(')');
  }

  if (changes.HadPrevious) {
    changes.Comparison = CompareRuns(previous, current);
  } else {
    // Without a usable record the rows count as Same, not New, so a first run does not report
    // everything as news. HadPrevious stays unset to tell this apart from a run without changes.
    changes.Comparison.Marks.assign(current.size(), RunMark::Same);
  }

  if (current.size() > kMaxRunEntries) {
    // Too large to keep: an old record must not stand in for this run.
    ::unlink(record.c_str());
    changes.Notes << Translate(
        QStringLiteral("This result is too large to keep for the next comparison."));
    return changes;
  }
  // Replaces the record only after the comparison has used the old one. The absolute path goes in
  // because DecodeRun is given that same form next time.
  const std::string encoded = EncodeRun(absoluteRules, current);
  int writeError = 0;
  // A run within the entry limit can still be too large in bytes when its paths are long. The old
  // record goes here too, or the next run would be compared with an outdated one.
  if (encoded.size() > kMaxRunFileBytes) {
    ::unlink(record.c_str());
    changes.Notes << Translate(
        QStringLiteral("This result is too large to keep for the next comparison."));
  } else if (!platform::CreateParentFolders(record, 0700) ||
             !platform::WriteFileAtomically(record, encoded, 0600, &writeError)) {
    changes.Notes << Translate(
                         QStringLiteral("This run could not be kept for the next comparison:")) +
                         QLatin1Char(' ') + recordPath + QStringLiteral(" (") +
                         QString::fromLocal8Bit(std::strerror(writeError ? writeError : errno)) +
                         QLatin1Char(')');
  }
  return changes;
}

}  // namespace trawlix
