// The text of one XML part, read as a stream (libxml2's xmlTextReader): only
// the current node is held, never the whole tree. Which elements hold text,
// which stand for a tab or a line break and which are passed over is the
// caller's, one table per kind of document.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "formats/BufferedSink.h"
#include "formats/DocumentText.h"

namespace trawlix::formats {

// Elements are named by their local name: prefixes differ between writers.
struct XmlTextRules {
  std::vector<std::string_view> textElements{};     // text only inside these; empty: all text
  std::vector<std::string_view> skippedElements{};  // never read inside
  std::vector<std::string_view> lineElements{};     // a paragraph: a line break after
  std::vector<std::string_view> breakElements{};    // stand for a line break
  std::vector<std::string_view> tabElements{};      // stand for a tab
  std::vector<std::string_view> spaceElements{};    // stand for spaces, as many as their "c" says
  // A spreadsheet cell <c t="s"> holds the number of a shared string in its
  // <v>, not text: its value is passed over.
  bool sharedStringCells = false;
  // Read with the HTML parser (see HtmlText.h): for XHTML written by hand.
  bool html = false;
};

// Fills `buffer` with up to `length` bytes of the part: the count, 0 at its
// end, -1 when it cannot go on (the caller knows why).
using XmlInput = std::function<int(char* buffer, int length)>;

// Complete, Stopped, Damaged (not well-formed), or TooLarge (nesting).
ReadResult ReadXmlText(const XmlInput& input, const XmlTextRules& rules, BufferedSink& out,
                       const ReadLimits& limits);

// An XML part already in memory, through the same reader.
ReadResult ReadXmlText(std::string_view bytes, const XmlTextRules& rules, BufferedSink& out,
                       const ReadLimits& limits);

}  // namespace trawlix::formats
