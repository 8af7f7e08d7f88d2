// BIFF8 workbook records over the compound-file container. The same emitter
// runs twice: first counting bytes to learn the stream size, the worksheet
// positions and the string-table buckets, then writing.
#include "core/actions/XlsExport.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/actions/CompoundFile.h"
#include "core/actions/ExportFile.h"
#include "core/actions/LittleEndianBytes.h"

namespace trawlix {
namespace {

using little_endian::Put16;
using little_endian::Put32;
using little_endian::Put8;

constexpr std::uint16_t kBof = 0x0809;
constexpr std::uint16_t kEof = 0x000A;
constexpr std::uint16_t kCodePage = 0x0042;
constexpr std::uint16_t kWindow1 = 0x003D;
constexpr std::uint16_t kFont = 0x0031;
constexpr std::uint16_t kXf = 0x00E0;
constexpr std::uint16_t kStyle = 0x0293;
constexpr std::uint16_t kBoundSheet = 0x0085;
constexpr std::uint16_t kSst = 0x00FC;
constexpr std::uint16_t kContinue = 0x003C;
constexpr std::uint16_t kExtSst = 0x00FF;
constexpr std::uint16_t kDimensions = 0x0200;
constexpr std::uint16_t kLabelSst = 0x00FD;
constexpr std::uint16_t kWindow2 = 0x023E;

constexpr std::size_t kMaximumRecordData = 8224;
constexpr std::uint16_t kCellXf = 15;  // the first cell format after the 15 style formats
constexpr std::size_t kMaximumExtSstBuckets = (kMaximumRecordData - 2) / 8;

bool NeedsTwoBytes(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
}

// Characters as one byte each (all below U+0100) or as UTF-16LE.
void PutCharacters(std::string& out, const QChar* chars, qsizetype count, bool twoBytes) {
  for (qsizetype i = 0; i < count; ++i) {
    const char16_t c = chars[i].unicode();
    out += char(c & 0xFF);
    if (twoBytes) out += char(c >> 8);
  }
}

QString CellText(const QString& text) {
  if (text.size() <= kMaximumXlsCellLength) return text;
  qsizetype length = kMaximumXlsCellLength;
  if (text.at(length - 1).isHighSurrogate()) --length;  // never split a character
  return text.left(length);
}

// Counts the workbook stream's bytes, and forwards them when writing.
class BiffStream {
 public:
  explicit BiffStream(CompoundFileWriter* target) : target_(target) {}
  std::uint64_t Position() const { return position_; }
  void Record(std::uint16_t type, std::string_view data) {
    std::string header;
    Put16(header, type);
    Put16(header, std::uint16_t(data.size()));
    Put(header);
    Put(data);
  }

 private:
  void Put(std::string_view bytes) {
    position_ += bytes.size();
    if (target_) target_->WriteStream(bytes);
  }
  CompoundFileWriter* target_;
  std::uint64_t position_ = 0;
};

// Where a bucket of the string table starts, for the EXTSST record.
struct StringBucket {
  std::uint64_t streamPosition = 0;
  std::uint16_t recordOffset = 0;
};

// The shared string table, split into SST and CONTINUE records as it grows.
class StringTableWriter {
 public:
  StringTableWriter(BiffStream& stream, std::uint32_t stringCount, std::uint16_t bucketSize,
                    std::vector<StringBucket>& buckets)
      : stream_(stream), bucketSize_(bucketSize), buckets_(buckets) {
    Put32(record_, stringCount);  // references from cells
    Put32(record_, stringCount);  // strings in the table: each cell has its own
  }

  void Add(const QString& text) {
    const bool twoBytes = NeedsTwoBytes(text);
    const std::size_t charSize = twoBytes ? 2 : 1;
    // The length, the flags and the first character stay in one record.
    if (record_.size() + 3 + charSize > kMaximumRecordData) StartContinue();
    if (index_ % bucketSize_ == 0 && buckets_.size() < kMaximumExtSstBuckets) {
      buckets_.push_back(
          {stream_.Position() + 4 + record_.size(), std::uint16_t(4 + record_.size())});
    }
    ++index_;
    Put16(record_, std::uint16_t(text.size()));
    Put8(record_, twoBytes ? 1 : 0);
    const QChar* chars = text.constData();
    qsizetype left = text.size();
    while (left > 0) {
      std::size_t room = (kMaximumRecordData - record_.size()) / charSize;
      if (room == 0) {
        StartContinue();
        Put8(record_, twoBytes ? 1 : 0);  // each continuation restates the width
        room = (kMaximumRecordData - record_.size()) / charSize;
      }
      const qsizetype count = std::min<qsizetype>(left, qsizetype(room));
      PutCharacters(record_, chars, count, twoBytes);
      chars += count;
      left -= count;
    }
  }

  void Finish() { stream_.Record(type_, record_); }

 private:
  void StartContinue() {
    stream_.Record(type_, record_);
    record_.clear();
    type_ = kContinue;
  }

