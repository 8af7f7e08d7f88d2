// The text of an RTF file, read by hand: groups, control words, \'hh bytes in
// the document's code page and \uN characters with their fallbacks skipped.
// Destinations that hold no text (font and colour tables, pictures, field
// instructions, anything marked \*) are passed over.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "formats/BufferedSink.h"
#include "formats/DocumentText.h"

namespace trawlix::formats {

// Takes an RTF stream in pieces of any size; the text goes to `out`.
class RtfTextReader {
 public:
  RtfTextReader(BufferedSink& out, const ReadLimits& limits);
  ~RtfTextReader();
  RtfTextReader(const RtfTextReader&) = delete;
  RtfTextReader& operator=(const RtfTextReader&) = delete;

  // Reads the next bytes; false once nothing more is wanted (the sink
  // stopped, the file is damaged or too large, or the document has ended).
  bool Feed(std::string_view bytes);
  // The outcome once the input has ended; flushes what is left.
  ReadResult Finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The whole of an RTF document held in memory (tests, fuzzing).
ReadResult ReadRtfText(std::string_view bytes, const TextSink& sink, const ReadLimits& limits);
// An open RTF file, read from its start in pieces.
ReadResult ReadRtfFile(int fd, const TextSink& sink, const ReadLimits& limits);

}  // namespace trawlix::formats
