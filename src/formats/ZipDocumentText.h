// The text of the documents that are zips of XML parts: Office Open XML
// (.docx .xlsx .pptx), OpenDocument (.odt .ods .odp) and EPUB. Only the parts
// that hold text are unpacked, each streamed through the XML reader.
#pragma once

#include "formats/DocumentText.h"

namespace trawlix::formats {

enum class ZipDocumentKind { OfficeOpenXml, OpenDocument, Epub };

ReadResult ReadZipDocumentText(int fd, ZipDocumentKind kind, const TextSink& sink,
                               const ReadLimits& limits);

}  // namespace trawlix::formats
