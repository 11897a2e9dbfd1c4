/*
 * Answers questions about the platform's drives and volumes: logical drives, drive types, free
 * space, labels, mount points and volume names. It also reads the removable flag and the serial
 * number from a storage device descriptor. Entries in the VolumeFunctions table may be absent, and
 * the methods that need them then return an empty String or null instead of calling. The other
 * methods call the platform directly. Platform failures are thrown either as system errors from
 * the last error code or, for descriptor queries, as a localized storage error naming the drive.
 * The serial number passes from queryStorageDeviceDescriptor through getSerialNumber, which trims
 * the raw bytes, to decodeSerialNumber.
 */
#include "framework/win32/VolumeManager.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/Array.h"
#include "framework/core/Enum.h"
#include "framework/core/Errors.h"
#include "framework/services/StringLocalizer.h"
#include "framework/win32/SystemError.h"

namespace vexa::win32 {

namespace {

// The null String given as the second argument of every error thrown here.
const String absent{null};

std::u16string trimmed(const String& text) {
    std::u16string wide = text.toU16();
    // Only spaces are trimmed; a text of spaces alone gives an empty string.
    size_t begin = wide.find_first_not_of(u' ');
    if (begin == std::u16string::npos) return {};
    return wide.substr(begin, wide.find_last_not_of(u' ') + 1 - begin);
}

// A raw buffer passed here first becomes a u16string, so only the text up to its first NUL is
// kept.
String textOf(const std::u16string& wide) {
    return String::fromWCharText(wide.c_str());
}

[[noreturn]] void throwLastError() {
    throwSystemError(GetLastError(), absent);
}

P<IEnum> enumOf(const std::vector<std::u16string>& names) {
    P<IArray> array = makeObject<CArray>(10);
    for (const std::u16string& name : names) array->add(textOf(name).get());
    return arrayToEnum(array);
}

// Names one after the other, each ended by a NUL, the list by an empty one.
std::vector<std::u16string> splitNames(const char16_t* buffer, size_t size) {
    std::vector<std::u16string> names;
    // For the buffer A, NUL, B, NUL, NUL the names are A and B; an empty name or the given size
    // ends the list.
    for (size_t at = 0; at < size && buffer[at];) {
        std::u16string name(buffer + at);
        at += name.size() + 1;
        names.push_back(name);
    }
    return names;
}

[[noreturn]] void throwStorageError(const String& drive, const String& reason) {
    // The localized template gets %DRIVE% replaced by the drive and %MSG% by the reason.
    throw CError(localize(String("vexa.CVolumeManager.GetStoragePropertiesFailed"),
                          String("Error getting the storage properties for drive letter '%DRIVE%' (%MSG%)."))
                     .replace(String("%DRIVE%"), drive)
                     .replace(String("%MSG%"), reason),
                 absent);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Buses whose devices count as removable even when the descriptor's media flag is clear.
constexpr uint32_t removableBusTypes[] = {BusType1394, BusTypeFibre, BusTypeUsb, BusTypeSd, BusTypeMmc};

}  // namespace

VolumeFunctions VolumeFunctions::ofSystem() {
    VolumeFunctions functions;
    // Every entry is set to the system's own function, so a manager built with ofSystem never
    // takes the fallback paths.
    functions.getDiskFreeSpaceEx = GetDiskFreeSpaceExW;
    functions.getVolumeNameForVolumeMountPoint = GetVolumeNameForVolumeMountPointW;
    functions.getVolumePathName = GetVolumePathNameW;
    functions.getVolumePathNamesForVolumeName = GetVolumePathNamesForVolumeNameW;
    functions.findFirstVolume = FindFirstVolumeW;
    functions.findNextVolume = FindNextVolumeW;
    functions.findVolumeClose = FindVolumeClose;
    return functions;
}

CVolumeManager::CVolumeManager() : functions(VolumeFunctions::ofSystem()) {}

CVolumeManager::CVolumeManager(const VolumeFunctions& functions) : functions(functions) {}

String CVolumeManager::withTrailingBackslash(const String& path) {
    std::u16string wide = path.toU16();
    // Appends '/' unless the text already ends with one; an empty path becomes "/".
    if (!wide.empty() && wide.back() == u'/') return path;
    return textOf(wide + u"/");
}

P<IEnum> CVolumeManager::getLogicalDrives() {
    std::vector<char16_t> buffer(2000);
    // The result is the count of characters written without the final NUL, or the size needed when
    // the buffer is too small; 0 is a failure.
    DWORD n = GetLogicalDriveStringsW(DWORD(buffer.size()), buffer.data());
    if (n == 0) throwLastError();
    // More drives than the buffer holds: the answer is the size they need.
    if (n >= buffer.size()) {
        buffer.resize(n + 1);
        n = GetLogicalDriveStringsW(DWORD(buffer.size()), buffer.data());
        // Drives added between the two calls can still make the second answer too large, and that
        // is thrown as well.
        if (n == 0 || n >= buffer.size()) throwLastError();
    }
    return enumOf(splitNames(buffer.data(), n));
}

int32_t CVolumeManager::getDriveType(const String& path) {
    std::u16string wanted = trimmed(path);
    // A path of spaces alone is passed on as an empty root. Otherwise the type is that of the
    // mount point holding the path, and a path with none reports DRIVE_NO_ROOT_DIR.
    if (wanted.empty()) return int32_t(GetDriveTypeW(u""));
    std::vector<char16_t> root(4097);
    if (!GetVolumePathNameW(wanted.c_str(), root.data(), DWORD(root.size()))) return int32_t(DRIVE_NO_ROOT_DIR);
    return int32_t(GetDriveTypeW(root.data()));
}

bool CVolumeManager::isCdRom(const String& path) {
    return getDriveType(path) == int32_t(DRIVE_CDROM);
}

bool CVolumeManager::isRemote(const String& path) {
    return getDriveType(path) == int32_t(DRIVE_REMOTE);
}

bool CVolumeManager::isRemovable(const String& path) {
    // The descriptor query throws on failure, so an unusable path raises a storage error instead
    // of returning false. The media flag decides first, then the bus, then the drive type.
    std::vector<uint8_t> buffer(10000, 0);
    queryStorageDeviceDescriptor(path, buffer.data(), uint32_t(buffer.size()));
    const auto* descriptor = reinterpret_cast<const STORAGE_DEVICE_DESCRIPTOR*>(buffer.data());
    if (descriptor->RemovableMedia) return true;
    if (std::find(std::begin(removableBusTypes), std::end(removableBusTypes), descriptor->BusType) !=
        std::end(removableBusTypes))
        return true;
    return getDriveType(path) == int32_t(DRIVE_REMOVABLE);
}

void CVolumeManager::getDiskFreeSpace(const String& path, uint64_t* freeForCaller, uint64_t* totalFree) {
    std::u16string root = withTrailingBackslash(path).toU16();
    if (functions.getDiskFreeSpaceEx) {
        ULARGE_INTEGER caller{}, total{};
        // The caller's free bytes can be less than the total free bytes when quotas apply; the
        // total size is not asked for.
        if (!functions.getDiskFreeSpaceEx(root.c_str(), &caller, nullptr, &total)) throwLastError();
        if (freeForCaller) *freeForCaller = caller.QuadPart;
        if (totalFree) *totalFree = total.QuadPart;
        return;
    }
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
    if (!GetDiskFreeSpaceW(root.c_str(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters))
        throwLastError();
    // Without the extended function, both outputs get the same count, computed in 64 bits: 8
    // sectors of 512 bytes in 1000 free clusters gives 4,096,000.
    uint64_t bytes = uint64_t(sectorsPerCluster) * bytesPerSector * freeClusters;
    if (freeForCaller) *freeForCaller = bytes;
    if (totalFree) *totalFree = bytes;
}

String CVolumeManager::getVolumeLabel(const String& root) {
    std::vector<char16_t> label(1000, 0);
    std::u16string wide = root.toU16();
    if (!GetVolumeInformationW(wide.c_str(), label.data(), DWORD(label.size()), nullptr, nullptr, nullptr, nullptr, 0))
        throwLastError();
    return textOf(label.data());
}

String CVolumeManager::getVolumePathName(const String& path) {
    if (!functions.getVolumePathName) return String();
    std::u16string wide = path.toU16();
    // At least 262 characters, otherwise twice the path length plus 2: a 100-character path gets
    // 262, a 200-character one gets 402.
    size_t size = 2 * wide.size() < 259 ? 262 : 2 * wide.size() + 2;
    std::vector<char16_t> buffer(size, 0);
    // A failure gives an empty String here rather than an error.
    if (!functions.getVolumePathName(wide.c_str(), buffer.data(), DWORD(size))) return String();
    return textOf(buffer.data());
}

String CVolumeManager::getVolumeNameForMountPoint(const String& mountPoint) {
    if (!functions.getVolumeNameForVolumeMountPoint) return String();
    std::u16string wide = withTrailingBackslash(mountPoint).toU16();
    // A volume's name here is a folder too, so it may be longer than the
    // mount point asked about.
    std::vector<char16_t> buffer(std::max<size_t>(wide.size() + 101, 4097), 0);
    if (!functions.getVolumeNameForVolumeMountPoint(wide.c_str(), buffer.data(), DWORD(buffer.size()))) return String();
    return textOf(buffer.data());
}

P<IEnum> CVolumeManager::getVolumePathNames(const String& volumeName) {
    if (!functions.getVolumePathNamesForVolumeName) return nullptr;
    std::u16string wide = volumeName.toU16();
    DWORD length = 0;
    // The first call has no buffer: success means the volume has no paths, and only
    // ERROR_MORE_DATA, with length set to the size needed, goes on.
    if (functions.getVolumePathNamesForVolumeName(wide.c_str(), nullptr, 0, &length)) return createEmptyEnum();
    if (GetLastError() != ERROR_MORE_DATA) throwLastError();
    // Leaves 1000 spare characters for paths added in between, plus one that is never offered, so
    // the buffer's last character stays NUL.
    std::vector<char16_t> buffer(size_t(length) + 1000 + 1, 0);
    if (!functions.getVolumePathNamesForVolumeName(wide.c_str(), buffer.data(), length + 1000, &length))
        throwLastError();
    return enumOf(splitNames(buffer.data(), buffer.size()));
}

P<IEnum> CVolumeManager::getVolumes() {
    if (!functions.findFirstVolume || !functions.findNextVolume || !functions.findVolumeClose) return nullptr;
    // Volume names here are folders, which may be longer than the 260
    // characters of the system's own names.
    std::vector<char16_t> buffer(4097, 0);
    std::vector<std::u16string> names;
    // One character less than the buffer is offered, so each name stays NUL-terminated.
    HANDLE find = functions.findFirstVolume(buffer.data(), DWORD(buffer.size() - 1));
    if (find == INVALID_HANDLE_VALUE) return createEmptyEnum();
    do {
        names.emplace_back(buffer.data());
    } while (functions.findNextVolume(find, buffer.data(), DWORD(buffer.size() - 1)));
    functions.findVolumeClose(find);
    return enumOf(names);
}

void CVolumeManager::queryStorageDeviceDescriptor(const String& path, void* buffer, uint32_t size) {
    std::u16string wanted = trimmed(path);
    // The drive is the mount point that holds an absolute path.
    if (wanted.empty() || wanted[0] != u'/')
        throwStorageError(textOf(wanted.substr(0, 1)), String("Invalid drive letter"));
    // Errors name the mount point when one is found, otherwise the path itself.
    String drive = getVolumePathName(textOf(wanted));
    if (drive->isEmpty()) drive = textOf(wanted);
    // Zeroed first, so fields the query leaves unwritten, such as an absent serial offset, read as
    // 0.
    std::memset(buffer, 0, size);
    if (!plv::winapi::queryStorageDeviceDescriptor(wanted.c_str(), static_cast<STORAGE_DEVICE_DESCRIPTOR*>(buffer),
                                                   size))
        throwStorageError(drive, getErrorText(GetLastError()));
}

String CVolumeManager::getSerialNumber(const String& path) {
    std::vector<char> buffer(10000, 0);
    queryStorageDeviceDescriptor(path, buffer.data(), uint32_t(buffer.size()));
    uint32_t offset = reinterpret_cast<const STORAGE_DEVICE_DESCRIPTOR*>(buffer.data())->SerialNumberOffset;
    // Offset 0 means no serial number; an offset past the buffer is refused.
    if (offset == 0 || offset >= buffer.size()) return String();
    const char* start = buffer.data() + offset;
    // strnlen stops at the buffer's end even when no NUL follows.
    std::string text(start, strnlen(start, buffer.size() - offset));
    size_t begin = text.find_first_not_of(' ');
    text = begin == std::string::npos ? std::string() : text.substr(begin, text.find_last_not_of(' ') + 1 - begin);
    size_t printable = 0;
    while (printable < text.size() && static_cast<unsigned char>(text[printable]) < 32) ++printable;
    text.erase(0, printable);
    if (text.empty()) return String();
    return decodeSerialNumber(String::fromCPText(text.data(), int32_t(text.size())));
}

String CVolumeManager::decodeSerialNumber(const String& text) {
    String codePage = toCPString(text);
    std::string data(static_cast<const char*>(codePage->getData()), size_t(codePage->getByteLength()));
    size_t n = std::strlen(data.c_str());
    // Positions at or past the end count as non-digits.
    auto digitAt = [&](size_t i) { return i < n ? hexDigit(data[i]) : -1; };
    std::string decoded;
    bool plain = false;
    // Four hex digits make two characters, the later pair first: "3231" decodes to "12". A length
    // that is not a multiple of 4 runs out of digits in the last block, so "323134" is kept as it
    // is.
    for (size_t block = 0; block < n && !plain; block += 4) {
        for (size_t pair : {block + 2, block}) {
            int high = digitAt(pair), low = digitAt(pair + 1);
            int byte = high * 16 + low;
            // A byte outside printable ASCII, 32 to 126, also stops decoding, and the input text
            // is kept.
            if (high < 0 || low < 0 || byte < 32 || byte > 126) {
                plain = true;
                break;
            }
            decoded += char(byte);
        }
    }
    String result = plain ? text : String::fromCPText(decoded.data(), int32_t(decoded.size()));
    // Either result is trimmed of spaces.
    return result->trim(int32_t(' '));
}

}  // namespace vexa::win32
