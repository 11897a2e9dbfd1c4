// Pixel sizes designed for 96 DPI, turned into pixels of the primary monitor.
#pragma once

#include <cstdint>

namespace vexa::gui {

// value x DPI / 96, truncated toward zero; the DPI is asked for on every call.
int32_t scaleToDPI(int32_t value);

}  // namespace vexa::gui
