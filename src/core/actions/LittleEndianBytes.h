// Appending integers as little-endian bytes, the byte order of the .xls
// records and of the compound-file container around them.
#pragma once

#include <cstdint>
#include <string>

namespace trawlix::little_endian {

inline void Put8(std::string& out, std::uint8_t value) {
  out += char(value);
}

inline void Put16(std::string& out, std::uint16_t value) {
  out += char(value & 0xFF);
  out += char(value >> 8);
}

inline void Put32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out += char((value >> shift) & 0xFF);
}

}  // namespace trawlix::little_endian
