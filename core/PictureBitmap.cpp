#include "core/PictureBitmap.h"

#include <wx/filename.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdint>

namespace plv::core {

wxBitmap loadPictureBitmap(const wxString& path) {
    wxString extension = wxFileName(path).GetExt().Lower();
    wxBitmapType type = wxBITMAP_TYPE_ANY;
    if (extension == "png")
        type = wxBITMAP_TYPE_PNG;
    else if (extension == "jpg" || extension == "jpeg")
        type = wxBITMAP_TYPE_JPEG;
    wxImage image;
    if (!image.LoadFile(path, type, 0)) return wxBitmap();
    return wxBitmap(image, -1);
}

wxBitmap scaleBitmapToFit(wxBitmap bitmap, int maxWidth, int maxHeight) {
    // A picture that failed to load has no size to fit.
    if (!bitmap.IsOk()) return bitmap;
    int64_t width = bitmap.GetWidth();
    int64_t height = bitmap.GetHeight();
    if (width <= maxWidth && height <= maxHeight) return bitmap;
    // Both sides must fit: the side with less room sets the factor, and takes
    // the box's size exactly; the other is truncated, in integers, so that no
    // rounding of a factor makes it one pixel too small or too large.
    int64_t newWidth = maxWidth, newHeight = maxHeight;
    if (width * maxHeight >= height * maxWidth)
        newHeight = height * maxWidth / width;
    else
        newWidth = width * maxHeight / height;
    // A very long, thin picture must not shrink to nothing: the toolkit cannot
    // make an image without pixels.
    wxImage image = bitmap.ConvertToImage();
    image.Rescale(int(std::max<int64_t>(newWidth, 1)), int(std::max<int64_t>(newHeight, 1)), wxIMAGE_QUALITY_NORMAL);
    return wxBitmap(image, -1);
}

}  // namespace plv::core
