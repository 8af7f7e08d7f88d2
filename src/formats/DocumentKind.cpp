/*
 * Sorts a file into a document kind by its leading bytes first, and by its lower-cased extension
 * where the bytes leave the choice open. RTF and PDF signatures are tested before the zip one;
 * within a zip, a recognised mimetype member outranks the extension, and a zip with neither clue
 * is None. The functions keep no state and look only at what they are given.
 */
#include "formats/DocumentKind.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace trawlix::formats {

namespace {

std::string LowerExtension(std::string_view fileName) {
  const std::size_t slash = fileName.rfind('/');
  if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
  const std::size_t dot = fileName.rfind('.');
  // A dot that starts the name marks a hidden file, not an extension: "dir/.pdf" gives an empty
  // string, while "dir/B.PDF" gives "pdf".
  if (dot == std::string_view::npos || dot == 0) return {};
  std::string extension(fileName.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  });
  return extension;
}

bool IsOneOf(const std::string& extension, std::initializer_list<std::string_view> list) {
  return std::find(list.begin(), list.end(), extension) != list.end();
}

constexpr std::string_view kZipSignature("PK\x03\x04", 4);
constexpr std::string_view kCompoundFileSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// OpenDocument and EPUB store an uncompressed member "mimetype" first: its
// content follows the first local header's name and extra field.
std::string_view StoredMimeType(std::string_view bytes) {
  constexpr std::size_t kHeaderSize = 30;
  constexpr std::string_view kName = "mimetype";
  if (bytes.size() < kHeaderSize) return {};
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  // The lengths are little-endian 16-bit fields: the bytes 08 00 give 8, the length of "mimetype".
  const std::size_t nameLength = at(26) | (at(27) << 8);
  const std::size_t extraLength = at(28) | (at(29) << 8);
  // Method 0 means the member is stored as is; compressed content could not be compared as plain
  // text.
  const bool stored = at(8) == 0 && at(9) == 0;
  if (!stored || nameLength != kName.size() || bytes.substr(kHeaderSize, nameLength) != kName)
    return {};
  const std::size_t contentAt = kHeaderSize + nameLength + extraLength;
  // The extra field may run past the bytes at hand, and then no type can be told.
  if (contentAt >= bytes.size()) return {};
  // 80 is only a cap, so the view can run on into the bytes after the content; that is why the
  // caller compares prefixes.
  return bytes.substr(contentAt, 80);
}

}  // namespace

DocumentKind DocumentKindOf(std::string_view fileName, std::string_view firstBytes) {
  const std::string extension = LowerExtension(fileName);
  firstBytes = firstBytes.substr(0, kDocumentSniffBytes);
  if (firstBytes.starts_with("{\\rtf")) return DocumentKind::Rtf;
  // Readers accept a PDF whose header follows some junk; only for a file
  // named as a PDF, so a text that quotes "%PDF-" stays text.
  if (firstBytes.starts_with("%PDF-") ||
      (extension == "pdf" && firstBytes.find("%PDF-") != std::string_view::npos)) {
    return DocumentKind::Pdf;
  }
  const bool isOfficeOpenXml =
      IsOneOf(extension, {"docx", "docm", "dotx", "dotm", "xlsx", "xlsm", "xltx", "xltm", "pptx",
                          "pptm", "potx", "potm", "ppsx", "ppsm"});
  if (firstBytes.starts_with(kZipSignature)) {
    const std::string_view mimeType = StoredMimeType(firstBytes);
    if (mimeType.starts_with("application/epub+zip")) return DocumentKind::Epub;
    if (mimeType.starts_with("application/vnd.oasis.opendocument.")) {
      return DocumentKind::OpenDocument;
    }
    // From here the extension decides: a zip named "a.docx" is OfficeOpenXml, one named "a.zip"
    // ends as None.
    if (isOfficeOpenXml) return DocumentKind::OfficeOpenXml;
    if (IsOneOf(extension, {"odt", "ods", "odp", "odg", "ott", "ots", "otp"})) {
      return DocumentKind::OpenDocument;
    }
    if (extension == "epub") return DocumentKind::Epub;
    return DocumentKind::None;
  }
  // Saved with a password: the reader says so rather than the raw bytes being searched.
  if (isOfficeOpenXml && firstBytes.starts_with(kCompoundFileSignature)) {
    return DocumentKind::OfficeOpenXml;
  }
  return DocumentKind::None;
}

std::string_view DocumentKindName(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::None:
      return "none";
    case DocumentKind::Pdf:
      return "PDF";
    case DocumentKind::OfficeOpenXml:
      return "Office Open XML";
    case DocumentKind::OpenDocument:
      return "OpenDocument";
    case DocumentKind::Epub:
      return "EPUB";
    case DocumentKind::Rtf:
      return "RTF";
  }
  // Only a value outside the enum gets here.
  return "none";
}

}  // namespace trawlix::formats
