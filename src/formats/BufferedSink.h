// Collects a reader's text into pieces of a useful size before handing them to
// the sink, so that a part made of many tiny text nodes does not cost a call
// for each, and remembers when the sink asked to stop.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "formats/DocumentText.h"

namespace trawlix::formats {

class BufferedSink {
 public:
  explicit BufferedSink(const TextSink& sink, std::size_t flushAt = 64 * 1024);

  // Each answers false once the sink has asked to stop; nothing is kept after.
  bool Append(std::string_view text);
  bool Append(char c) { return Append(std::string_view(&c, 1)); }
  // Ends a paragraph: a '\n', unless the text so far already ends one.
  bool EndLine();
  bool Flush();

  bool Stopped() const { return stopped_; }
  // Bytes handed over or waiting: readers bound the text they produce.
  std::size_t Produced() const { return produced_; }

 private:
  const TextSink& sink_;
  std::size_t flushAt_;
  std::string pending_;
  std::size_t produced_ = 0;
  bool stopped_ = false;
  bool atLineStart_ = true;
};

}  // namespace trawlix::formats
