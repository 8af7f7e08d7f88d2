// Which reader a file's text comes through, told from its name and its first
// bytes: the signature where a kind has one (PDF, RTF, the mimetype member
// of OpenDocument and EPUB zips), the extension for Office Open XML, whose
// zips carry no signature of their own.
#pragma once

#include <cstddef>
#include <string_view>

namespace trawlix::formats {

enum class DocumentKind { None, Pdf, OfficeOpenXml, OpenDocument, Epub, Rtf };

// How many first bytes DocumentKindOf looks at (fewer when the file is shorter).
inline constexpr std::size_t kDocumentSniffBytes = 1024;

// `fileName` is the name alone or a path; `firstBytes` the file's first bytes.
DocumentKind DocumentKindOf(std::string_view fileName, std::string_view firstBytes);

std::string_view DocumentKindName(DocumentKind kind);

}  // namespace trawlix::formats
