// Which members of a zip-based document hold its text, and how each is read:
// the tables of elements for Word, spreadsheet, slide, OpenDocument and XHTML
// parts, and an EPUB's own list of its content documents.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "formats/XmlText.h"

namespace trawlix::formats {

// The rules for an Office Open XML member, or null when it holds no text.
const XmlTextRules* OfficeOpenXmlRules(std::string_view member);
// The rules for an OpenDocument member, or null when it holds no text.
const XmlTextRules* OpenDocumentRules(std::string_view member);
const XmlTextRules& XhtmlRules();

// What an EPUB says of itself: where its package document is, which members
// are its content documents, and which of those are encrypted.
struct EpubPackage {
  std::string packagePath;          // from META-INF/container.xml
  std::set<std::string> contents;   // member names of the XHTML content documents
  std::set<std::string> encrypted;  // member names META-INF/encryption.xml lists
};

// The first rootfile of META-INF/container.xml; empty when there is none.
std::string EpubPackagePath(std::string_view containerXml);
// Adds the manifest's XHTML items of the package document at `packagePath`.
void AddEpubContents(std::string_view packageXml, EpubPackage& package);
// Adds the members META-INF/encryption.xml names as encrypted.
void AddEpubEncrypted(std::string_view encryptionXml, EpubPackage& package);

// Whether an OpenDocument manifest says its parts are encrypted.
bool OpenDocumentManifestIsEncrypted(std::string_view manifestXml);

// A member name relative to `base` (a member's folder, with its '/'), with
// %XX escapes decoded and "." and ".." segments resolved.
std::string ResolveMemberPath(std::string_view base, std::string_view href);

}  // namespace trawlix::formats
