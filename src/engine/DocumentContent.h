// The content test on a document's text: a PDF, Office, OpenDocument, EPUB or
// RTF file is read through its reader and the phrase looked for in the text
// as it arrives, so reading ends at the first hit (a PDF after the page that
// holds it). Any other file is left to the byte scan.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/EngineTables.h"

namespace trawlix {

namespace platform {
class ReadOnlyFile;
}
class TContentCriteria;

enum class DocumentScanOutcome {
  NotADocument,  // no reader knows the file: its bytes are its content
  Matched,
  NotMatched,  // read to its end without the phrase, or stopped by the search
  Unreadable,  // encrypted, damaged, over a bound or failing to read: no match
};

struct DocumentScanResult {
  DocumentScanOutcome Outcome = DocumentScanOutcome::NotADocument;
  std::int32_t Position = 0;  // of the hit, in bytes of the text
  std::string Problem;        // why an unreadable document could not be read
};

// Tests the open file `file` named `name` with the criteria's document
// phrase. Once `stop` is set the reader is ended at its next piece of text.
DocumentScanResult ScanDocumentText(platform::ReadOnlyFile& file, std::string_view name,
                                    const TContentCriteria& criteria,
                                    const std::atomic<bool>* stop = nullptr);

// Looks for a phrase in a text handed over a piece at a time; a hit across
// two pieces is found too. The phrase is already folded through `map`.
class StreamedTextSearch {
 public:
  StreamedTextSearch(std::string_view foldedPhrase, const TByteMap& map, bool wholeWord,
                     bool useWildcard);
  // True once the phrase is found (later pieces are then ignored).
  bool Feed(std::string_view piece);
  // The text has ended: a whole word at its very end counts now.
  bool Finish();
  bool Found() const { return found_; }
  // Where the hit starts, counted from the start of the text.
  std::uint64_t Position() const { return position_; }

 private:
  bool Search(bool atEnd);
  bool FitsAt(std::size_t p) const;

  std::string phrase_;
  const TByteMap& map_;
  bool wholeWord_;
  bool useWildcard_;
  std::string held_;             // the end of the text not yet ruled out
  std::uint64_t heldStart_ = 0;  // offset of held_[0] in the text
  std::size_t next_ = 0;         // the next start in held_ to try
  bool found_ = false;
  std::uint64_t position_ = 0;
};

}  // namespace trawlix
