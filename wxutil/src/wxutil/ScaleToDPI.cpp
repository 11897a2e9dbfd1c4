/*
 * Scales a size designed for 96 DPI by the primary monitor's DPI: 10 at 144 DPI gives 15.
 */
#include "wxutil/src/wxutil/ScaleToDPI.h"

#include "framework/core/SystemInformation.h"

namespace vexa::gui {

int32_t scaleToDPI(int32_t value) {
    int64_t dpi = get<ISystemInformation>()->getPrimaryMonitorDpi();
    return int32_t(int64_t(value) * dpi / 96);
}

}  // namespace vexa::gui
