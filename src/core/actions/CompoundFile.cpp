// Compound file layout: header, the stream's sectors, the FAT sectors, the
// DIFAT sectors (only past 109 FAT sectors) and one directory sector.
#include "core/actions/CompoundFile.h"

#include <algorithm>
#include <string>

#include "core/actions/LittleEndianBytes.h"

namespace trawlix {
namespace {

using little_endian::Put16;
using little_endian::Put32;

// Writes a compound file with a single stream in one forward pass. Begin derives every sector
// count from the announced size and writes the header, WriteStream passes the bytes through, and
// Finish pads them and appends the tables and the directory. They must be called in that order,
// because the header already records where the later sectors will lie. Sector numbers start at 0
// just after the header: stream, FAT, DIFAT, directory. WriteHeader, WriteFat and WriteDifat each
// work out these positions from the same three counts, so a change of layout must be made in all
// of them.
constexpr std::uint32_t kSectorSize = 512;
constexpr std::uint32_t kEntriesPerFatSector = kSectorSize / 4;
constexpr std::uint32_t kHeaderDifatEntries = 109;
// The last of the 128 entries links to the next DIFAT sector, which leaves 127 for FAT sector
// numbers.
constexpr std::uint32_t kFatEntriesPerDifatSector = kEntriesPerFatSector - 1;

constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
// Same value as kFreeSector but used in directory entries, where it means no sibling or child.
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

// For example, 4097 bytes in sectors of 512 give 9. The result must fit 32 bits, which the size
// limit checked in Begin ensures for the stream.
std::uint32_t DivideRoundingUp(std::uint64_t value, std::uint64_t divisor) {
  return std::uint32_t((value + divisor - 1) / divisor);
}

// One 128-byte directory entry.
std::string DirectoryEntry(const QString& name, std::uint8_t type, std::uint32_t child,
                           std::uint32_t startSector, std::uint64_t size) {
  std::string entry;
  entry.reserve(128);
  // 31 units take 62 bytes, which leaves room for the two-byte terminating zero in the 64-byte
  // name field.
  const QString shortName = name.left(31);
  for (QChar c : shortName)
    Put16(entry, c.unicode());
  entry.resize(64, '\0');
  // The name length counts its terminating zero, in bytes; 0 for unused entries.
  Put16(entry, type == 0 ? 0 : std::uint16_t((shortName.size() + 1) * 2));
  entry += char(type);
  entry += char(type == 0 ? 0 : 1);  // black: a single-entry tree is trivially balanced
  Put32(entry, kNoStream);           // left sibling
  Put32(entry, kNoStream);           // right sibling
  Put32(entry, child);
  entry.append(16 + 4 + 8 + 8, '\0');  // class id, state bits, creation and change times
  Put32(entry, startSector);
  Put32(entry, std::uint32_t(size));
  Put32(entry, std::uint32_t(size >> 32));
  return entry;
}

}  // namespace

// The file is held by reference and must outlive the writer.
CompoundFileWriter::CompoundFileWriter(ExportFile& file, const QString& streamName,
                                       std::uint64_t streamSize)
    : file_(file),
      streamName_(streamName),
      streamSize_(streamSize),
      declaredSize_(std::max(streamSize, kMiniStreamCutoff)) {}

bool CompoundFileWriter::Begin(QString* error) {
  if (declaredSize_ > kMaximumStreamSize) {
    if (error) *error = QStringLiteral("The export is too large for one .xls file.");
    return false;
  }
  streamSectors_ = DivideRoundingUp(declaredSize_, kSectorSize);
  // The FAT must also cover its own sectors, the DIFAT sectors and the
  // directory; grow the counts until they cover themselves.
  std::uint32_t fat = 0;
  std::uint32_t difat = 0;
  // A 4096-byte stream has 8 sectors: the first round finds 9 sectors in total and asks for 1 FAT
  // sector, the second finds 10, still asks for 1, and the loop ends. Needs only grow with the
  // counts, so the search settles. A 110th FAT sector brings in the first DIFAT sector, which
  // itself adds to the total.
  for (;;) {
    const std::uint64_t total = std::uint64_t(streamSectors_) + fat + difat + 1;
    const std::uint32_t neededFat = DivideRoundingUp(total, kEntriesPerFatSector);
    const std::uint32_t neededDifat =
        neededFat > kHeaderDifatEntries
            ? DivideRoundingUp(neededFat - kHeaderDifatEntries, kFatEntriesPerDifatSector)
            : 0;
    if (neededFat == fat && neededDifat == difat) break;
    fat = neededFat;
    difat = neededDifat;
  }
  fatSectors_ = fat;
  difatSectors_ = difat;
  WriteHeader();
  return true;
}

void CompoundFileWriter::WriteHeader() {
  std::string header;
  header.reserve(kSectorSize);
  header += std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  header.append(16, '\0');  // class id
  Put16(header, 0x003E);    // minor version
  Put16(header, 0x0003);    // major version 3: 512-byte sectors
  Put16(header, 0xFFFE);    // little-endian
  Put16(header, 9);         // sector size 2^9
  Put16(header, 6);         // mini sector size 2^6
  header.append(6, '\0');
  Put32(header, 0);  // directory sectors: always 0 in version 3
  Put32(header, fatSectors_);
  const std::uint32_t firstFat = streamSectors_;
  const std::uint32_t firstDifat = firstFat + fatSectors_;
  const std::uint32_t directory = firstDifat + difatSectors_;
  Put32(header, directory);
  Put32(header, 0);  // transaction signature
  Put32(header, std::uint32_t(kMiniStreamCutoff));
  Put32(header, kEndOfChain);  // no mini FAT
  Put32(header, 0);
  Put32(header, difatSectors_ > 0 ? firstDifat : kEndOfChain);
  Put32(header, difatSectors_);
  // The fields above take 76 bytes and these 109 entries 436, which fills the 512-byte sector
  // exactly. FAT sectors beyond the 109th are listed by WriteDifat.
  for (std::uint32_t i = 0; i < kHeaderDifatEntries; ++i) {
    Put32(header, i < fatSectors_ ? firstFat + i : kFreeSector);
  }
  file_.Write(header);
}

void CompoundFileWriter::WriteStream(std::string_view bytes) {
  written_ += bytes.size();
  file_.Write(bytes);
}

bool CompoundFileWriter::Finish(QString* error) {
  // The header and the sector counts rest on the announced size, so a different byte count cannot
  // be mended here. The check also keeps the padding below from going negative.
  if (written_ != streamSize_) {
    if (error) *error = QStringLiteral("Internal error: the workbook size changed while writing.");
    file_.Fail(QStringLiteral("inconsistent stream size"));
    return false;
  }
  // Fills up to the cutoff as well as to the sector end: 100 bytes get 3996 zeros, 5000 bytes get
  // 120.
  const std::uint64_t padding = std::uint64_t(streamSectors_) * kSectorSize - written_;
  file_.Write(std::string(std::size_t(padding), '\0'));
  WriteFat();
  WriteDifat();
  WriteDirectory();
  return true;
}

void CompoundFileWriter::WriteFat() {
  const std::uint32_t firstFat = streamSectors_;
  const std::uint32_t firstDifat = firstFat + fatSectors_;
  const std::uint32_t directory = firstDifat + difatSectors_;
  std::string sector;
  sector.reserve(kSectorSize);
  const std::uint64_t entries = std::uint64_t(fatSectors_) * kEntriesPerFatSector;
  // Each entry describes the sector with its own index. With 8 stream sectors, entries 0 to 6
  // point to the next one, 7 ends the chain, 8 is the FAT itself, 9 is the directory and 10 to 127
  // are free. Whole sectors of entries are produced, so nothing is left in the buffer after the
  // loop.
  for (std::uint64_t i = 0; i < entries; ++i) {
    std::uint32_t value = kFreeSector;
    if (i + 1 < streamSectors_) {
      value = std::uint32_t(i + 1);
    } else if (i + 1 == streamSectors_ || i == directory) {
      value = kEndOfChain;
    } else if (i >= firstFat && i < firstDifat) {
      value = kFatSector;
    } else if (i >= firstDifat && i < directory) {
      value = kDifatSector;
    }
    Put32(sector, value);
    if (sector.size() == kSectorSize) {
      file_.Write(sector);
      sector.clear();
    }
  }
}

void CompoundFileWriter::WriteDifat() {
  const std::uint32_t firstFat = streamSectors_;
  const std::uint32_t firstDifat = firstFat + fatSectors_;
  // Continues where the header's list stopped, and runs on across the DIFAT sectors.
  std::uint32_t nextFat = kHeaderDifatEntries;
  for (std::uint32_t k = 0; k < difatSectors_; ++k) {
    std::string sector;
    sector.reserve(kSectorSize);
    for (std::uint32_t i = 0; i < kFatEntriesPerDifatSector; ++i, ++nextFat) {
      Put32(sector, nextFat < fatSectors_ ? firstFat + nextFat : kFreeSector);
    }
    Put32(sector, k + 1 < difatSectors_ ? firstDifat + k + 1 : kEndOfChain);
    file_.Write(sector);
  }
}

void CompoundFileWriter::WriteDirectory() {
  std::string sector;
  sector.reserve(kSectorSize);
  // Child 1 is the index of the stream's entry below. The root has no start sector because there
  // is no mini stream.
  sector += DirectoryEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
  // Records the padded size, since a size under the cutoff would send readers to the missing mini
  // stream.
  sector += DirectoryEntry(streamName_, 2, kNoStream, 0, declaredSize_);
  // Two unused entries bring the four 128-byte entries to a full sector.
  sector += DirectoryEntry(QString(), 0, kNoStream, 0, 0);
  sector += DirectoryEntry(QString(), 0, kNoStream, 0, 0);
  file_.Write(sector);
}

}  // namespace trawlix
