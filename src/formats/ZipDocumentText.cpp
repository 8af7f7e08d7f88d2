#include "formats/ZipDocumentText.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>

#include "formats/BufferedSink.h"
#include "formats/XmlText.h"
#include "formats/ZipDocumentParts.h"
#include "formats/ZipMembers.h"

namespace trawlix::formats {

namespace {

// Small parts read whole to find the text parts: an EPUB's container,
// package and encryption lists, an OpenDocument manifest.
constexpr std::size_t kMaxListingBytes = 4u << 20;

// A part's text, streamed from the zip through the XML reader.
ReadResult ReadMember(ZipMembers& members, const XmlTextRules& rules, BufferedSink& out,
                      const ReadLimits& limits) {
  const XmlInput input = [&members](char* buffer, int length) {
    return members.Read(buffer, length);
  };
  ReadResult result = ReadXmlText(input, rules, out, limits);
  if (members.Failure().status != ReadStatus::Complete) return members.Failure();
  if (result.status != ReadStatus::Complete) {
    result.part = members.Name();
    return result;
  }
  // Parts do not run into each other.
  if (!out.EndLine()) result.status = ReadStatus::Stopped;
  return result;
}

ReadResult ReadOfficeOpenXml(int fd, std::uint64_t size, BufferedSink& out,
                             const ReadLimits& limits) {
  ZipMembers members(fd, size, limits);
  while (members.Next()) {
    const XmlTextRules* rules = OfficeOpenXmlRules(members.Name());
    if (!rules) continue;
    const ReadResult part = ReadMember(members, *rules, out, limits);
    if (part.status != ReadStatus::Complete) return part;
  }
  return members.Failure();
}

ReadResult ReadOpenDocument(int fd, std::uint64_t size, BufferedSink& out,
                            const ReadLimits& limits) {
  ZipMembers members(fd, size, limits);
  ReadResult damaged;
  while (members.Next()) {
    if (members.Name() == "META-INF/manifest.xml") {
      // A document saved with a password keeps its parts encrypted inside
      // a plain zip: only the manifest says so.
      std::string manifest;
      if (!members.ReadAll(manifest, kMaxListingBytes)) return members.Failure();
      if (OpenDocumentManifestIsEncrypted(manifest)) {
        return ReadResult{ReadStatus::Encrypted, ReadLimit::None, members.Name(), 0};
      }
      continue;
    }
    if (damaged.status != ReadStatus::Complete) continue;
    const XmlTextRules* rules = OpenDocumentRules(members.Name());
    if (!rules) continue;
    const ReadResult part = ReadMember(members, *rules, out, limits);
    // A part that is not XML may be an encrypted one: the manifest, often
    // the last member, decides.
    if (part.status == ReadStatus::Damaged && members.Failure().status == ReadStatus::Complete) {
      damaged = part;
      continue;
    }
    if (part.status != ReadStatus::Complete) return part;
  }
  if (members.Failure().status != ReadStatus::Complete) return members.Failure();
  return damaged;
}

bool LooksLikeContentDocument(std::string_view name) {
  for (const std::string_view suffix : {".xhtml", ".html", ".htm"}) {
    if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix) {
      return true;
    }
  }
  return false;
}

// First the lists of what the book holds, then its content documents in the
// order the zip keeps them: for a search, the order of chapters does not matter.
ReadResult ReadEpub(int fd, std::uint64_t size, BufferedSink& out, const ReadLimits& limits) {
  EpubPackage package;
  std::map<std::string, std::string> packageDocuments;
  std::string container;
  std::string encryption;
  {
    ZipMembers members(fd, size, limits);
    std::size_t listed = 0;
    while (members.Next()) {
      const std::string& name = members.Name();
      std::string* into = nullptr;
      if (name == "META-INF/container.xml") {
        into = &container;
      } else if (name == "META-INF/encryption.xml") {
        into = &encryption;
      } else if (name.size() > 4 && name.ends_with(".opf") && listed < 8) {
        into = &packageDocuments[name];
        ++listed;
      }
      if (into && !members.ReadAll(*into, kMaxListingBytes)) return members.Failure();
    }
    if (members.Failure().status != ReadStatus::Complete) return members.Failure();
  }
  package.packagePath = EpubPackagePath(container);
  auto found = packageDocuments.find(package.packagePath);
  if (found == packageDocuments.end() && packageDocuments.size() == 1) {
    package.packagePath = packageDocuments.begin()->first;
    found = packageDocuments.begin();
  }
  if (found != packageDocuments.end()) AddEpubContents(found->second, package);
  AddEpubEncrypted(encryption, package);

  ZipMembers members(fd, size, limits);
  while (members.Next()) {
    const std::string& name = members.Name();
    const bool content = package.contents.empty() ? LooksLikeContentDocument(name)
                                                  : package.contents.count(name) > 0;
    if (!content) continue;
    if (package.encrypted.count(name)) {
      return ReadResult{ReadStatus::Encrypted, ReadLimit::None, name, 0};
    }
    const ReadResult part = ReadMember(members, XhtmlRules(), out, limits);
    if (part.status != ReadStatus::Complete) return part;
  }
  return members.Failure();
}

// An Office file saved with a password is not a zip at all but a compound
// file holding the encrypted package.
bool IsCompoundFile(int fd) {
  static constexpr unsigned char kMagic[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  unsigned char head[8];
  return pread(fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head) &&
         std::memcmp(head, kMagic, sizeof head) == 0;
}

}  // namespace

ReadResult ReadZipDocumentText(int fd, ZipDocumentKind kind, const TextSink& sink,
                               const ReadLimits& limits) {
  struct stat status;
  if (fstat(fd, &status) != 0)
    return ReadResult{ReadStatus::Unreadable, ReadLimit::None, {}, errno};
  const auto size = static_cast<std::uint64_t>(status.st_size);
  if (kind == ZipDocumentKind::OfficeOpenXml && IsCompoundFile(fd)) {
    return ReadResult{ReadStatus::Encrypted, ReadLimit::None, {}, 0};
  }
  BufferedSink out(sink);
  ReadResult result;
  switch (kind) {
    case ZipDocumentKind::OfficeOpenXml:
      result = ReadOfficeOpenXml(fd, size, out, limits);
      break;
    case ZipDocumentKind::OpenDocument:
      result = ReadOpenDocument(fd, size, out, limits);
      break;
    case ZipDocumentKind::Epub:
      result = ReadEpub(fd, size, out, limits);
      break;
  }
  // The last piece may hold what the sink was looking for.
  if (result.status != ReadStatus::Stopped && !out.Flush()) result.status = ReadStatus::Stopped;
  return result;
}

}  // namespace trawlix::formats
