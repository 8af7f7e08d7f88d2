/*
 * Loads a PDF through poppler from an open descriptor and delivers its text a page at a time.
 * ReadPdfFile installs the message handler, takes the file size and turns exceptions into results;
 * ReadPages checks the lock and the page count, then charges each page's text to a budget before
 * the sink gets it.
 */
#include "formats/PdfText.h"

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-page.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <string>

#include "formats/BufferedSink.h"
#include "formats/UnpackBudget.h"

namespace trawlix::formats {

namespace {

// Poppler reports every oddity of a damaged file on stderr; the outcome is
// what the caller logs.
void IgnorePopplerMessage(const std::string&, void*) {}

void SilencePopplerOnce() {
  // The handler is global to the process, so it is installed once however many threads read PDFs.
  static std::once_flag once;
  std::call_once(once, [] { poppler::set_debug_error_function(IgnorePopplerMessage, nullptr); });
}

ReadResult ReadPages(poppler::document& document, std::uint64_t size, const TextSink& sink,
                     const ReadLimits& limits) {
  if (document.is_locked()) return ReadResult{ReadStatus::Encrypted, ReadLimit::None, {}, 0};
  const int pages = document.pages();
  if (pages < 0) return ReadResult{ReadStatus::Damaged, ReadLimit::None, {}, 0};
  if (static_cast<std::uint64_t>(pages) > limits.maxPages) {
    return ReadResult{ReadStatus::TooLarge, ReadLimit::Pages, {}, 0};
  }
  UnpackBudget budget(limits, size);
  BufferedSink out(sink);
  for (int index = 0; index < pages; ++index) {
    const std::unique_ptr<poppler::page> page(document.create_page(index));
    // A page that cannot be built is passed over, and the pages after it are still read.
    if (!page) continue;
    // Reading order (pdftotext's own default): a column's lines one after
    // the other, words one space apart, not spaced out to mimic the layout.
    const poppler::byte_array text =
        page->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout).to_utf8();
    budget.StartPart();
    // Charged before the text is appended, so a page that breaks a bound adds nothing to the
    // output. Index 0 is reported as "page 1".
    if (const ReadLimit limit = budget.Take(text.size()); limit != ReadLimit::None) {
      return ReadResult{ReadStatus::TooLarge, limit, "page " + std::to_string(index + 1), 0};
    }
    // Flushed for each page and not just at the buffer's size; otherwise a hit on a short page
    // would be noticed only some pages later.
    if (!out.Append(std::string_view(text.data(), text.size())) || !out.EndLine() || !out.Flush()) {
      return ReadResult{ReadStatus::Stopped, ReadLimit::None, {}, 0};
    }
  }
  return ReadResult{};
}

}  // namespace

ReadResult ReadPdfFile(int fd, const TextSink& sink, const ReadLimits& limits) {
  SilencePopplerOnce();
  struct stat status;
  if (fstat(fd, &status) != 0)
    return ReadResult{ReadStatus::Unreadable, ReadLimit::None, {}, errno};
  try {
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const std::unique_ptr<poppler::document> document(poppler::document::load_from_file(path));
    // A password-protected file is not null here; ReadPages finds it locked.
    if (!document) return ReadResult{ReadStatus::Damaged, ReadLimit::None, {}, 0};
    return ReadPages(*document, static_cast<std::uint64_t>(status.st_size), sink, limits);
  } catch (const std::bad_alloc&) {
    return ReadResult{ReadStatus::TooLarge, ReadLimit::UnpackedBytes, {}, 0};
  } catch (...) {
    return ReadResult{ReadStatus::Damaged, ReadLimit::None, {}, 0};
  }
}

}  // namespace trawlix::formats
