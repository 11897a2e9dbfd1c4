// The framework's icons as the toolkit's icons and bitmaps, for menu images.
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>

namespace vexa {
class IIcon;
}

// The icon's picture as a toolkit icon; the framework icon keeps its handle.
// Raises vexa::CCastError when the icon is no Windows icon; no icon gives an
// invalid toolkit icon.
wxIcon wxIconFromIcon(vexa::IIcon* icon);

// The icon drawn into a 32-bit bitmap of its size, its transparency kept.
wxBitmap bitmapFromIcon(vexa::IIcon* icon);
