#include "core/PictureBitmap.h"

#include <wx/filename.h>
#include <wx/image.h>

#include <algorithm>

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

namespace {

wxBitmap rescaled(const wxBitmap& bitmap, int width, int height) {
    // A very long, thin picture must not shrink to nothing: the toolkit cannot
    // make an image without pixels.
    wxImage image = bitmap.ConvertToImage();
    image.Rescale(std::max(width, 1), std::max(height, 1), wxIMAGE_QUALITY_NORMAL);
    return wxBitmap(image, -1);
}

}  // namespace

wxBitmap scaleBitmapToFit(wxBitmap bitmap, int maxWidth, int maxHeight) {
    // A picture that failed to load has no size to fit.
    if (!bitmap.IsOk()) return bitmap;
    int width = bitmap.GetWidth();
    int height = bitmap.GetHeight();
    if (width >= height) {
        if (width > maxWidth) {
            float factor = float(maxWidth) / float(width);
            return rescaled(bitmap, maxWidth, int(float(height) * factor));
        }
        if (width > height) return bitmap;
    }
    if (height <= maxHeight) return bitmap;
    float factor = float(maxHeight) / float(height);
    return rescaled(bitmap, int(float(width) * factor), maxHeight);
}

}  // namespace plv::core
