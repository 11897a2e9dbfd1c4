// What the system's shell knows of files: their types (a name, an icon, the
// program that opens them) and icons, which travel as URIs and become icon
// objects only in the icon factory. Operations are declared in the order of
// their slots.
#pragma once

#include <cstdint>

#include "framework/core/GlobalObjFactory.h"
#include "framework/core/String.h"

namespace vexa {

class IEnum;
class IURI;

// Width and height in pixels.
struct IconSize {
    int32_t width = 0;
    int32_t height = 0;
};

class IIcon : public virtual IBase {
public:
    // 0 x 0 when the icon cannot tell.
    virtual IconSize getSize() = 0;
};

class IIconFactory : public virtual IBase {
public:
    // Raises CError "Error loading icon '%URI%'." when there is no icon.
    virtual P<IIcon> loadIcon(IURI* uri, IconSize size) = 0;
    // Null when the URI names no icon that can be loaded.
    virtual P<IIcon> tryLoadIcon(IURI* uri, IconSize size) = 0;
    // A URI of one of the shell's stock icons; numbers outside the table give
    // the generic one.
    virtual P<IURI> getStockIconURI(int32_t number) = 0;
    // An icon whose 32-bit pixels (blue, green, red, alpha) travel in the
    // URI. `pixels` is the first row to store, `stride` the signed distance
    // in bytes from one stored row to the next.
    virtual P<IURI> getEmbeddedIconURI(const void* pixels, int32_t stride, int32_t height) = 0;
};

template <>
struct Creator<IIconFactory> {
    using Type = IIconFactory;
    static P<IIconFactory>& create(P<IIconFactory>& out);
};

class IFileType : public virtual IBase {
public:
    // Null when the type has no icon.
    virtual P<IURI> getIconURI() = 0;
    virtual String getName() = 0;
    // The extensions with their dot (".txt"), as strings.
    virtual P<IEnum> getExtensions() = 0;
    virtual String getApplicationName() = 0;
    // The "file" URI of the program that opens files of the type; null when
    // none is known.
    virtual P<IURI> getApplicationURI() = 0;
};

class IFileTypeVisitor : public virtual IBase {
public:
    // False ends the walk.
    virtual bool visit(IFileType* type, int32_t value) = 0;
};

class IFileTypesManager : public virtual IBase {
public:
    // Every known file type, then the groups of types of one kind (images,
    // audio, video, text, compressed, system files); false when the visitor
    // ended the walk. A null visitor only reads the list.
    virtual bool forEachFileType(IFileTypeVisitor* visitor, int32_t value) = 0;
    // The type of an extension such as ".txt"; null when none is known.
    virtual P<IFileType> getFileTypeByExtension(const String& extension) = 0;
    // The type of the file or folder named by the URI; null when none is known.
    virtual P<IFileType> getFileType(IURI* uri) = 0;
};

template <>
struct Creator<IFileTypesManager> {
    using Type = IFileTypesManager;
    static P<IFileTypesManager>& create(P<IFileTypesManager>& out);
};

}  // namespace vexa
