// Icons and the URIs that name them. Every icon travels as a URI; only the
// icon factory turns one into an icon object. The schemes:
//   winsysicon:<index>            an icon of the system image list
//   iconfile:<path>#<index>       an icon taken from a file
//   winresicon:<module>[,<index>] an icon extracted from a module or icon file
//   embeddedresourceicon:<base64> the pixels themselves: 32-bit width and
//                                 height, then the rows top first, 4 bytes a
//                                 pixel (blue, green, red, alpha)
//   winModRes://<module>/<name>   an icon resource of a loaded module ("*"
//                                 stands for "#")
//   winHandle:/<handle>           an existing icon handle
// and any URI of an image file.
#pragma once

#include <cstdint>

#include "framework/core/Shell.h"
#include "framework/services/URI.h"
#include "platform/winapi/WinApi.h"

namespace vexa::win32 {

class IWin32Icon : public virtual IIcon {
public:
    virtual void setOwnsHandle(bool owns) = 0;
    virtual bool ownsHandle() = 0;
    virtual HICON getHandle() = 0;
};

class CIcon : public CObject, public virtual IWin32Icon {
public:
    CIcon(HICON handle, bool owns) : handle(handle), owns(owns) {}
    // Destroys the handle when it owns it.
    ~CIcon() override;

    // The colour picture's size; a monochrome icon's mask holds two pictures
    // one above the other, so it is half as high as its mask.
    IconSize getSize() override;
    void setOwnsHandle(bool value) override { owns = value; }
    bool ownsHandle() override { return owns; }
    HICON getHandle() override { return handle; }

private:
    HICON handle;
    bool owns;
};

// A "winHandle" URI that owns its handle until the handle is loaded as an
// icon (releaseHandle) or the URI goes.
class CWin32IconHandleURI : public CURI {
public:
    explicit CWin32IconHandleURI(HICON handle);
    ~CWin32IconHandleURI() override;

    void releaseHandle() { handle = nullptr; }
    HICON getHandle() const { return handle; }

private:
    HICON handle;
};

class CIconFactory : public CObject, public virtual IIconFactory {
public:
    CIconFactory();

    P<IIcon> loadIcon(IURI* uri, IconSize size) override;
    // Null for a URI that names no icon that can be had. Raises CParseError
    // for a "winsysicon" index that is no number. An "embeddedresourceicon"
    // whose stated size is over 256 or does not match the pixels it carries
    // exactly gives null.
    P<IIcon> tryLoadIcon(IURI* uri, IconSize size) override;
    P<IURI> getStockIconURI(int32_t number) override;
    P<IURI> getEmbeddedIconURI(const void* pixels, int32_t stride, int32_t height) override;

private:
    HICON loadEmbeddedIcon(IURI* uri);

    HIMAGELIST systemImageList = nullptr;
    bool modernShell = false;
};

P<IWin32Icon> createIconFromHandle(HICON handle, bool owns);
P<IWin32Icon> createOwnedIcon(HICON handle);
P<IURI> createSystemIconURI(int32_t index);
// From an icon location (a system path) and the index of the icon in it.
P<IURI> createIconFileURI(const String& location, int32_t index);
// The URI takes the handle over.
P<IURI> createIconHandleURI(HICON handle);
// The loader of "winModRes", "winHandle" and image file URIs; 0 when there
// is no icon. A "winHandle" URI made by createIconHandleURI hands its handle
// over once; a "winHandle" URI of any other kind gives 0.
HICON loadIconFromURI(IURI* uri, int32_t width, int32_t height, UINT flags);

}  // namespace vexa::win32
