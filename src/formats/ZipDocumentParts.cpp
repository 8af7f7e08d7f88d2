/*
 * Chooses the element rules for a zip member from its name alone, and draws from an EPUB's listing
 * parts the names of its content documents and encrypted members. The rule tables are constants
 * handed out by address, so callers neither copy nor free them. EpubPackage carries state between
 * the EPUB steps: packagePath has to be set before AddEpubContents, which resolves links against
 * its folder. Names taken from listings go through ResolveMemberPath, so that they can be compared
 * as plain strings with member names.
 */
#include "formats/ZipDocumentParts.h"

#include <functional>
#include <vector>

#include "formats/XmlReading.h"

namespace trawlix::formats {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A member directly in `folder` whose name starts with `stem` and ends ".xml".
bool IsXmlIn(std::string_view member, std::string_view folder, std::string_view stem) {
  if (!StartsWith(member, folder) || !EndsWith(member, ".xml")) return false;
  const std::string_view name = member.substr(folder.size());
  // With folder "word/" and stem "header", "word/header1.xml" matches, but
  // "word/_rels/header1.xml" leaves a slash in the rest and does not. The folder must be given
  // with its closing slash.
  return name.find('/') == std::string_view::npos && StartsWith(name, stem);
}

const XmlTextRules kWordRules = {
    .textElements = {"t"},
    // Properties hold tab stops and no text; a text box's fallback copy
    // would give its text twice; deleted text and field codes are not seen.
    .skippedElements = {"pPr", "rPr", "sectPr", "tblPr", "trPr", "tcPr", "Fallback", "delText",
                        "instrText"},
    .lineElements = {"p"},
    .breakElements = {"br", "cr"},
    .tabElements = {"tab"},
};

// A row whose cells hold 1 and 2 comes out as tab, 1, tab, 2 and a line end. Formulas are passed
// over, so a computed cell gives its stored "v" value. The words behind shared string numbers come
// from the "si" entries of xl/sharedStrings.xml.
const XmlTextRules kSheetRules = {
    .textElements = {"t", "v"},
    // Phonetic runs repeat the text above them in kana.
    .skippedElements = {"rPh", "f", "extLst"},
    .lineElements = {"si", "row"},
    .tabElements = {"c"},
    .sharedStringCells = true,
};

const XmlTextRules kSlideRules = {
    .textElements = {"t"},
    .skippedElements = {"pPr", "rPr", "tabLst", "Fallback"},
    .lineElements = {"p"},
    .breakElements = {"br"},
};

// With no textElements listed, all text outside the skipped elements counts.
const XmlTextRules kOpenDocumentRules = {
    // Styles and declarations hold no text: what is left of styles.xml is
    // the headers and footers of its master pages.
    .skippedElements = {"font-face-decls", "styles", "automatic-styles", "scripts", "forms",
                        "tracked-changes", "settings", "meta"},
    .lineElements = {"p", "h"},
    .breakElements = {"line-break"},
    .tabElements = {"tab"},
    .spaceElements = {"s"},
};

const XmlTextRules kXhtmlRules = {
    .skippedElements = {"head", "script", "style"},
    .lineElements = {"p",       "div",     "h1",    "h2",         "h3",     "h4",         "h5",
                     "h6",      "li",      "tr",    "blockquote", "pre",    "dt",         "dd",
                     "section", "article", "aside", "header",     "footer", "figcaption", "caption",
                     "table",   "ul",      "ol",    "dl"},
    .breakElements = {"br"},
    .tabElements = {"td", "th"},
    .html = true,
};

// Calls `visit` on each element of a small XML part held in memory, until it
// answers false.
void ForEachElement(std::string_view part,
                    const std::function<bool(std::string_view, xmlTextReaderPtr)>& visit) {
  // An empty listing means no visits, so callers need not check that the member was there. The
  // upper bound keeps the size within the int that libxml2 takes.
  if (part.empty() || part.size() > (1u << 30)) return;
  xml::InitialiseOnce();
  const xml::ReaderHandle reader = xml::Adopt(xmlReaderForMemory(
      part.data(), static_cast<int>(part.size()), nullptr, nullptr, xml::kParseOptions));
  if (!reader) return;
  // Damage ends the walk just as the end of the part does; what was visited before it still
  // counts.
  while (xmlTextReaderRead(reader.get()) == 1) {
    if (xmlTextReaderNodeType(reader.get()) != XML_READER_TYPE_ELEMENT) continue;
    if (!visit(xml::View(xmlTextReaderConstLocalName(reader.get())), reader.get())) return;
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

const XmlTextRules* OfficeOpenXmlRules(std::string_view member) {
  if (member == "word/document.xml" || IsXmlIn(member, "word/", "header") ||
      IsXmlIn(member, "word/", "footer") || member == "word/footnotes.xml" ||
      member == "word/endnotes.xml" || member == "word/comments.xml") {
    return &kWordRules;
  }
  // Cell text is split between the sheets and the shared string part, so both are read with the
  // same table.
  if (member == "xl/sharedStrings.xml" || IsXmlIn(member, "xl/worksheets/", "sheet") ||
      IsXmlIn(member, "xl/", "comments")) {
    return &kSheetRules;
  }
  if (IsXmlIn(member, "ppt/slides/", "slide") ||
      IsXmlIn(member, "ppt/notesSlides/", "notesSlide")) {
    return &kSlideRules;
  }
  return nullptr;
}

const XmlTextRules* OpenDocumentRules(std::string_view member) {
  if (member == "content.xml" || member == "styles.xml") return &kOpenDocumentRules;
  return nullptr;
}

const XmlTextRules& XhtmlRules() {
  return kXhtmlRules;
}

std::string EpubPackagePath(std::string_view containerXml) {
  std::string path;
  ForEachElement(containerXml, [&](std::string_view name, xmlTextReaderPtr reader) {
    if (name != "rootfile") return true;
    path = ResolveMemberPath("", xml::AttributeOf(reader, "full-path"));
    // Goes on while the path is empty, so a rootfile without a usable full-path does not hide a
    // later one that has it.
    return path.empty();
  });
  return path;
}

void AddEpubContents(std::string_view packageXml, EpubPackage& package) {
  const std::size_t slash = package.packagePath.rfind('/');
  // "OEBPS/book.opf" gives the base "OEBPS/"; a package document at the root of the zip gives an
  // empty base.
  const std::string base =
      slash == std::string::npos ? std::string() : package.packagePath.substr(0, slash + 1);
  ForEachElement(packageXml, [&](std::string_view name, xmlTextReaderPtr reader) {
    if (name != "item") return true;
    // AttributeOf moves the reader back to the element when it is done, which is why "href" can be
    // looked up afterwards in whatever order the two were written.
    const std::string type = xml::AttributeOf(reader, "media-type");
    if (type == "application/xhtml+xml" || type == "text/html") {
      package.contents.insert(ResolveMemberPath(base, xml::AttributeOf(reader, "href")));
    }
    return true;
  });
}

void AddEpubEncrypted(std::string_view encryptionXml, EpubPackage& package) {
  // These URIs are resolved from the root of the zip, not from the folder of the package document.
  ForEachElement(encryptionXml, [&](std::string_view name, xmlTextReaderPtr reader) {
    if (name == "CipherReference") {
      package.encrypted.insert(ResolveMemberPath("", xml::AttributeOf(reader, "URI")));
    }
    return true;
  });
}

bool OpenDocumentManifestIsEncrypted(std::string_view manifestXml) {
  bool encrypted = false;
  ForEachElement(manifestXml, [&](std::string_view name, xmlTextReaderPtr) {
    // Stopping at the first match keeps the answer true; a further visit would overwrite it with
    // the next element's.
    encrypted = name == "encryption-data";
    return !encrypted;
  });
  return encrypted;
}

// Base "OEBPS/text/" and href "../a%20b.xhtml#c2" lose the fragment, decode to "../a b.xhtml",
// join as "OEBPS/text/../a b.xhtml" and come out as "OEBPS/a b.xhtml".
std::string ResolveMemberPath(std::string_view base, std::string_view href) {
  href = href.substr(0, href.find('#'));
  std::string decoded;
  for (std::size_t at = 0; at < href.size(); ++at) {
    // A '%' without two hex digits after it, as in "50%", is kept as it stands.
    if (href[at] == '%' && at + 2 < href.size() && HexDigit(href[at + 1]) >= 0 &&
        HexDigit(href[at + 2]) >= 0) {
      decoded.push_back(static_cast<char>(HexDigit(href[at + 1]) * 16 + HexDigit(href[at + 2])));
      at += 2;
    } else {
      decoded.push_back(href[at]);
    }
  }
  // A leading slash means the root of the zip, so the base is left out. Otherwise the two are
  // simply put together, which is why the base needs its own closing slash.
  std::string joined = decoded.starts_with('/') ? decoded.substr(1) : std::string(base) + decoded;
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start <= joined.size()) {
    std::size_t end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    const std::string segment = joined.substr(start, end - start);
    if (segment == "..") {
      // A ".." with nothing left to remove is dropped, so "../../a" gives "a" and the path never
      // climbs above the root.
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    // Steps past the slash; after the last segment this goes beyond the size and ends the loop,
    // even when the joined path is empty.
    start = end + 1;
  }
  std::string path;
  for (const std::string& segment : segments) {
    if (!path.empty()) path.push_back('/');
    path.append(segment);
  }
  return path;
}

}  // namespace trawlix::formats
