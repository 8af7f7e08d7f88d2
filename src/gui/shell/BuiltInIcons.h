// The program's own 81 small file-type pictures, drawn as SVG resources
// (scripts/make-builtin-icons.py writes them) and rendered at 16 x 16.
#pragma once

#include <QImage>

namespace trawlix {

// Picture `number` (0 to 80) as a 16 x 16 image; a null image for other numbers.
QImage BuiltInPicture(int number);

}  // namespace trawlix