  BiffStream& stream_;
  std::uint16_t bucketSize_;
  std::vector<StringBucket>& buckets_;
  std::string record_;
  std::uint16_t type_ = kSst;
  std::uint32_t index_ = 0;
};

// Lays out the visible cells: which grid rows start each worksheet and how
// many strings there are.
struct WorkbookPlan {
  std::vector<std::size_t> columns;
  std::vector<std::size_t> rows;  // visible grid rows
  std::uint32_t stringCount = 0;
  std::uint16_t bucketSize = 8;
};

WorkbookPlan PlanWorkbook(const ExportGrid& grid) {
  WorkbookPlan plan;
  plan.columns = grid.VisibleColumns();
  plan.rows = grid.VisibleRows();
  std::uint64_t strings = 0;
  for (std::size_t row : plan.rows) {
    for (std::size_t column : plan.columns) {
      if (!grid.Cell(row, column).isEmpty()) ++strings;
    }
  }
  plan.stringCount = std::uint32_t(std::min<std::uint64_t>(strings, 0xFFFFFFFF));
  // Excel keeps at most 128 buckets; the bucket size is stored in 16 bits.
  const std::uint64_t size = std::clamp<std::uint64_t>((strings + 127) / 128, 8, 0xFFFF);
  plan.bucketSize = std::uint16_t(size);
  return plan;
}

class WorkbookEmitter {
 public:
  WorkbookEmitter(const ExportGrid& grid, const WorkbookPlan& plan) : grid_(grid), plan_(plan) {}

  // One run over the whole workbook stream. The first run (counting) records
  // the positions the second run (writing) puts into the records.
  void Emit(BiffStream& stream) {
    buckets_.clear();
    stringIndex_ = 0;
    const std::size_t sheets = WorksheetCount(plan_.rows.size());
    EmitGlobals(stream, sheets);
    sheetPositions_.assign(sheets, 0);
    std::size_t firstRow = 0;
    for (std::size_t sheet = 0; sheet < sheets; ++sheet) {
      sheetPositions_[sheet] = std::uint32_t(stream.Position());
      const std::size_t rowCount = std::min(kRowsPerWorksheet, plan_.rows.size() - firstRow);
      EmitWorksheet(stream, sheet, firstRow, rowCount);
      firstRow += rowCount;
    }
    previousSheetPositions_ = sheetPositions_;
    previousBuckets_ = buckets_;
  }

 private:
  static std::string Bof(std::uint16_t substream) {
    std::string data;
    Put16(data, 0x0600);  // BIFF8
    Put16(data, substream);
    Put16(data, 0x0DBB);  // build
    Put16(data, 0x07CC);  // year
    Put32(data, 0);
    Put32(data, 0x06);  // lowest BIFF version that reads this file
    return data;
  }

  void EmitGlobals(BiffStream& stream, std::size_t sheets) {
    stream.Record(kBof, Bof(0x0005));
    std::string data;
    Put16(data, 1200);  // UTF-16
    stream.Record(kCodePage, data);

    data.clear();
    for (std::uint16_t value : {0, 0, 0x4000, 0x2000, 0x0038, 0, 0, 1, 600})
      Put16(data, value);
    stream.Record(kWindow1, data);

    // Four fonts are always present (index 4 is never used); a fifth follows.
    for (int font = 0; font < 5; ++font)
      stream.Record(kFont, FontRecord());
    for (int style = 0; style < 15; ++style)
      stream.Record(kXf, XfRecord(true, style == 0));
    stream.Record(kXf, XfRecord(false, false));

    data.clear();
    Put16(data, 0x8000);  // built-in style on format 0
    Put8(data, 0);        // "Normal"
    Put8(data, 0xFF);
    stream.Record(kStyle, data);

    for (std::size_t sheet = 0; sheet < sheets; ++sheet) {
      data.clear();
      Put32(data, sheet < previousSheetPositions_.size() ? previousSheetPositions_[sheet] : 0);
      Put8(data, 0);  // visible
      Put8(data, 0);  // worksheet
      const QString name = WorksheetName(sheet);
      Put8(data, std::uint8_t(name.size()));
      Put8(data, 0);
      PutCharacters(data, name.constData(), name.size(), false);
      stream.Record(kBoundSheet, data);
    }

    StringTableWriter strings(stream, plan_.stringCount, plan_.bucketSize, buckets_);
    ForEachCell(0, plan_.rows.size(), [&](std::size_t, std::size_t, const QString& text) {
      strings.Add(CellText(text));
    });
    strings.Finish();

    data.clear();
    Put16(data, plan_.bucketSize);
    for (const StringBucket& bucket : previousBuckets_) {
      Put32(data, std::uint32_t(bucket.streamPosition));
      Put16(data, bucket.recordOffset);
      Put16(data, 0);
    }
    // The counting run has no bucket positions yet but must take the same room.
    if (previousBuckets_.empty()) data.resize(2 + 8 * buckets_.size(), '\0');
    stream.Record(kExtSst, data);
    stream.Record(kEof, {});
  }

