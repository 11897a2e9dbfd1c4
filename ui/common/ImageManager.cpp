/*
 * Keeps the registered image loaders and savers in two arrays, plus a map from lower-case
 * extension to loader, and tries them in turn. Loading asks the loader for the stream's or URI's
 * extension first, then every loader. When there is more than one loader, stream loading rewinds
 * through a marker between attempts and wraps a non-resettable stream in an emulator. Saving tries
 * savers newest first, each only if it claims the format. The load and save forms throw where the
 * try forms give null or false. The creator at the end builds a manager holding only the BMP saver
 * and no loader.
 */
#include "ui/common/ImageManager.h"

#include "framework/core/Create.h"
#include "framework/core/Exception.h"
#include "framework/core/URIErrors.h"
#include "framework/services/ResetableStreamEmulator.h"
#include "ui/common/BitmapImageSaver.h"

namespace vexa::gui {

namespace {

// Lower-casing makes lookups ignore case, because addLoader also stores its keys lower-cased.
String lowerExtension(IURI* uri) {
    if (!uri || !uri->hasExtension()) return String();
    return uri->getExtension().toLowerCase();
}

}  // namespace

CImageManager::CImageManager() {
    createObjectAs<CArray>(loaders, 10);
    createObjectAs<CArray>(savers, 10);
}

IImageLoader* CImageManager::loaderAt(int32_t index) {
    return interfaceCast<IImageLoader>(loaders->get(index));
}

IImageSaver* CImageManager::saverAt(int32_t index) {
    return interfaceCast<IImageSaver>(savers->get(index));
}

IImageLoader* CImageManager::loaderForExtension(const String& extension) {
    auto found = extensions.find(extension);
    return found == extensions.end() ? nullptr : found->second;
}

// A later loader takes over an extension that an earlier one already mapped, and elements that are
// not strings are skipped.
void CImageManager::addLoader(IImageLoader* loader) {
    if (!loader) return;
    loaders->add(loader);
    P<IConstEnum> names = loader->getExtensions();
    while (names && names->hasMoreElements()) {
        PC<IBase> element = names->nextConstElement();
        auto* text = interfaceCast<IString>(const_cast<IBase*>(element.get()));
        if (text) extensions[String(text).toLowerCase()] = loader;
    }
}

// Removing a loader erases its map entries but does not give a taken-over extension back to the
// earlier loader. indexOf removes only one array entry.
void CImageManager::removeLoader(IImageLoader* loader) {
    if (!loader) return;
    // The map's pointers are dropped before the array may release the loader.
    for (auto it = extensions.begin(); it != extensions.end();)
        it = it->second == loader ? extensions.erase(it) : std::next(it);
    int32_t index = loaders->indexOf(loader);
    if (index >= 0) loaders->removeAt(index);
}

void CImageManager::addSaver(IImageSaver* saver) {
    if (saver) savers->add(saver);
}

void CImageManager::removeSaver(IImageSaver* saver) {
    if (!saver) return;
    int32_t index = savers->indexOf(saver);
    if (index >= 0) savers->removeAt(index);
}

P<IBase> CImageManager::tryLoad(IInStream* stream, IValueList* options, bool flag) {
    P<IInStream> in(stream);
    const int32_t count = loaders->getCount();
    IResetableInStream* resetable = interfaceCast<IResetableInStream>(stream);
    // The emulator replaces the stream only when several loaders may need to read it again; with a
    // single loader the stream is read as given.
    if (!resetable && count > 1) {
        P<CResetableInStreamEmulator> wrapper;
        createObject(wrapper, stream, false, nullptr);
        resetable = wrapper.get();
        in = P<IInStream>(wrapper.get());
    }

    // The marker is set before the loader of the extension reads, so that
    // the full search starts from the first byte again when it fails.
    P<IStreamMarker> marker;
    if (count > 1 && resetable) marker = resetable->createMarker();
    P<IURI> uri = in->uri();
    if (uri && uri->hasExtension()) {
        if (IImageLoader* loader = loaderForExtension(lowerExtension(uri.get()))) {
            P<IBase> image = loader->tryLoad(in.get(), options, flag);
            if (image) return image;
            if (marker) resetable->reset(marker.get());
        }
    }

    // The loader for the extension is also in the array, so it is tried again here. This pass goes
    // from newest to oldest, unlike the URI form, and skips the reset after the last loader
    // because nothing reads after it.
    for (int32_t i = count - 1; i >= 0; --i) {
        P<IBase> image = loaderAt(i)->tryLoad(in.get(), options, flag);
        if (image) return image;
        if (i > 0 && marker) resetable->reset(marker.get());
    }
    return nullptr;
}

P<IBase> CImageManager::tryLoad(IURI* uri, IValueList* options, bool flag) {
    if (IImageLoader* loader = loaderForExtension(lowerExtension(uri))) {
        // When every loader fails, this form throws CError naming the URI instead of returning
        // null.
        P<IBase> image = loader->tryLoad(uri, options, flag);
        if (image) return image;
    }
    for (int32_t i = 0; i < loaders->getCount(); ++i) {
        P<IBase> image = loaderAt(i)->tryLoad(uri, options, flag);
        if (image) return image;
    }
    throw CError(String("could not find a valid image loader for uri: ") + (uri ? uri->toASCIIString() : String()),
                 String(null));
}

P<IBase> CImageManager::load(IInStream* stream, IValueList* options, bool flag) {
    P<IBase> image = tryLoad(stream, options, flag);
    // A null stream gives the error a null URI.
    if (!image) throw CFileFormatNotSupportedError(stream ? stream->uri().get() : nullptr);
    return image;
}

P<IBase> CImageManager::load(IURI* uri, IValueList* options, bool flag) {
    P<IBase> image = tryLoad(uri, options, flag);
    if (!image) throw CFileFormatNotSupportedError(uri);
    return image;
}

// Concatenates each loader's list in array order, keeping duplicates and the loaders' own letter
// case.
P<IConstEnum> CImageManager::getExtensions() {
    P<IArray> all;
    createObjectAs<CArray>(all, 10);
    for (int32_t i = 0; i < loaders->getCount(); ++i) {
        P<IConstEnum> names = loaderAt(i)->getExtensions();
        while (names && names->hasMoreElements())
            all->add(const_cast<IBase*>(names->nextConstElement().get()));
    }
    return arrayToConstEnum(all);
}

// Savers are checked newest first, so a later saver takes precedence over an earlier one for the
// same format.
bool CImageManager::canSave(int32_t format, IValueList* options, bool flag) {
    for (int32_t i = savers->getCount() - 1; i >= 0; --i)
        if (saverAt(i)->canSave(format, options, flag)) return true;
    return false;
}

bool CImageManager::trySave(IImage* image, IOutStream* stream, int32_t format, IValueList* options, bool flag) {
    for (int32_t i = savers->getCount() - 1; i >= 0; --i) {
        IImageSaver* saver = saverAt(i);
        // A saver that claims the format but returns false lets the next older saver try.
        if (saver->canSave(format, options, flag) && saver->trySave(image, stream, format, options, flag)) return true;
    }
    return false;
}

bool CImageManager::trySave(IImage* image, IURI* uri, int32_t format, IValueList* options, bool flag) {
    for (int32_t i = savers->getCount() - 1; i >= 0; --i) {
        IImageSaver* saver = saverAt(i);
        if (saver->canSave(format, options, flag) && saver->trySave(image, uri, format, options, flag)) return true;
    }
    return false;
}

void CImageManager::save(IImage* image, IOutStream* stream, int32_t format, IValueList* options, bool flag) {
    if (!trySave(image, stream, format, options, flag))
        throw CFileFormatNotSupportedError(stream ? stream->uri().get() : nullptr);
}

void CImageManager::save(IImage* image, IURI* uri, int32_t format, IValueList* options, bool flag) {
    if (!trySave(image, uri, format, options, flag)) throw CFileFormatNotSupportedError(uri);
}

}  // namespace vexa::gui

namespace vexa {

// Only a BMP saver is registered, so loading fails until loaders are added, and saving handles the
// BMP format.
P<gui::IImageManager>& Creator<gui::IImageManager>::create(P<gui::IImageManager>& out) {
    P<gui::CImageManager> manager;
    createObject(manager);
    P<gui::CBitmapImageSaver> saver;
    createObject(saver);
    manager->addSaver(saver.get());
    out = std::move(manager);
    return out;
}

}  // namespace vexa
