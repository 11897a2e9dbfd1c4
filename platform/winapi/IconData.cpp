// Icons, bitmaps and memory device contexts as objects of the stand-in, with
// pictures from GTK's icon theme and from image files.

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtk/gtk.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "platform/winapi/Utf16.h"
#include "platform/winapi/WinApi.h"

using plv::winapi::utf8Of;

namespace {

// The largest side of a picture read from a file that cannot be scaled
// while it is read; beyond it the file is refused rather than decoded.
constexpr int largestPictureSide = 4096;
// Bitmaps: the largest side and the most pixels of one.
constexpr int largestBitmapSide = 16384;
// 64 << 20 is 67,108,864 pixels, so a 32-bit bitmap holds at most 256 MiB.
constexpr int64_t mostBitmapPixels = int64_t(64) << 20;

// Rows of stride bytes; with topDown false the rows are stored bottom first, as in a DIB of
// positive height.
struct Bitmap {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    bool topDown = true;
    int stride = 0;
    // Its bytes were handed to the caller through CreateDIBSection and are shown by GetObjectW, so
    // the vector must never be resized.
    bool dibSection = false;
    std::vector<uint8_t> bytes;

    // Row y counted from the top.
    uint8_t* row(int y) { return bytes.data() + size_t(topDown ? y : height - 1 - y) * size_t(stride); }
    // The most significant bit is the leftmost pixel: x = 10 reads byte 1 under mask 0x20.
    bool bit(int x, int y) { return (row(y)[x / 8] >> (7 - x % 8)) & 1; }
    void setBit(int x, int y, bool on) {
        uint8_t& byte = row(y)[x / 8];
        // The same layout as bit(): x = 10 sets or clears 0x20 in byte 1.
        byte = on ? uint8_t(byte | (0x80 >> (x % 8))) : uint8_t(byte & ~(0x80 >> (x % 8)));
    }
    // memcpy avoids an unaligned read; on a little-endian host the bytes blue, green, red, alpha
    // read as 0xAARRGGBB.
    uint32_t pixel(int x, int y) {
        uint32_t value;
        std::memcpy(&value, row(y) + size_t(x) * 4, 4);
        return value;
    }
};

struct Icon {
    int width = 0;
    int height = 0;
    // 0xAARRGGBB, top row first: the bytes blue, green, red, alpha of a
    // 32-bit device-independent bitmap.
    std::vector<uint32_t> argb;
    // The mask as the icon was made from it: width by height for a colour
    // icon, width by twice the height for a monochrome one.
    bool monochrome = false;
    // A copy of the mask bitmap, from which GetIconInfo hands out fresh copies.
    std::unique_ptr<Bitmap> mask;
};

// 1-bit rows are padded to a multiple of 16 bits: width 20 gives (20 + 15) / 16 * 2 = 4 bytes;
// 32-bit rows need no padding.
int strideFor(int width, int bitsPerPixel) {
    return bitsPerPixel == 1 ? (width + 15) / 16 * 2 : width * 4;
}

std::unique_ptr<Bitmap> newBitmap(int width, int height, int bitsPerPixel, bool topDown) {
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->bitsPerPixel = bitsPerPixel;
    bitmap->topDown = topDown;
    bitmap->stride = strideFor(width, bitsPerPixel);
    // Zero-filled: colour bitmaps start black and fully transparent, masks all clear.
    bitmap->bytes.assign(size_t(bitmap->stride) * size_t(height), 0);
    return bitmap;
}

// Example: 16384 by 4096 is exactly 64 Mi pixels and passes; 16384 by 4097 fails.
bool acceptableSize(int width, int height) {
    return width > 0 && height > 0 && width <= largestBitmapSide && height <= largestBitmapSide &&
           int64_t(width) * height <= mostBitmapPixels;
}

// The objects behind the handles. Handle values count up and are never used
// again, so a destroyed handle is refused instead of reaching a newer object.
class Objects {
public:
    // Created on first use and never deleted, so it outlives static destructors.
    static Objects& instance() {
        static Objects* objects = new Objects;
        return *objects;
    }

