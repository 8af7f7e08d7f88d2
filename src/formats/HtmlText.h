// The text of an XHTML content document as books hold them, through
// libxml2's HTML push parser: it knows HTML's named entities (&nbsp; with no
// DTD) and reads on past the faults hand-written chapters often have, where
// an XML parser would give up on the whole chapter.
#pragma once

#include "formats/BufferedSink.h"
#include "formats/DocumentText.h"
#include "formats/XmlText.h"

namespace trawlix::formats {

// Complete, Stopped, TooLarge (nesting), or Damaged when the input failed.
ReadResult ReadHtmlText(const XmlInput& input, const XmlTextRules& rules, BufferedSink& out,
                        const ReadLimits& limits);

}  // namespace trawlix::formats
