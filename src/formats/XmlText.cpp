/*
 * Walks an XML part node by node and passes the text that the caller's rules admit to a
 * BufferedSink. Both ReadXmlText overloads wrap their source in a libxml2 reader and run
 * ReadWithReader on it, except that the callback overload hands parts marked html to ReadHtmlText.
 * Between nodes the loop remembers how many text elements are open and whether the last cell seen
 * holds a shared string number. It ends with the input, on damage, on nesting beyond the limit or
 * when the sink wants no more.
 */
#include "formats/XmlText.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "formats/HtmlText.h"
#include "formats/XmlReading.h"

namespace trawlix::formats {

namespace {

bool Lists(const std::vector<std::string_view>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

int ReadFromInput(void* context, char* buffer, int length) {
  return (*static_cast<const XmlInput*>(context))(buffer, length);
}

// How many spaces an element standing for spaces stands for: its "c", or one.
std::size_t SpaceCount(xmlTextReaderPtr reader) {
  bool found = false;
  const std::string count = xml::AttributeOf(reader, "c", &found);
  const int value = found ? std::atoi(count.c_str()) : 1;
  // A "c" of 0 or one that is not a number still gives one space, and 5000 gives 1000, so a tiny
  // attribute cannot demand a huge string.
  return static_cast<std::size_t>(std::clamp(value, 1, 1000));
}

ReadResult ReadWithReader(xmlTextReaderPtr reader, const XmlTextRules& rules, BufferedSink& out,
                          const ReadLimits& limits) {
  ReadResult result;
  if (!reader) {
    result.status = ReadStatus::Damaged;
    return result;
  }
  const bool allText = rules.textElements.empty();
  int textLevel = 0;
  bool inSharedStringCell = false;
  int step = xmlTextReaderRead(reader);
  while (step == 1) {
    if (xmlTextReaderDepth(reader) > limits.maxNesting) {
      result.status = ReadStatus::TooLarge;
      result.limit = ReadLimit::Nesting;
      return result;
    }
    const int type = xmlTextReaderNodeType(reader);
    bool more = true;
    if (type == XML_READER_TYPE_ELEMENT) {
      const std::string_view name = xml::View(xmlTextReaderConstLocalName(reader));
      const bool empty = xmlTextReaderIsEmptyElement(reader) == 1;
      // With sharedStringCells set, the 7 in <c t="s"><v>7</v></c> is dropped, while the 7 in
      // <c><v>7</v></c> is kept.
      if (Lists(rules.skippedElements, name) ||
          (rules.sharedStringCells && inSharedStringCell && name == "v")) {
        // Next steps over the whole subtree and already stands on the following node; another Read
        // before looking at it would lose that node.
        step = xmlTextReaderNext(reader);
        continue;
      }
      if (rules.sharedStringCells && name == "c")
        inSharedStringCell = xml::AttributeOf(reader, "t") == "s";
      // An empty element has no end node to lower the level again, so counting it would let all
      // later text through.
      if (!empty && Lists(rules.textElements, name)) ++textLevel;
      if (Lists(rules.breakElements, name)) more = out.Append('\n');
      if (Lists(rules.tabElements, name)) more = out.Append('\t');
      if (Lists(rules.spaceElements, name)) {
        more = out.Append(std::string(SpaceCount(reader), ' '));
      }
      // For the same reason an empty paragraph must end its line here.
      if (empty && Lists(rules.lineElements, name)) more = more && out.EndLine();
    } else if (type == XML_READER_TYPE_END_ELEMENT) {
      const std::string_view name = xml::View(xmlTextReaderConstLocalName(reader));
      if (Lists(rules.textElements, name) && textLevel > 0) --textLevel;
      if (Lists(rules.lineElements, name)) more = out.EndLine();
    } else if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA ||
               type == XML_READER_TYPE_WHITESPACE ||
               type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE) {
      if (allText || textLevel > 0) more = out.Append(xml::View(xmlTextReaderConstValue(reader)));
    }
    if (!more) {
      result.status = ReadStatus::Stopped;
      return result;
    }
    step = xmlTextReaderRead(reader);
  }
  if (step < 0) result.status = ReadStatus::Damaged;
  return result;
}

}  // namespace

ReadResult ReadXmlText(const XmlInput& input, const XmlTextRules& rules, BufferedSink& out,
                       const ReadLimits& limits) {
  if (rules.html) return ReadHtmlText(input, rules, out, limits);
  xml::InitialiseOnce();
  // The reader keeps the address of `input`, which therefore has to outlive it. The cast only fits
  // the void* context: ReadFromInput uses it as const again.
  const xml::ReaderHandle reader = xml::Adopt(xmlReaderForIO(
      ReadFromInput, nullptr, const_cast<XmlInput*>(&input), nullptr, nullptr, xml::kParseOptions));
  return ReadWithReader(reader.get(), rules, out, limits);
}

ReadResult ReadXmlText(std::string_view bytes, const XmlTextRules& rules, BufferedSink& out,
                       const ReadLimits& limits) {
  xml::InitialiseOnce();
  // xmlReaderForMemory takes the size as an int, so the cast below needs this bound.
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    return ReadResult{ReadStatus::TooLarge, ReadLimit::PartBytes, {}, 0};
  }
  const xml::ReaderHandle reader = xml::Adopt(xmlReaderForMemory(
      bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr, xml::kParseOptions));
  return ReadWithReader(reader.get(), rules, out, limits);
}

}  // namespace trawlix::formats
