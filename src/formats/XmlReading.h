// What the readers of XML parts share around libxml2's xmlTextReader: its
// one-time set-up, its options, silenced errors, names as string views and
// attributes found by local name (prefixes differ between writers).
#pragma once

#include <libxml/parser.h>
#include <libxml/xmlreader.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace trawlix::formats::xml {

// No network and no external DTDs or entities; entity references are not
// substituted into the text (libxml2 also bounds their expansion itself).
inline constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

inline void InitialiseOnce() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

// Parse errors are answered by the reader's result; libxml2 must not print them.
inline void IgnoreError(void*, xmlErrorPtr) {}

struct ReaderCloser {
  void operator()(xmlTextReaderPtr reader) const { xmlFreeTextReader(reader); }
};
using ReaderHandle = std::unique_ptr<xmlTextReader, ReaderCloser>;

// Takes a new reader, silenced; null stays null.
inline ReaderHandle Adopt(xmlTextReaderPtr reader) {
  if (reader) xmlTextReaderSetStructuredErrorHandler(reader, IgnoreError, nullptr);
  return ReaderHandle(reader);
}

inline std::string_view View(const xmlChar* text) {
  return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

// The value of the attribute whose local name is `name`, of the element the
// reader is on; `found` tells whether it has one.
inline std::string AttributeOf(xmlTextReaderPtr reader, std::string_view name,
                               bool* found = nullptr) {
  std::string value;
  bool seen = false;
  if (xmlTextReaderMoveToFirstAttribute(reader) == 1) {
    do {
      if (View(xmlTextReaderConstLocalName(reader)) == name) {
        value = View(xmlTextReaderConstValue(reader));
        seen = true;
        break;
      }
    } while (xmlTextReaderMoveToNextAttribute(reader) == 1);
    xmlTextReaderMoveToElement(reader);
  }
  if (found) *found = seen;
  return value;
}

}  // namespace trawlix::formats::xml
