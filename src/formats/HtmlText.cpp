/*
 * Feeds markup to libxml2's push parser in chunks of up to 64 KiB and turns its callbacks into
 * text on a BufferedSink. The callbacks share one HtmlState: start tags keep the depth counts and
 * write breaks and tabs, end tags close lines, and character data passes through unless a skipped
 * element is open. A callback that has to end the reading sets a flag and halts the parser;
 * ReadHtmlText checks the flags after each chunk and chooses the status from them.
 */
#include "formats/HtmlText.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "formats/XmlReading.h"

namespace trawlix::formats {

namespace {

struct HtmlState {
  const XmlTextRules& rules;
  BufferedSink& out;
  const ReadLimits& limits;
  htmlParserCtxtPtr context = nullptr;
  int depth = 0;
  int skippedDepth = 0;  // elements open inside a skipped one, itself included
  bool stopped = false;
  bool tooDeep = false;
};

bool IsListed(const std::vector<std::string_view>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// "epub:switch" and "switch" are the same element to the rules.
std::string_view LocalNameOf(const xmlChar* name) {
  std::string_view view = xml::View(name);
  const std::size_t colon = view.rfind(':');
  return colon == std::string_view::npos ? view : view.substr(colon + 1);
}

void Halt(HtmlState& state) {
  xmlStopParser(state.context);
}

void OnStartElement(void* context, const xmlChar* rawName, const xmlChar**) {
  auto& state = *static_cast<HtmlState*>(context);
  // Counted before the skip test, so nesting inside skipped elements also uses up the limit.
  if (++state.depth > state.limits.maxNesting) {
    state.tooDeep = true;
    Halt(state);
    return;
  }
  if (state.skippedDepth > 0) {
    // Names no longer matter in here, only the balance of tags: a skipped element with one child
    // goes 1, 2, 1, 0, and text resumes at its own end tag.
    ++state.skippedDepth;
    return;
  }
  const std::string_view name = LocalNameOf(rawName);
  if (IsListed(state.rules.skippedElements, name)) {
    state.skippedDepth = 1;
    return;
  }
  bool more = true;
  if (IsListed(state.rules.breakElements, name)) more = state.out.Append('\n');
  // A name may be in both lists: the break goes out first, the tab only if the sink still wants
  // text.
  if (IsListed(state.rules.tabElements, name)) more = more && state.out.Append('\t');
  if (!more) {
    state.stopped = true;
    Halt(state);
  }
}

void OnEndElement(void* context, const xmlChar* rawName) {
  auto& state = *static_cast<HtmlState*>(context);
  // An end tag without a counted start must not take the depth below zero.
  if (state.depth > 0) --state.depth;
  if (state.skippedDepth > 0) {
    --state.skippedDepth;
    return;
  }
  // EndLine adds nothing when the text already ends a line, so nested line elements that close
  // together give one '\n'.
  if (IsListed(state.rules.lineElements, LocalNameOf(rawName)) && !state.out.EndLine()) {
    state.stopped = true;
    Halt(state);
  }
}

void OnCharacters(void* context, const xmlChar* text, int length) {
  auto& state = *static_cast<HtmlState*>(context);
  if (state.skippedDepth > 0 || state.stopped || length <= 0) return;
  if (!state.out.Append(std::string_view(reinterpret_cast<const char*>(text),
                                         static_cast<std::size_t>(length)))) {
    state.stopped = true;
    Halt(state);
  }
}

struct HtmlContextCloser {
  void operator()(htmlParserCtxtPtr context) const { htmlFreeParserCtxt(context); }
};

}  // namespace

ReadResult ReadHtmlText(const XmlInput& input, const XmlTextRules& rules, BufferedSink& out,
                        const ReadLimits& limits) {
  xml::InitialiseOnce();
  // Declared before the parser context and so destroyed after it; the callbacks reach it through
  // the context's user data.
  HtmlState state{rules, out, limits};
  htmlSAXHandler handler{};
  handler.startElement = OnStartElement;
  handler.endElement = OnEndElement;
  handler.characters = OnCharacters;
  // Whitespace the parser calls ignorable can still separate words, so it is treated as text.
  handler.ignorableWhitespace = OnCharacters;
  // Book chapters are UTF-8 (or say otherwise in a BOM, which the parser reads).
  const std::unique_ptr<htmlParserCtxt, HtmlContextCloser> context(
      htmlCreatePushParserCtxt(&handler, &state, nullptr, 0, nullptr, XML_CHAR_ENCODING_UTF8));
  if (!context) return ReadResult{ReadStatus::Damaged, ReadLimit::None, {}, 0};
  state.context = context.get();
  htmlCtxtUseOptions(context.get(), HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                                        HTML_PARSE_NONET);
  std::vector<char> buffer(64 * 1024);
  bool failed = false;
  for (;;) {
    const int got = input(buffer.data(), static_cast<int>(buffer.size()));
    if (got < 0) {
      failed = true;
      break;
    }
    // A read of zero bytes is the end of the input and becomes the terminating call, which lets
    // the parser finish what it holds.
    htmlParseChunk(context.get(), got > 0 ? buffer.data() : nullptr, got, got == 0 ? 1 : 0);
    if (got == 0 || state.stopped || state.tooDeep) break;
  }
  if (state.stopped) return ReadResult{ReadStatus::Stopped, ReadLimit::None, {}, 0};
  if (state.tooDeep) return ReadResult{ReadStatus::TooLarge, ReadLimit::Nesting, {}, 0};
  if (failed) return ReadResult{ReadStatus::Damaged, ReadLimit::None, {}, 0};
  // Text still waiting in out stays there; flushing is left to the caller.
  return ReadResult{};
}

}  // namespace trawlix::formats
