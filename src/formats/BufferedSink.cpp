/*
 * Text gathers in one string and goes to the sink when it reaches the flush size; the owner has to
 * call Flush at the end, since destruction delivers nothing.
 */
#include "formats/BufferedSink.h"

namespace trawlix::formats {

BufferedSink::BufferedSink(const TextSink& sink, std::size_t flushAt)
    : sink_(sink), flushAt_(flushAt) {
  pending_.reserve(flushAt_);
}

bool BufferedSink::Append(std::string_view text) {
  if (stopped_) return false;
  if (text.empty()) return true;
  pending_.append(text);
  produced_ += text.size();
  atLineStart_ = text.back() == '\n';
  if (pending_.size() >= flushAt_) return Flush();
  return true;
}

bool BufferedSink::EndLine() {
  if (stopped_) return false;
  if (atLineStart_) return true;
  return Append('\n');
}

bool BufferedSink::Flush() {
  if (stopped_) return false;
  if (pending_.empty()) return true;
  const bool goOn = sink_(pending_);
  // Cleared whatever the sink answers, so no piece is handed over twice.
  pending_.clear();
  stopped_ = !goOn;
  return goOn;
}

}  // namespace trawlix::formats
