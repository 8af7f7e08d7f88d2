// The name/extension split of file names.
#include "platform/FileNameParts.h"

namespace trawlix::platform {

std::size_t ExtensionDot(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // A dot in front of everything else hides the file; it starts no extension.
  return dot == 0 ? std::string_view::npos : dot;
}

std::string_view NameWithoutExtension(std::string_view name) {
  const std::size_t dot = ExtensionDot(name);
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

std::string_view ExtensionOf(std::string_view name) {
  const std::size_t dot = ExtensionDot(name);
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

}  // namespace trawlix::platform