  void EmitWorksheet(BiffStream& stream, std::size_t sheet, std::size_t firstRow,
                     std::size_t rowCount) {
    stream.Record(kBof, Bof(0x0010));
    std::string data;
    const bool empty = rowCount == 0 || plan_.columns.empty();
    Put32(data, 0);
    Put32(data, empty ? 0 : std::uint32_t(rowCount));
    Put16(data, 0);
    Put16(data, empty ? 0 : std::uint16_t(plan_.columns.size()));
    Put16(data, 0);
    stream.Record(kDimensions, data);

    ForEachCell(firstRow, rowCount, [&](std::size_t row, std::size_t column, const QString&) {
      std::string cell;
      Put16(cell, std::uint16_t(row - firstRow));
      Put16(cell, std::uint16_t(column));
      Put16(cell, kCellXf);
      Put32(cell, stringIndex_++);
      stream.Record(kLabelSst, cell);
    });

    data.clear();
    // Grid lines, headers, zeros, automatic header colour, outline symbols;
    // the first worksheet is the selected one.
    Put16(data, sheet == 0 ? 0x06B6 : 0x00B6);
    Put16(data, 0);
    Put16(data, 0);
    Put32(data, 64);
    Put16(data, 0);
    Put16(data, 0);
    Put32(data, 0);
    stream.Record(kWindow2, data);
    stream.Record(kEof, {});
  }

  // Calls `visit` (packed row, packed column, text) for every non-empty
  // visible cell of the visible rows [first, first + count).
  template <typename Visit>
  void ForEachCell(std::size_t first, std::size_t count, Visit visit) {
    for (std::size_t r = first; r < first + count; ++r) {
      for (std::size_t c = 0; c < plan_.columns.size(); ++c) {
        const QString& text = grid_.Cell(plan_.rows[r], plan_.columns[c]);
        if (!text.isEmpty()) visit(r, c, text);
      }
    }
  }

  static std::string FontRecord() {
    std::string data;
    Put16(data, 200);     // 10 points
    Put16(data, 0);       // no attributes
    Put16(data, 0x7FFF);  // automatic colour
    Put16(data, 400);     // normal weight
    Put16(data, 0);       // no super- or subscript
    Put8(data, 0);        // not underlined
    Put8(data, 0);        // family
    Put8(data, 0);        // character set
    Put8(data, 0);
    const QString name = QStringLiteral("Arial");
    Put8(data, std::uint8_t(name.size()));
    Put8(data, 0);
    PutCharacters(data, name.constData(), name.size(), false);
    return data;
  }

  static std::string XfRecord(bool isStyle, bool isNormalStyle) {
    std::string data;
    Put16(data, 0);                                       // font 0
    Put16(data, 0);                                       // "General" number format
    Put16(data, isStyle ? 0xFFF5 : 0x0001);               // locked; style formats have no parent
    Put8(data, 0x20);                                     // bottom aligned
    Put8(data, 0);                                        // no rotation
    Put8(data, 0);                                        // no indent
    Put8(data, isStyle && !isNormalStyle ? 0xF4 : 0x00);  // attributes the format leaves open
    Put32(data, 0);                                       // no borders
    Put32(data, 0);
    Put16(data, 0x20C0);  // automatic pattern colours
    return data;
  }

  const ExportGrid& grid_;
  const WorkbookPlan& plan_;
  std::vector<std::uint32_t> sheetPositions_;
  std::vector<std::uint32_t> previousSheetPositions_;
  std::vector<StringBucket> buckets_;
  std::vector<StringBucket> previousBuckets_;
  std::uint32_t stringIndex_ = 0;
};

}  // namespace

QString WorksheetName(std::size_t index) {
  if (index == 0) return QStringLiteral("Trawlix");
  return QStringLiteral("Trawlix %1").arg(index + 1);
}

std::size_t WorksheetCount(std::size_t visibleRows) {
  return std::max<std::size_t>(1, (visibleRows + kRowsPerWorksheet - 1) / kRowsPerWorksheet);
}

bool WriteXlsExport(const ExportGrid& grid, const QString& path, QString* error) {
  const WorkbookPlan plan = PlanWorkbook(grid);
  WorkbookEmitter emitter(grid, plan);
  BiffStream counter(nullptr);
  emitter.Emit(counter);

  ExportFile file(path);
  if (!file.Open(error)) return false;
  CompoundFileWriter container(file, QStringLiteral("Workbook"), counter.Position());
  if (!container.Begin(error)) {
    file.Cancel();
    return false;
  }
  BiffStream writer(&container);
  emitter.Emit(writer);
  if (!container.Finish(error)) {
    file.Cancel();
    return false;
  }
  return file.Commit(error);
}

}  // namespace trawlix
