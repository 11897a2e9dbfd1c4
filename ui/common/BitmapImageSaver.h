// The saver of format 0: 32-bit uncompressed BMP files.
#pragma once

#include "ui/common/ImageManager.h"

namespace vexa::gui {

class CBitmapImageSaver : public CObject, public virtual IImageSaver {
public:
    bool canSave(int32_t format, IValueList* options, bool flag) override { return format == imageFormatBMP; }
    // The rows go out bottom-up, as BMP readers expect with a positive height,
    // so the file shows the image the right way up. An image too large for
    // the file's 32-bit sizes, or of negative size, raises CInvalidArgError
    // before anything is written.
    bool trySave(IImage* image, IOutStream* stream, int32_t format, IValueList* options, bool flag) override;
    bool trySave(IImage* image, IURI* uri, int32_t format, IValueList* options, bool flag) override;
    void save(IImage* image, IOutStream* stream, int32_t format, IValueList* options, bool flag) override;
    void save(IImage* image, IURI* uri, int32_t format, IValueList* options, bool flag) override;
};

}  // namespace vexa::gui
