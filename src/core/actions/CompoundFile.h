// A writer for compound files (the container of .xls workbooks) holding one
// stream, written front to back: the stream's size is known beforehand, so the
// header, the stream's sectors and then the allocation tables and directory go
// out in one pass without keeping the stream in memory.
#pragma once

#include <QString>
#include <cstdint>
#include <string_view>

#include "core/actions/ExportFile.h"

namespace trawlix {

class CompoundFileWriter {
 public:
  // Streams below this size would belong in a mini stream, which this writer
  // never makes: they are padded with zero bytes up to it instead.
  static constexpr std::uint64_t kMiniStreamCutoff = 4096;
  // Larger streams are refused: version 3 files keep stream sizes in 32 bits
  // and several readers treat them as signed.
  static constexpr std::uint64_t kMaximumStreamSize = 0x7FFF0000;

  // `streamName` names the only stream below the root (at most 31 UTF-16
  // units); `streamSize` is the exact number of bytes WriteStream will get.
  CompoundFileWriter(ExportFile& file, const QString& streamName, std::uint64_t streamSize);

  // Writes the header. False (reason in `*error`) when the size is too large.
  bool Begin(QString* error);
  // Appends stream bytes; together they must come to the announced size.
  void WriteStream(std::string_view bytes);
  // Pads the stream, writes the allocation tables and the directory. False
  // (reason in `*error`) when the stream got a different number of bytes.
  bool Finish(QString* error);

  // Where the sectors go, for tests and for the header.
  std::uint32_t DifatSectorCount() const { return difatSectors_; }

 private:
  void WriteHeader();
  void WriteFat();
  void WriteDifat();
  void WriteDirectory();

  ExportFile& file_;
  QString streamName_;
  std::uint64_t streamSize_;    // as announced
  std::uint64_t declaredSize_;  // the stream size, at least the cutoff
  std::uint64_t written_ = 0;
  std::uint32_t streamSectors_ = 0;
  std::uint32_t fatSectors_ = 0;
  std::uint32_t difatSectors_ = 0;
};

}  // namespace trawlix
