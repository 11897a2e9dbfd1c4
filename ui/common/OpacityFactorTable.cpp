/*
 * Fills the opacity factor table once at construction as 65536 * a / 255 + 1, so opacity 255 gives
 * 65537.
 */
#include "ui/common/OpacityFactorTable.h"

namespace vexa::gui {

COpacityFactorTable::COpacityFactorTable() {
    for (uint32_t a = 0; a < 256; ++a) factors[a] = 65536 * a / 255 + 1;
}

}  // namespace vexa::gui
