/*
 * Loads a picture through the image manager into a new toolkit bitmap that the caller owns.
 * loadBitmap asks for a larger size when a side is under 100. toolkitImageOf then copies the
 * loaded RGBA image row by row into a toolkit image with a separate alpha plane, and loadBitmap
 * scales the result back down. A framework exception anywhere on the way is replaced by
 * blankImage, a fully transparent image.
 */
#include "ui/common/LoadBitmap.h"

#include <wx/image.h>

#include <algorithm>
#include <cstring>

#include "framework/core/Create.h"
#include "framework/core/Exception.h"
#include "framework/core/ValueList.h"
#include "ui/common/ImageManager.h"
#include "ui/common/ImageScan.h"

namespace wxutil {

namespace {

// Sides below 1 become 1, since the toolkit image needs a positive size; every alpha byte is
// zeroed, so the image is fully transparent.
wxImage blankImage(int width, int height) {
    wxImage image(std::max(1, width), std::max(1, height));
    image.InitAlpha();
    std::memset(image.GetAlpha(), 0, size_t(image.GetWidth()) * size_t(image.GetHeight()));
    return image;
}

// The image's rows as red, green, blue and alpha bytes, into a toolkit image.
wxImage toolkitImageOf(vexa::gui::IRGBAImage& picture) {
    // The scan is wrapped in a converter to the red, green, blue, alpha byte layout, so each row
    // read below holds four bytes per pixel in that order.
    vexa::P<vexa::gui::CRGBAImageScan> scan = vexa::makeObject<vexa::gui::CRGBAImageScan>(&picture);
    vexa::gui::CRGBAPixelFormat layout = vexa::gui::rgbaBytesPixelFormat();
    vexa::P<vexa::gui::CRGBAImageScanConverter> rows =
        vexa::makeObject<vexa::gui::CRGBAImageScanConverter>(scan.get(), layout);
    const vexa::gui::ImageSize size = picture.getSize();
    if (size.width <= 0 || size.height <= 0) throw vexa::CError(vexa::String("the image is empty"), vexa::String());
    wxImage image(size.width, size.height, false);
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    // Stops after the converter's last row, at a null row, or once height rows are filled. Pixel
    // (x, y) sits at y * width + x: three bytes in the colour plane and one in the alpha plane.
    for (int y = 0; rows->nextRow(); ++y) {
        const uint8_t* row = rows->getRow(0);
        if (!row || y >= size.height) break;
        for (int x = 0; x < size.width; ++x) {
            const size_t at = size_t(y) * size.width + x;
            rgb[3 * at] = row[4 * x];
            rgb[3 * at + 1] = row[4 * x + 1];
            rgb[3 * at + 2] = row[4 * x + 2];
            alpha[at] = row[4 * x + 3];
        }
    }
    return image;
}

}  // namespace

wxBitmap* loadBitmap(vexa::IURI* uri, int width, int height) {
    wxImage image;
    try {
        vexa::P<vexa::IValueList> options;
        vexa::createObjectAs<vexa::CValueList>(options);
        int wantedWidth = width, wantedHeight = height;
        bool raised = false;
        // Small sizes are loaded 4 times larger when a side is under 20, else twice: 16 x 16 asks
        // for 64 x 64, and 50 x 120 asks for 100 x 240.
        if (width < 100 || height < 100) {
            const int factor = width < 20 || height < 20 ? 4 : 2;
            wantedWidth = width * factor;
            wantedHeight = height * factor;
            raised = true;
        }
        options->setInt(vexa::String("width"), wantedWidth);
        options->setInt(vexa::String("height"), wantedHeight);
        vexa::P<vexa::IBase> loaded = vexa::get<vexa::gui::IImageManager>()->load(uri, options.get(), false);
        image = toolkitImageOf(*vexa::interfaceCastOrThrow<vexa::gui::IRGBAImage>(loaded));
        // Only a raised load is scaled back, and only when the asked size is positive.
        if (raised && width > 0 && height > 0) image.Rescale(width, height, wxIMAGE_QUALITY_HIGH);
    } catch (const vexa::CException&) {
        image = blankImage(width, height);
    }
    return new wxBitmap(image);
}

}  // namespace wxutil
