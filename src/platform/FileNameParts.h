// How a file name splits into a name and an extension here: the extension is
// the text after the last dot, but on Linux a leading dot marks a hidden file,
// not an extension. Works on raw name bytes (a "." byte never sits inside a
// multi-byte UTF-8 sequence).
#pragma once

#include <cstddef>
#include <string_view>

namespace trawlix::platform {

// The position of the dot that starts `name`'s extension, or npos when it has
// none: "a.tar.gz" gives 5, ".config.old" gives 7, "name." gives 4 (an empty
// extension), ".bashrc" and "README" give npos.
std::size_t ExtensionDot(std::string_view name);

// `name` without its extension and that extension's dot.
std::string_view NameWithoutExtension(std::string_view name);

// The extension without its dot; empty when there is none.
std::string_view ExtensionOf(std::string_view name);

}  // namespace trawlix::platform
