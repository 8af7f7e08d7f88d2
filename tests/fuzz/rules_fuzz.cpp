// Rules files from anywhere: whatever the bytes, reading never crashes, and
// what was read writes back and reads again as the same record, with the three
// rules sections last and the file's other sections kept.
#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/config/IniFile.h"
#include "core/config/RulesFile.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A fixed clock keeps the defaults of both reads the same.
constexpr trawlix::TDateTime kNow = 45000.625;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace trawlix;
  // Writes are synced to disk; a memory file system keeps the runs fast.
  static const auto dir =
      QFile::exists(QStringLiteral("/dev/shm"))
          ? std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/rules_fuzz-XXXXXX"))
          : std::make_unique<QTemporaryDir>();
  const QString input = dir->filePath(QStringLiteral("input.rules"));
  const QString copy = dir->filePath(QStringLiteral("copy.rules"));
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  if (!WriteBytes(input, bytes)) return 0;
  QFile::remove(copy);

  TRulesStruct first;
  ReadRules(input, first, kNow);
  Check(WriteRules(copy, first));
  TRulesStruct second;
  second.FileName = QStringLiteral("not read");
  Check(ReadRules(copy, second, kNow));
  Check(second == first);

  // Written over the input itself: the other sections stay, the rules come last.
  const QStringList before = IniFile(input).ReadSections();
  Check(WriteRules(input, first));
  const QStringList after = IniFile(input).ReadSections();
  QStringList others;
  for (const QString& name : before) {
    bool isRules = false;
    for (const char* rules : {"Mode", "Standard", "Advanced"}) {
      isRules = isRules || name.compare(QLatin1String(rules), Qt::CaseInsensitive) == 0;
    }
    if (!isRules) others.append(name);
  }
  Check(after == others + QStringList{QStringLiteral("Mode"), QStringLiteral("Standard"),
                                      QStringLiteral("Advanced")});
  TRulesStruct third;
  Check(ReadRules(input, third, kNow));
  Check(third == first);
  return 0;
}
