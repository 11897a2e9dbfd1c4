/*
 * Turns icon URIs into icon objects that wrap HICON handles, and builds the URIs for system, file,
 * handle, stock and embedded icons. CIconFactory::tryLoadIcon picks a loader by the URI's scheme:
 * the system image list, an icon file, extraction from a module, or embedded base64 pixels. Any
 * other scheme goes to loadIconFromURI, which covers "winModRes", "winHandle" and image-file URIs.
 * Every handle the factory obtains ends in a CIcon that owns it. getEmbeddedIconURI and
 * loadEmbeddedIcon are a matched pair: one writes a width/height header and the pixel rows as
 * base64, and the other reads them back after checking the stated size. The constructor captures
 * the system image list and the shell-version flag once, and later calls read them.
 */
#include "framework/win32/Icons.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/core/Number.h"
#include "framework/services/Base64Stream.h"
#include "framework/services/StringInStream.h"
#include "framework/services/StringLocalizer.h"
#include "framework/services/StringOutStream.h"
#include "framework/win32/Pathes.h"
#include "framework/win32/TimeManager.h"

namespace vexa::win32 {

namespace {

// A null string, passed for every URI component that is left out.
const String absent{null};

// The largest side an embedded picture may state.
constexpr int32_t largestEmbeddedSide = 256;

// Goes through a "file" URI so that uriToPath turns a URI-style path into a system path.
String windowsPathOfFile(const String& path) {
    P<IURI> file = createURIFromSchemePath(String(u"file"), path);
    String out;
    return uriToPath(out, file.get(), false);
}

// Writes the lowest byte first. For example, 16 becomes the bytes 16, 0, 0, 0.
void appendInt32(std::string& bytes, int32_t value) {
    for (int i = 0; i < 4; ++i) bytes += char(uint32_t(value) >> (8 * i) & 0xFF);
}

// Reads four bytes as a little-endian int32, for example 0x20, 0, 0, 0 gives 32; the caller must
// ensure bytes up to at + 3 exist.
int32_t readInt32(const std::vector<uint8_t>& bytes, size_t at) {
    return int32_t(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                   uint32_t(bytes[at + 3]) << 24);
}

}  // namespace

// ---- icons ------------------------------------------------------------------------------

CIcon::~CIcon() {
    // A borrowed handle (owns false) is left to whoever lent it.
    if (owns && handle) DestroyIcon(handle);
}

// GetIconInfo returns bitmaps that the caller must delete, which is why both are deleted at the
// end once the call has succeeded; on failure the default IconSize is returned.
IconSize CIcon::getSize() {
    IconSize size;
    ICONINFO info{};
    if (!GetIconInfo(handle, &info)) return size;
    BITMAP bitmap{};
    if (info.hbmColor) {
        // std::abs because a top-down bitmap reports a negative height.
        if (GetObjectW(info.hbmColor, sizeof bitmap, &bitmap)) size = {std::abs(bitmap.bmWidth), std::abs(bitmap.bmHeight)};
    } else if (info.hbmMask && GetObjectW(info.hbmMask, sizeof bitmap, &bitmap)) {
        // For example, a 32×64 mask gives a 32×32 icon.
        size = {std::abs(bitmap.bmWidth), std::abs(bitmap.bmHeight) / 2};
    }
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return size;
}

// `owns` decides whether the CIcon destroys the handle when it goes.
P<IWin32Icon> createIconFromHandle(HICON handle, bool owns) {
    P<IWin32Icon> icon;
    return createObjectAs<CIcon>(icon, handle, owns);
}

P<IWin32Icon> createOwnedIcon(HICON handle) {
    return createIconFromHandle(handle, true);
}

// ---- icon URIs ----------------------------------------------------------------------------

CWin32IconHandleURI::CWin32IconHandleURI(HICON handle)
    : CURI(String(u"winHandle"), String::fromUTF8("/" + std::to_string(reinterpret_cast<std::uintptr_t>(handle))),
           absent, absent, absent, absent, absent),
      handle(handle) {}

// The handle is still set only if no loader has taken it through releaseHandle.
CWin32IconHandleURI::~CWin32IconHandleURI() {
    if (handle) DestroyIcon(handle);
}

// For example, index 3 gives "winsysicon:3".
P<IURI> createSystemIconURI(int32_t index) {
    return createURIFromString(String("winsysicon:") + intToString(index));
}

// Takes the path and host from the "file" URI of the location and stores the index as the
// fragment, which tryLoadIcon later appends as ",index".
P<IURI> createIconFileURI(const String& location, int32_t index) {
    P<IURI> file;
    pathToUri(file, location);
    return createURIFromComponents(String(u"iconfile"), file->getPath(), file->getHost(), absent, absent, absent,
                                   intToString(index));
}

// The new URI object becomes the owner of the handle.
P<IURI> createIconHandleURI(HICON handle) {
    P<IURI> uri;
    return createObjectAs<CWin32IconHandleURI>(uri, handle);
}

HICON loadIconFromURI(IURI* uri, int32_t width, int32_t height, UINT flags) {
    if (!uri) return nullptr;
    if (uri->isScheme(String(u"winModRes"))) {
        // A non-empty authority is read as a decimal module handle; without one, the process's own
        // module is used.
        String authority = uri->getAuthority();
        HMODULE module = !authority->isNull() && !authority->isEmpty()
                             ? reinterpret_cast<HMODULE>(std::intptr_t(parseInt64(authority)))
                             : GetModuleHandleW(nullptr);
        if (!uri->hasPath()) return nullptr;
        std::u16string name = uri->getPath().toU16();
        if (!name.empty() && name[0] == u'/') name.erase(0, 1);
        std::replace(name.begin(), name.end(), u'*', u'#');
        return static_cast<HICON>(LoadImageW(module, name.c_str(), IMAGE_ICON, width, height, flags));
    }
    if (uri->isScheme(String(u"winHandle"))) {
        // Only the URI object that holds a handle can give it, and only once: a
        // number read from a text could name any handle, and the icon made of
        // it would destroy that handle.
        auto* owner = dynamic_cast<CWin32IconHandleURI*>(uri);
        if (!owner) return nullptr;
        HICON handle = owner->getHandle();
        // From here the caller owns the handle, and the URI's destructor no longer destroys it; a
        // second load gives null.
        owner->releaseHandle();
        return handle;
    }
    // Any other URI is treated as an image file; a URI that gives no path gives no icon.
    String path;
    uriToPath(path, uri, false);
    if (path->isEmpty()) return nullptr;
    return static_cast<HICON>(
        LoadImageW(nullptr, path.toU16().c_str(), IMAGE_ICON, width, height, flags | LR_LOADFROMFILE));
}

// ---- the factory ---------------------------------------------------------------------------

CIconFactory::CIconFactory() {
    // The running program's path. With SHGFI_SYSICONINDEX, SHGetFileInfoW returns the handle of
    // the system's small-icon image list.
    WCHAR program[2000] = {};
    GetModuleFileNameW(nullptr, program, 2000);
    SHFILEINFOW info{};
    systemImageList = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(program, 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    // Windows 6.0 or later selects the "modern" column of the stock table in getStockIconURI.
    modernShell = isWindowsVersionAtLeast(6, 0, DWORD(-1), DWORD(-1));
}

P<IIcon> CIconFactory::loadIcon(IURI* uri, IconSize size) {
    if (P<IIcon> icon = tryLoadIcon(uri, size)) return icon;
    String text;
    // A null URI leaves the text empty in the message.
    if (uri) uri->toString(text);
    // The URI's text replaces %URI% in the localized message.
    throw CError(localize(String("vexa.gui.win32.CIconFactory.loadIcon"), String("Error loading icon '%URI%'."))
                     .replace(String("%URI%"), text),
                 absent);
}

P<IIcon> CIconFactory::tryLoadIcon(IURI* uri, IconSize size) {
    if (!uri) return nullptr;
    HICON handle = nullptr;
    if (uri->isScheme(String(u"winsysicon"))) {
        // The scheme-specific part is the list index; for example, "winsysicon:3" gives icon 3 of
        // the small-icon list.
        handle = ImageList_GetIcon(systemImageList, parseInt(uri->getSchemeSpecificPart()), ILD_TRANSPARENT);
    } else if (uri->isScheme(String(u"iconfile"))) {
        String path = windowsPathOfFile(uri->getPath());
        String fragment = uri->getFragment();
        // The fragment is the icon index. An absent or empty fragment, or one beginning with "-1",
        // leaves the bare path; otherwise the result is "path,index".
        if (!fragment->isNull() && !fragment->isEmpty() && !fragment->startsWith(u"-1")) path += String(",") + fragment;
        // Not shared: the icon object owns and destroys the handle.
        handle = static_cast<HICON>(LoadImageW(nullptr, path.toU16().c_str(), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), LR_LOADFROMFILE));
    } else if (uri->isScheme(String(u"winresicon"))) {
        std::u16string text = uri->getPath().toU16();
        // Splits at the first comma. "shell32.dll,-2" gives module "shell32.dll" and index -2;
        // with no comma, or an index that cannot be parsed, the index is 0.
        std::u16string module = text.substr(0, text.find(u','));
        int32_t index = 0;
        if (module.size() < text.size())
            index = parseIntOr(String::fromWCharText(text.c_str() + module.size() + 1), 0);
        std::u16string file = windowsPathOfFile(String::fromWCharText(module.c_str())).toU16();
        HICON icon = nullptr;
        // A side of 16 asks ExtractIconExW for the small icon, and any other size asks for the
        // large one; exactly one icon is extracted.
        const bool small = size.width == 16 || size.height == 16;
        UINT extracted = small ? ExtractIconExW(file.c_str(), index, nullptr, &icon, 1)
                               : ExtractIconExW(file.c_str(), index, &icon, nullptr, 1);
        if (extracted == 0 || !icon) return nullptr;
        return createIconFromHandle(icon, true);
    } else if (uri->isScheme(String(u"embeddedresourceicon"))) {
        handle = loadEmbeddedIcon(uri);
    } else {
        // Other schemes load at the system's small-icon size with no extra flags.
        handle = loadIconFromURI(uri, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0);
    }
    if (!handle) return nullptr;
    return createOwnedIcon(handle);
}

// The stated size is checked against the pixels the URI carries before any
// bitmap is made: the text comes from outside.
HICON CIconFactory::loadEmbeddedIcon(IURI* uri) {
    std::string text = uri->getPath().toUTF8();
    P<IInStream> source = makeObject<CStringInStream>(text.c_str());
    P<CBase64InStream> decoder = makeObject<CBase64InStream>(source.get());
    std::vector<uint8_t> payload;
    uint8_t chunk[4096];
    // The whole base64 text is decoded before anything is checked.
    for (int32_t n; (n = decoder->read(chunk, sizeof chunk)) > 0;) payload.insert(payload.end(), chunk, chunk + n);
    // Fewer than 8 bytes cannot hold the width and height header.
    if (payload.size() < 8) return nullptr;
    const int32_t width = readInt32(payload, 0), height = readInt32(payload, 4);
    if (width <= 0 || height <= 0 || width > largestEmbeddedSide || height > largestEmbeddedSide) return nullptr;
    // The sides are at most 256, so this product cannot overflow. For example, 16×16 needs 1024
    // bytes, which makes a 1032-byte payload.
    const size_t pixelBytes = size_t(width) * size_t(height) * 4;
    if (payload.size() - 8 != pixelBytes) return nullptr;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, matching the rows, which are stored top first.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = DWORD(pixelBytes);
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP colour = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // CreateIconIndirect needs a mask bitmap even when a colour bitmap is given.
    HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
    HICON icon = nullptr;
    if (colour && mask && bits) {
        std::memcpy(bits, payload.data() + 8, pixelBytes);
        // TRUE makes an icon, not a cursor, so the two hotspot fields are unused.
        ICONINFO iconInfo{TRUE, 0, 0, mask, colour};
        icon = CreateIconIndirect(&iconInfo);
    }
    // CreateIconIndirect copies the bitmaps, so the DC and both bitmaps are freed whether or not
    // the icon was made.
    if (dc) DeleteDC(dc);
    if (colour) DeleteObject(colour);
    if (mask) DeleteObject(mask);
    return icon;
}

// `number` indexes the table, and modernShell picks the column. A negative or out-of-range number
// gives the fixed fallback URI.
P<IURI> CIconFactory::getStockIconURI(int32_t number) {
    struct Stock {
        const char* modern;
        const char* classic;
    };
    static const Stock stock[] = {
        {"winresicon:shell32.dll,-1", "winresicon:shell32.dll,-1"},
        {"winresicon:imageres.dll,-2", "winresicon:shell32.dll,-2"},
        {"winresicon:imageres.dll,-15", "winresicon:shell32.dll,-3"},
        {"winresicon:imageres.dll,-5", "winresicon:shell32.dll,-4"},
        {"winresicon:imageres.dll,-4", "winresicon:shell32.dll,-5"},
        {"winresicon:imageres.dll,-25", "winresicon:shell32.dll,-18"},
        {"winresicon:imageres.dll,-113", "winresicon:shell32.dll,-236"},
        {"winresicon:imageres.dll,-1024", "winresicon:shell32.dll,-44"},
        {"winresicon:shell32.dll,-242", "winresicon:shell32.dll,-242"},
        {"winresicon:shell32.dll,-299", "winresicon:shell32.dll,-299"},
        {"winresicon:imageres.dll,-61", "winresicon:shell32.dll,-302"},
        {"winresicon:shell32.dll,-319", "winresicon:shell32.dll,-319"},
        {"winresicon:explorer.exe,-101", "winresicon:explorer.exe,-101"},
    };
    const char* text = "winresicon:shell32,-1";
    if (number >= 0 && number < int32_t(sizeof stock / sizeof stock[0]))
        text = modernShell ? stock[number].modern : stock[number].classic;
    return createURIFromString(String(text));
}

P<IURI> CIconFactory::getEmbeddedIconURI(const void* pixels, int32_t stride, int32_t height) {
    P<CStringOutStream> text = createStringOutStream();
    {
        P<CBase64OutStream> encoder = makeObject<CBase64OutStream>(text.get());
        // Rows are assumed to be 4 bytes a pixel, so the width is |stride| / 4. For example, a
        // stride of -64 gives rowBytes 64 and a width of 16.
        const int32_t rowBytes = stride < 0 ? -stride : stride;
        std::string header;
        appendInt32(header, rowBytes / 4);
        appendInt32(header, height);
        encoder->write(header.data(), int32_t(header.size()));
        const auto* row = static_cast<const uint8_t*>(pixels);
        // The pointer moves by the signed stride, so a negative stride reads rows walking upward
        // in memory, still writing them top first.
        for (int32_t y = 0; y < height; ++y, row += stride) encoder->write(row, rowBytes);
        // The encoder lives only inside this block; the text is read after the block ends.
        encoder->flush();
    }
    // The encoder ends its text with a zero byte, which is no part of the URI.
    std::string base64 = text->getCPString().toUTF8();
    base64 = base64.substr(0, base64.find('\0'));
    return createURIFromComponents(String(u"embeddedresourceicon"), String::fromUTF8(base64), absent, absent, absent,
                                   absent, absent);
}

}  // namespace vexa::win32

namespace vexa {

// Asking the framework for an IIconFactory gives the Windows factory.
P<IIconFactory>& Creator<IIconFactory>::create(P<IIconFactory>& out) {
    return createObjectAs<win32::CIconFactory>(out);
}

}  // namespace vexa
