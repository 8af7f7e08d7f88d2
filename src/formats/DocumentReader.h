// The one way in to a document's text: which reader applies, and reading it.
// Nothing thrown by a reader or a library under it escapes: every failure is
// a ReadResult.
#pragma once

#include <string>

#include "formats/DocumentKind.h"
#include "formats/DocumentText.h"

namespace trawlix::formats {

// Reads the text of the document open at `fd` (read from its start) as a
// document of `kind`; NotADocument for DocumentKind::None.
ReadResult ReadDocumentText(int fd, DocumentKind kind, const TextSink& sink,
                            const ReadLimits& limits = {});

// Opens `path`, tells its kind from its name and first bytes, and reads it.
ReadResult ReadDocumentFile(const std::string& path, const TextSink& sink,
                            const ReadLimits& limits = {});

}  // namespace trawlix::formats
