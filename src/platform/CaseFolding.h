// Unicode simple case folding of one code point: the comparison key that
// makes "É" and "é" (and "K" and the Kelvin sign) equal.
#pragma once

namespace trawlix::platform {

char32_t FoldCase(char32_t c);

}  // namespace trawlix::platform
