/*
 * Enables or disables the box, then repaints it fully, returning whether the state changed.
 */
#include "ui/common/BitmapComboBox.h"

namespace common::components::wx {

bool CBitmapComboBox::Enable(bool enable) {
    const bool changed = wxBitmapComboBox::Enable(enable);
    Refresh(true);
    return changed;
}

}  // namespace common::components::wx
