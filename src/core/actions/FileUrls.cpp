// File URLs from raw path bytes.
#include "core/actions/FileUrls.h"

namespace trawlix {
namespace {

// The ranges are ASCII, so the locale plays no part and bytes from 0x80 up are escaped.
bool IsKeptInUrl(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '/';
}

}  // namespace

QByteArray FileUrlOfRawPath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  QByteArray url("file://");
  url.reserve(url.size() + static_cast<qsizetype>(path.size()));
  for (const char ch : path) {
    // A plain char may be signed, and a negative value would index before kHex. Byte 0xE9 becomes
    // 233, whose halves 14 and 9 give "%E9".
    const auto c = static_cast<unsigned char>(ch);
    if (IsKeptInUrl(c)) {
      url.append(ch);
    } else {
      url.append('%');
      url.append(kHex[c >> 4]);
      url.append(kHex[c & 15]);
    }
  }
  return url;
}

QByteArray UriListOfRawPaths(const std::vector<std::string>& paths) {
  QByteArray list;
  for (const std::string& path : paths)
    list += FileUrlOfRawPath(path) + "\r\n";
  return list;
}

QByteArray GnomeCopiedFilesOfRawPaths(const std::vector<std::string>& paths) {
  // The line feed goes before each URL, so the list has none at its end.
  QByteArray list("copy");
  for (const std::string& path : paths)
    list += '\n' + FileUrlOfRawPath(path);
  return list;
}

}  // namespace trawlix