    // The member functions lock nothing: every caller holds this mutex around each use, and a
    // pointer they return is valid only while it is held.
    std::mutex mutex;

    // Bitmaps, icons and contexts draw ids from one counter, so no id is ever both; DeleteObject
    // on an icon id fails.
    std::uintptr_t add(std::unique_ptr<Bitmap> bitmap) {
        std::uintptr_t id = next++;
        bitmaps[id] = std::move(bitmap);
        return id;
    }
    std::uintptr_t add(std::unique_ptr<Icon> icon) {
        std::uintptr_t id = next++;
        icons[id] = std::move(icon);
        return id;
    }
    std::uintptr_t addContext() {
        std::uintptr_t id = next++;
        contexts.insert(id);
        return id;
    }
    Bitmap* bitmap(const void* handle) {
        auto found = bitmaps.find(reinterpret_cast<std::uintptr_t>(handle));
        return found == bitmaps.end() ? nullptr : found->second.get();
    }
    Icon* icon(const void* handle) {
        auto found = icons.find(reinterpret_cast<std::uintptr_t>(handle));
        return found == icons.end() ? nullptr : found->second.get();
    }

    std::map<std::uintptr_t, std::unique_ptr<Bitmap>> bitmaps;
    std::map<std::uintptr_t, std::unique_ptr<Icon>> icons;
    std::set<std::uintptr_t> contexts;

private:
    // Well away from 0 and from the small numbers that stand for resources.
    std::uintptr_t next = 0x10000;
};

HICON iconHandle(std::uintptr_t id) {
    return reinterpret_cast<HICON>(id);
}

// An icon of an ARGB picture; its mask marks the fully transparent pixels.
HICON addIcon(int width, int height, std::vector<uint32_t> argb) {
    // The mask is a 1-bit AND mask: a set bit, where alpha is 0, marks transparency; alpha 0x80
    // leaves the bit clear.
    auto icon = std::make_unique<Icon>();
    icon->width = width;
    icon->height = height;
    icon->mask = newBitmap(width, height, 1, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) icon->mask->setBit(x, y, (argb[size_t(y) * width + x] >> 24) == 0);
    icon->argb = std::move(argb);
    Objects& objects = Objects::instance();
    std::lock_guard<std::mutex> lock(objects.mutex);
    return iconHandle(objects.add(std::move(icon)));
}

HICON iconOfPixbuf(GdkPixbuf* pixbuf) {
    const int width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf), rowstride = gdk_pixbuf_get_rowstride(pixbuf);
    // Only 8-bit RGB or RGBA is taken; other pixbufs give null without a last error.
    if (gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 || channels < 3 || width <= 0 || height <= 0) return nullptr;
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    std::vector<uint32_t> argb(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        // Rows are stepped by rowstride, which may exceed width times channels.
        const guchar* p = pixels + size_t(y) * size_t(rowstride);
        for (int x = 0; x < width; ++x, p += channels) {
            // A pixbuf without alpha is fully opaque.
            const uint32_t alpha = channels == 4 ? p[3] : 0xFF;
            // Example: bytes 0x10, 0x20, 0x30, 0x80 become 0x80102030.
            argb[size_t(y) * width + x] = alpha << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
    }
    return addIcon(width, height, std::move(argb));
}

// GTK belongs to one thread at a time.
std::mutex themeMutex;

// A theme of our own rather than the screen's: that one needs the toolkit
// to be running, and the icons are needed before it runs and without a
// display. It follows GTK's default theme and the "hicolor" fallback.
GtkIconTheme* iconTheme() {
    // Created on the first lookup; every caller holds themeMutex.
    static GtkIconTheme* theme = gtk_icon_theme_new();
    return theme;
}

GtkIconInfo* lookUpThemeIcon(const char* name, int size) {
    // FORCE_SIZE scales to the size asked for; GENERIC_FALLBACK retries with the name shortened at
    // dashes.
    return gtk_icon_theme_lookup_icon(iconTheme(), name, size,
                                      GtkIconLookupFlags(GTK_ICON_LOOKUP_FORCE_SIZE |
                                                         GTK_ICON_LOOKUP_GENERIC_FALLBACK));
}

HICON themeIcon(const char* name, int size) {
    // Held across lookup, load and conversion; addIcon takes the objects' mutex inside it, and
    // nothing here takes the two in the other order.
    std::lock_guard<std::mutex> lock(themeMutex);
    GtkIconInfo* info = lookUpThemeIcon(name, size);
    if (!info) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    GdkPixbuf* pixbuf = gtk_icon_info_load_icon(info, nullptr);
    g_object_unref(info);
    if (!pixbuf) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    HICON icon = iconOfPixbuf(pixbuf);
    g_object_unref(pixbuf);
    return icon;
}

// The picture of an image file at the size asked for (0: its own). The size
// the file states is checked before the picture is decoded.
HICON fileIcon(const std::string& path, int width, int height) {
    // Example: a width of 5000 is refused before the file is touched.
    if (width < 0 || height < 0 || width > largestPictureSide || height > largestPictureSide) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        setLastErrorFromErrno(errno);
        return nullptr;
    }
    // Devices, pipes and folders are refused before any image reader opens them.
    if (!S_ISREG(info.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    int ownWidth = 0, ownHeight = 0;
    // Reads only the file's header for its format and stated size.
    GdkPixbufFormat* format = gdk_pixbuf_get_file_info(path.c_str(), &ownWidth, &ownHeight);
    if (!format) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // Scalable formats are rendered at the size asked for, so their stated size is not checked.
    if (!gdk_pixbuf_format_is_scalable(format) &&
        (ownWidth <= 0 || ownHeight <= 0 || ownWidth > largestPictureSide || ownHeight > largestPictureSide)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // 0 asks for the file's own size; a scalable file without a usable size gets 32.
    if (width == 0) width = ownWidth > 0 && ownWidth <= largestPictureSide ? ownWidth : 32;
    if (height == 0) height = ownHeight > 0 && ownHeight <= largestPictureSide ? ownHeight : 32;
    // FALSE stretches the picture to exactly width by height, ignoring its proportions.
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file_at_scale(path.c_str(), width, height, FALSE, nullptr);
    if (!pixbuf) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    HICON icon = iconOfPixbuf(pixbuf);
    g_object_unref(pixbuf);
    return icon;
}

// The shell's stock icons that have a counterpart in the theme, by module
// and resource number.
const char* stockIconName(std::string module, int index) {
    // Module names are matched with ASCII case folded.
    for (char& c : module)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    struct Stock {
        const char* module;
        int index;
        const char* icon;
    };
    static const Stock stock[] = {
        {"shell32.dll", -1, "application-x-generic"}, {"shell32", -1, "application-x-generic"},
        {"shell32.dll", -3, "application-x-executable"}, {"imageres.dll", -15, "application-x-executable"},
        {"shell32.dll", -4, "folder"}, {"shell32.dll", -5, "folder"},
        {"imageres.dll", -4, "folder"}, {"imageres.dll", -5, "folder"},
    };
    // Null for anything not in the table, so the caller treats the name as a file.
    for (const Stock& entry : stock)
        if (module == entry.module && index == entry.index) return entry.icon;
    return nullptr;
}

// The system image lists: a fixed numbering of the theme's generic icons and
// of the places the namespace shows. Index 0 is the icon of a file without a
// type of its own, as in the shell's own list.
const char* const systemIcons[] = {
    "application-x-generic", "text-x-generic",        "image-x-generic",    "audio-x-generic",
    "video-x-generic",       "package-x-generic",     "x-office-document",  "x-office-spreadsheet",
    "x-office-presentation", "x-office-drawing",      "text-html",          "text-x-script",
    "application-x-executable", "font-x-generic",     "text-x-generic-template", "folder",
    "folder-open",           "user-desktop",          "user-home",          "user-trash",
    "user-trash-full",       "computer",              "drive-harddisk",     "drive-removable-media",
    "drive-optical",         "folder-remote",
};
constexpr int systemIconCount = int(sizeof systemIcons / sizeof systemIcons[0]);

// Only the addresses of these two are used, as the two list handles; their contents are never
// read.
char smallList, largeList;

}  // namespace

namespace plv::winapi {

HIMAGELIST getSystemImageList(bool small) {
    return reinterpret_cast<HIMAGELIST>(small ? &smallList : &largeList);
}

// Example: "folder" gives 15; a name not in the list, or null, gives -1.
int getSystemImageIndex(const char* iconName) {
    if (!iconName) return -1;
    for (int i = 0; i < systemIconCount; ++i)
        if (std::strcmp(systemIcons[i], iconName) == 0) return i;
    return -1;
}

// Empty when the name is empty or the theme has no such icon.
std::string findThemeIconFile(const char* iconName, int size) {
    if (!iconName || !*iconName) return {};
    std::lock_guard<std::mutex> lock(themeMutex);
    GtkIconInfo* info = lookUpThemeIcon(iconName, size);
    if (!info) return {};
    const char* file = gtk_icon_info_get_filename(info);
    std::string path = file ? file : "";
    g_object_unref(info);
    return path;
}

// The pixels are copied under the lock, so the caller's copy outlives a later DestroyIcon.
bool getIconPixels(HICON icon, int* width, int* height, std::vector<std::uint32_t>* argb) {
    Objects& objects = Objects::instance();
    std::lock_guard<std::mutex> lock(objects.mutex);
    Icon* found = objects.icon(icon);
    if (!found) return false;
    if (width) *width = found->width;
    if (height) *height = found->height;
    if (argb) *argb = found->argb;
    return true;
}

}  // namespace plv::winapi

HDC CreateCompatibleDC(HDC) {
    Objects& objects = Objects::instance();
    std::lock_guard<std::mutex> lock(objects.mutex);
    // Only the handle is recorded; nothing is drawn through it.
    return reinterpret_cast<HDC>(objects.addContext());
}

BOOL DeleteDC(HDC dc) {
    Objects& objects = Objects::instance();
    std::lock_guard<std::mutex> lock(objects.mutex);
    if (objects.contexts.erase(reinterpret_cast<std::uintptr_t>(dc)) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
    if (bits) *bits = nullptr;
    // Only one-plane, 32-bit BI_RGB with DIB_RGB_COLORS and no section is taken; the lowest LONG
    // height is refused because negating it overflows.
    if (!info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || info->bmiHeader.biPlanes != 1 ||
        info->bmiHeader.biBitCount != 32 || info->bmiHeader.biCompression != BI_RGB || usage != DIB_RGB_COLORS ||
        section || info->bmiHeader.biHeight == std::numeric_limits<LONG>::min()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const int width = info->bmiHeader.biWidth;
    // A negative height means top-down rows: -16 gives height 16 with topDown true.
    const int height = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
    if (!acceptableSize(width, height)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::unique_ptr<Bitmap> bitmap;
    // Up to 256 MiB may be asked for, so a failed allocation becomes ERROR_NOT_ENOUGH_MEMORY.
    try {
        bitmap = newBitmap(width, height, 32, info->bmiHeader.biHeight < 0);
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    bitmap->dibSection = true;
    // Taken before the move; moving the unique_ptr leaves the vector's storage where it is.
    void* data = bitmap->bytes.data();
    Objects& objects = Objects::instance();
    std::lock_guard<std::mutex> lock(objects.mutex);
    HBITMAP handle = reinterpret_cast<HBITMAP>(objects.add(std::move(bitmap)));
    if (bits) *bits = data;
    return handle;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits) {
    if (planes != 1 || (bitCount != 1 && bitCount != 32) || !acceptableSize(width, height)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::unique_ptr<Bitmap> bitmap;
    try {
        bitmap = newBitmap(width, height, int(bitCount), true);
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Copies stride times height bytes, so bits must hold rows padded as strideFor gives.
    if (bits) std::memcpy(bitmap->bytes.data(), bits, bitmap->bytes.size());
    Objects& objects = Objects::instance();
    std::lock_guard<std::mutex> lock(objects.mutex);
    return reinterpret_cast<HBITMAP>(objects.add(std::move(bitmap)));
}

int GetObjectW(HGDIOBJ object, int size, LPVOID buffer) {
    Objects& objects = Objects::instance();
    std::lock_guard<std::mutex> lock(objects.mutex);
    Bitmap* bitmap = objects.bitmap(object);
    if (!bitmap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // A null buffer asks for the size of the record.
    if (!buffer) return int(sizeof(BITMAP));
    if (size < int(sizeof(BITMAP))) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    BITMAP record{};
    record.bmWidth = bitmap->width;
    record.bmHeight = bitmap->height;
    record.bmWidthBytes = bitmap->stride;
    record.bmPlanes = 1;
    record.bmBitsPixel = WORD(bitmap->bitsPerPixel);
    // Only a DIB section shows its pixels, which are the live bytes.
    record.bmBits = bitmap->dibSection ? bitmap->bytes.data() : nullptr;
    std::memcpy(buffer, &record, sizeof record);
    return int(sizeof record);
}

BOOL DeleteObject(HGDIOBJ object) {
    Objects& objects = Objects::instance();
    std::lock_guard<std::mutex> lock(objects.mutex);
    // Only bitmaps are deleted here; contexts and icons have calls of their own.
    if (objects.bitmaps.erase(reinterpret_cast<std::uintptr_t>(object)) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

HICON CreateIconIndirect(ICONINFO* info) {
    Objects& objects = Objects::instance();
    std::unique_lock<std::mutex> lock(objects.mutex);
    // The lock is held for the whole call, because mask and colour point into the map.
    Bitmap* mask = info ? objects.bitmap(info->hbmMask) : nullptr;
    Bitmap* colour = info && info->hbmColor ? objects.bitmap(info->hbmColor) : nullptr;
    if (!mask || mask->bitsPerPixel != 1 || (info->hbmColor && !colour)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto icon = std::make_unique<Icon>();
    if (colour) {
        // The mask may be larger than the colour; only the colour's size is used.
        if (colour->bitsPerPixel != 32 || mask->width < colour->width || mask->height < colour->height) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        icon->width = colour->width;
        icon->height = colour->height;
        icon->argb.resize(size_t(icon->width) * size_t(icon->height));
        bool anyAlpha = false;
        for (int y = 0; y < icon->height; ++y)
            for (int x = 0; x < icon->width; ++x) {
                uint32_t value = colour->pixel(x, y);
                // A single nonzero alpha makes every alpha count as given.
                anyAlpha = anyAlpha || (value >> 24) != 0;
                icon->argb[size_t(y) * icon->width + x] = value;
            }
        // A picture without alpha takes its transparency from the mask.
        if (!anyAlpha)
            for (int y = 0; y < icon->height; ++y)
                for (int x = 0; x < icon->width; ++x)
                    if (!mask->bit(x, y)) icon->argb[size_t(y) * icon->width + x] |= 0xFF000000;
    } else {
        // The AND mask above the XOR mask: transparent, black, white, and
        // the screen inverted, which a picture cannot show (drawn black).
        if (mask->height % 2 != 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        icon->monochrome = true;
        icon->width = mask->width;
        icon->height = mask->height / 2;
        icon->argb.resize(size_t(icon->width) * size_t(icon->height));
        for (int y = 0; y < icon->height; ++y)
            for (int x = 0; x < icon->width; ++x) {
                // Row y of the top half is the AND mask, row y + height of the bottom half the XOR
                // mask.
                const bool andBit = mask->bit(x, y), xorBit = mask->bit(x, y + icon->height);
                // AND 1 and XOR 0 is transparent, AND 0 and XOR 1 white, and the other two cases
                // opaque black.
                icon->argb[size_t(y) * icon->width + x] =
                    andBit && !xorBit ? 0 : (!andBit && xorBit ? 0xFFFFFFFF : 0xFF000000);
            }
    }
    // A copy is kept; the caller's mask and colour bitmaps stay theirs to delete.
    icon->mask = std::make_unique<Bitmap>(*mask);
    return iconHandle(objects.add(std::move(icon)));
}

BOOL DestroyIcon(HICON icon) {
    Objects& objects = Objects::instance();
    std::lock_guard<std::mutex> lock(objects.mutex);
    if (objects.icons.erase(reinterpret_cast<std::uintptr_t>(icon)) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL GetIconInfo(HICON handle, ICONINFO* info) {
    Objects& objects = Objects::instance();
    std::lock_guard<std::mutex> lock(objects.mutex);
    Icon* icon = objects.icon(handle);
    if (!icon || !info) {
        SetLastError(icon ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    info->fIcon = TRUE;
    // The hotspot is the centre: a 32 by 32 icon gives 16, 16.
    info->xHotspot = DWORD(icon->width / 2);
    info->yHotspot = DWORD(icon->height / 2);
    info->hbmColor = nullptr;
    if (!icon->monochrome) {
        // New 32-bit top-down bitmaps are made on each call; the caller deletes them with
        // DeleteObject.
        std::unique_ptr<Bitmap> colour = newBitmap(icon->width, icon->height, 32, true);
        // width times height times 4 bytes, exactly the size of argb.
        std::memcpy(colour->bytes.data(), icon->argb.data(), colour->bytes.size());
        info->hbmColor = reinterpret_cast<HBITMAP>(objects.add(std::move(colour)));
    }
    info->hbmMask = reinterpret_cast<HBITMAP>(objects.add(std::make_unique<Bitmap>(*icon->mask)));
    return TRUE;
}

HANDLE LoadImageW(HINSTANCE, LPCWSTR name, UINT type, int width, int height, UINT flags) {
    // Only icons loaded from files are supported; resources are never found.
    if (type != IMAGE_ICON) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    if (!(flags & LR_LOADFROMFILE)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return fileIcon(utf8Of(name), width, height);
}

UINT ExtractIconExW(LPCWSTR file, int index, HICON* large, HICON* small, UINT count) {
    if (large) *large = nullptr;
    if (small) *small = nullptr;
    // On bad input nothing is made and 0 is returned with both outputs null.
    if (!file || !*file || count == 0 || (!large && !small)) return 0;
    const std::string path = utf8Of(file);
    auto make = [&](int size) -> HICON {
        // Only a bare module name, without '/', is looked up among the stock icons.
        if (path.find('/') == std::string::npos)
            if (const char* stock = stockIconName(path, index)) return themeIcon(stock, size);
        // An image file holds one picture.
        if (index != 0) {
            SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
            return nullptr;
        }
        return fileIcon(path, size, size);
    };
    // Large icons are made at 32 pixels, small ones at 16.
    HICON big = large ? make(32) : nullptr;
    HICON little = small ? make(16) : nullptr;
    // Either both asked-for icons are made or neither: one that succeeded is destroyed and the
    // outputs stay null.
    if ((large && !big) || (small && !little)) {
        if (big) DestroyIcon(big);
        if (little) DestroyIcon(little);
        return 0;
    }
    if (large) *large = big;
    if (small) *small = little;
    // 1 icon extracted, at each size asked for.
    return 1;
}

HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT) {
    const bool small = list == plv::winapi::getSystemImageList(true);
    // The list must be one of the two system lists and the index within systemIcons.
    if ((!small && list != plv::winapi::getSystemImageList(false)) || index < 0 || index >= systemIconCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A new icon each call, which the caller destroys.
    return themeIcon(systemIcons[index], small ? 16 : 32);
}
