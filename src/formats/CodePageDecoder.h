// Bytes of a Windows code page (as RTF's \ansicpg names it) turned into UTF-8
// through iconv; a byte the code page has no character for becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace trawlix::formats {

class CodePageDecoder {
 public:
  // Falls back to code page 1252 when iconv does not know `codePage`.
  explicit CodePageDecoder(int codePage = 1252);
  ~CodePageDecoder();
  CodePageDecoder(const CodePageDecoder&) = delete;
  CodePageDecoder& operator=(const CodePageDecoder&) = delete;

  // Appends the UTF-8 of `bytes` to `out`. A multi-byte character split at
  // the end of `bytes` is decoded as it stands: callers pass whole runs.
  void Decode(std::string_view bytes, std::string& out);
  int CodePage() const { return codePage_; }

 private:
  void* converter_ = nullptr;  // iconv_t, or null when iconv knew neither code page
  int codePage_ = 1252;
};

}  // namespace trawlix::formats
