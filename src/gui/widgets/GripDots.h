// The grip of dots that borderless windows show where they can be dragged or
// resized.
#pragma once

#include <QPixmap>

namespace trawlix {

// `columns` by `rows` dots 4 px apart; `embossed` adds a light shadow so the
// grip also shows on a dark panel.
QPixmap GripDotsPixmap(int columns, int rows, bool embossed = false);

}  // namespace trawlix
