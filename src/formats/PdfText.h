// The text of a PDF through poppler, page by page in reading order, so the sink can stop at the
// first page that holds a hit without the later pages being laid out.
#pragma once

#include "formats/DocumentText.h"

namespace trawlix::formats {

// Reads the PDF open at `fd` (poppler reopens it through /proc/self/fd, so
// it is the same file even if its name has changed meanwhile).
ReadResult ReadPdfFile(int fd, const TextSink& sink, const ReadLimits& limits);

}  // namespace trawlix::formats
