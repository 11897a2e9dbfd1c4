// The image service: one registry of image loaders and savers that is itself
// a loader and a saver, delegating to the registered ones.
#pragma once

#include <cstdint>
#include <map>

#include "framework/core/Array.h"
#include "framework/core/Enum.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/core/String.h"
#include "framework/core/ValueList.h"
#include "framework/services/Stream.h"
#include "framework/services/URI.h"
#include "ui/common/Image.h"

namespace vexa::gui {

// Format code of the 32-bit BMP file.
inline constexpr int32_t imageFormatBMP = 0;

class IImageLoader : public virtual IBase {
public:
    // Null when this loader does not read the data.
    virtual P<IBase> tryLoad(IInStream* stream, IValueList* options, bool flag) = 0;
    virtual P<IBase> tryLoad(IURI* uri, IValueList* options, bool flag) = 0;
    // Never null: CFileFormatNotSupportedError where tryLoad gives null.
    virtual P<IBase> load(IInStream* stream, IValueList* options, bool flag) = 0;
    virtual P<IBase> load(IURI* uri, IValueList* options, bool flag) = 0;
    // The extensions read, as IURI gives them (from the last dot on).
    virtual P<IConstEnum> getExtensions() = 0;
};

class IImageSaver : public virtual IBase {
public:
    virtual bool canSave(int32_t format, IValueList* options, bool flag) = 0;
    virtual bool trySave(IImage* image, IOutStream* stream, int32_t format, IValueList* options, bool flag) = 0;
    virtual bool trySave(IImage* image, IURI* uri, int32_t format, IValueList* options, bool flag) = 0;
    // CFileFormatNotSupportedError where trySave gives false.
    virtual void save(IImage* image, IOutStream* stream, int32_t format, IValueList* options, bool flag) = 0;
    virtual void save(IImage* image, IURI* uri, int32_t format, IValueList* options, bool flag) = 0;
};

class IImageManager : public virtual IImageLoader, public virtual IImageSaver {
public:
    virtual void addLoader(IImageLoader* loader) = 0;
    virtual void removeLoader(IImageLoader* loader) = 0;
    virtual void addSaver(IImageSaver* saver) = 0;
    virtual void removeSaver(IImageSaver* saver) = 0;
};

// Used on the GUI thread only; takes no lock.
class CImageManager : public CObject, public virtual IImageManager {
public:
    CImageManager();

    void addLoader(IImageLoader* loader) override;
    void removeLoader(IImageLoader* loader) override;
    void addSaver(IImageSaver* saver) override;
    void removeSaver(IImageSaver* saver) override;

    // By stream: the loader of the URI's extension, then every loader from
    // the most recently added to the first, rewinding between attempts.
    P<IBase> tryLoad(IInStream* stream, IValueList* options, bool flag) override;
    // By URI: the loader of the extension, then every loader in registration
    // order; no image at all raises CError, so this never returns null.
    P<IBase> tryLoad(IURI* uri, IValueList* options, bool flag) override;
    P<IBase> load(IInStream* stream, IValueList* options, bool flag) override;
    P<IBase> load(IURI* uri, IValueList* options, bool flag) override;
    // Every loader's extensions in registration order, unchanged.
    P<IConstEnum> getExtensions() override;

    bool canSave(int32_t format, IValueList* options, bool flag) override;
    bool trySave(IImage* image, IOutStream* stream, int32_t format, IValueList* options, bool flag) override;
    bool trySave(IImage* image, IURI* uri, int32_t format, IValueList* options, bool flag) override;
    void save(IImage* image, IOutStream* stream, int32_t format, IValueList* options, bool flag) override;
    void save(IImage* image, IURI* uri, int32_t format, IValueList* options, bool flag) override;

private:
    IImageLoader* loaderAt(int32_t index);
    IImageSaver* saverAt(int32_t index);
    IImageLoader* loaderForExtension(const String& extension);

    P<IArray> loaders;
    P<IArray> savers;
    // Lower-cased extension to the loader that owns it; the loaders array
    // keeps the loaders alive.
    std::map<String, IImageLoader*> extensions;
};

}  // namespace vexa::gui

namespace vexa {

template <>
struct Creator<gui::IImageManager> {
    using Type = gui::IImageManager;
    // A new manager with the BMP saver registered.
    static P<Type>& create(P<Type>& out);
};

}  // namespace vexa
