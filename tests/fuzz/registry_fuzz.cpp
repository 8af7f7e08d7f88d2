// Fuzzes the registry hive's text reader with a round trip: the tree read from
// any bytes writes out as text that reads back to the same tree, and writing
// that tree again gives the same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/RegistryText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace trawlix::platform;
  const ParsedRegistry first =
      ParseRegistryText(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string text = FormatRegistryText(first.tree);
  const ParsedRegistry second = ParseRegistryText(text);
  if (!(second.tree == first.tree)) {
    std::fprintf(stderr, "re-read tree differs\n");
    std::abort();
  }
  if (second.needsBackup || second.damagedLines != 0) {
    std::fprintf(stderr, "the writer's own output reads as damaged\n");
    std::abort();
  }
  if (FormatRegistryText(second.tree) != text) {
    std::fprintf(stderr, "a second write differs\n");
    std::abort();
  }
  return 0;
}
