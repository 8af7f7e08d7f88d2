#pragma once

#include <QColor>

namespace trawlix {

// A colour of the skin's scheme, held as 0xRRGGBB.
inline QColor SchemeColor(quint32 rgb) {
  return QColor::fromRgb(static_cast<QRgb>(rgb));
}

}  // namespace trawlix
