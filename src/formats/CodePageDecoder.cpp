/*
 * Builds an iconv name from a code page number, opens one converter to UTF-8 per decoder, and
 * passes each run through a fixed stack buffer, appending what comes out to the caller's string.
 */
#include "formats/CodePageDecoder.h"

#include <iconv.h>

#include <cerrno>
#include <string>

#include "platform/Utf8.h"

namespace trawlix::formats {

namespace {

iconv_t OpenConverter(int codePage) {
  std::string name;
  if (codePage == 65001) {
    name = "UTF-8";
  } else if (codePage == 10000) {
    name = "MACINTOSH";
  } else {
    name = "CP" + std::to_string(codePage);
  }
  return iconv_open("UTF-8", name.c_str());
}

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

}  // namespace

CodePageDecoder::CodePageDecoder(int codePage) : codePage_(codePage) {
  // Zero and negative numbers skip iconv and go straight to 1252.
  iconv_t converter = codePage > 0 ? OpenConverter(codePage) : kNoConverter;
  if (converter == kNoConverter) {
    codePage_ = 1252;
    converter = OpenConverter(codePage_);
  }
  if (converter != kNoConverter) converter_ = converter;
}

CodePageDecoder::~CodePageDecoder() {
  if (converter_) iconv_close(static_cast<iconv_t>(converter_));
}

void CodePageDecoder::Decode(std::string_view bytes, std::string& out) {
  if (!converter_) {
    // Latin-1, which iconv always knows; only reached if it knew no code page at all.
    for (const char c : bytes)
      platform::AppendUtf8(out, static_cast<unsigned char>(c));
    return;
  }
  auto* converter = static_cast<iconv_t>(converter_);
  // Returns the converter to its initial state, so a run that broke off earlier cannot affect this
  // one.
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  char buffer[1024];
  while (inLeft > 0) {
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t done = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    if (done != static_cast<std::size_t>(-1)) break;
    // E2BIG only means the 1024-byte buffer is full; in and inLeft already stand past what was
    // converted.
    if (errno == E2BIG) continue;
    // An invalid or truncated sequence: one replacement character, then on.
    platform::AppendUtf8(out, 0xFFFD);
    // Skips a single byte, so a valid character right after the bad one is still decoded.
    ++in;
    --inLeft;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
  }
}

}  // namespace trawlix::formats
