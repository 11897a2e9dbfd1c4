/*
 * Lists the file entries of a zip archive once, when the package is opened, through minizip's
 * unzip interface, and unpacks single entries on request. The constructor walks the central
 * directory. It decodes each name as UTF-8 or as the system code page, depending on the entry's
 * flag, and drops folder entries. For each file it records the directory position, so read can
 * jump straight back to that entry. read moves the one shared archive cursor, so entries of one
 * package are read one at a time.
 */
#include "core/ZipPackage.h"

#include <unzip.h>

#include "framework/core/CharEncoding.h"
#include "framework/core/String.h"

namespace plv::components {

namespace {

// Bit 11 of the general-purpose flags: the name is UTF-8. Other names are in
// the packer's code page, taken as the system code page.
constexpr uLong utf8NameFlag = 0x800;

}  // namespace

// Cuts after the last slash or backslash, so "dict/en/en_US.dic" gives "en_US.dic". A name with no
// separator comes back whole, and a name ending in a separator gives an empty string.
std::u16string entryFileName(const std::u16string& name) {
    const size_t separator = name.find_last_of(u"/\\");
    return separator == std::u16string::npos ? name : name.substr(separator + 1);
}

CZipPackage::CZipPackage(const std::u16string& path) {
    // minizip takes a narrow path, so the UTF-16 path is passed as UTF-8. When the open fails,
    // archive stays null, entries stays empty and isOpen reports false.
    archive = unzOpen64(vexa::wideToUTF8StdString(path).c_str());
    if (!archive) return;
    for (int rc = unzGoToFirstFile(archive); rc == UNZ_OK; rc = unzGoToNextFile(archive)) {
        unz_file_info64 info{};
        // The first call only learns the length of the name, so the second call can fill a buffer
        // of exactly that size. Any failure stops the listing and keeps the entries found so far.
        if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        std::string rawName(info.size_filename, '\0');
        if (unzGetCurrentFileInfo64(archive, &info, rawName.data(), rawName.size(), nullptr, 0, nullptr, 0) !=
            UNZ_OK)
            break;
        unz64_file_pos position{};
        // The position saved here is what read hands to unzGoToFilePos64, so it must be taken
        // while the cursor is still on this entry.
        if (unzGetFilePos64(archive, &position) != UNZ_OK) break;
        CZipEntry entry;
        entry.name = (info.flag & utf8NameFlag)
                         ? vexa::utf8ToWideStdString(rawName)
                         : vexa::String::fromCPText(rawName.data(), int32_t(rawName.size())).toU16();
        // An empty name, or one ending in either separator, is a folder entry and is not listed.
        if (entry.name.empty() || entry.name.back() == u'/' || entry.name.back() == u'\\') continue;
        entry.directoryOffset = position.pos_in_zip_directory;
        entry.fileNumber = position.num_of_file;
        entry.size = info.uncompressed_size;
        entries.push_back(std::move(entry));
    }
}

CZipPackage::~CZipPackage() {
    if (archive) unzClose(archive);
}

bool CZipPackage::read(const CZipEntry& entry, uint64_t limit, std::string& out) {
    out.clear();
    if (!archive) return false;
    unz64_file_pos position{entry.directoryOffset, entry.fileNumber};
    if (unzGoToFilePos64(archive, &position) != UNZ_OK || unzOpenCurrentFile(archive) != UNZ_OK) return false;
    bool ok = true;
    char buffer[65536];
    for (;;) {
        const int count = unzReadCurrentFile(archive, buffer, sizeof buffer);
        // The cap is checked against the bytes actually produced, not the header's size. With a
        // limit of 100000, the first 65536-byte chunk passes, but the second would make 131072 and
        // fails the read.
        if (count < 0 || out.size() + uint64_t(count) > limit) {
            ok = false;
            break;
        }
        if (count == 0) break;
        out.append(buffer, size_t(count));
    }
    // Closing checks the checksum of an entry read to its end.
    if (unzCloseCurrentFile(archive) != UNZ_OK) ok = false;
    // A failed read leaves out empty, never holding part of an entry.
    if (!ok) out.clear();
    return ok;
}

}  // namespace plv::components
