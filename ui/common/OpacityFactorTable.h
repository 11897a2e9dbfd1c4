// Opacity scaling by one multiplication and one shift: for any 8-bit value v
// and opacity a, (v * factor(a)) >> 16 equals floor(v * a / 255).
#pragma once

#include <cstdint>

#include "framework/core/Object.h"

namespace vexa::gui {

class COpacityFactorTable : public CObject {
public:
    COpacityFactorTable();
    uint32_t operator[](uint8_t opacity) const { return factors[opacity]; }

private:
    uint32_t factors[256];
};

}  // namespace vexa::gui
