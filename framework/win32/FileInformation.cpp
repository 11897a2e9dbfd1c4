/*
 * Gathers a file's version resource, size and times once, when the object is made. The URI is
 * turned into a path for the version functions, which are called through the VersionFunctions
 * table so that other implementations can be put in. The size and times come from the system
 * facade by URI. A failed step of the resource leaves the remaining texts empty and the version
 * null, without raising.
 */
#include "framework/win32/FileInformation.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/DateTime.h"
#include "framework/core/System.h"
#include "framework/win32/Pathes.h"

namespace vexa::win32 {

CFileInformation::CFileInformation(IURI* uri, const VersionFunctions& functions) {
    String path;
    uriToPath(path, uri, false);
    readVersionResource(path, functions);
    P<ISystem>& system = get<ISystem>();
    fileSize = system->getFileSize(uri);
    fileTimes = system->getFileTimes(uri);
}

void CFileInformation::readVersionResource(const String& path, const VersionFunctions& functions) {
    std::u16string file = path.toU16();
    DWORD handle = 0;
    // A size of zero means there is no resource or no way to read it; `handle` is only passed on
    // to the next call.
    DWORD size = functions.getFileVersionInfoSize(file.c_str(), &handle);
    if (size == 0) return;
    std::vector<uint8_t> block(size, 0);
    if (!functions.getFileVersionInfo(file.c_str(), handle, size, block.data())) return;

    void* value = nullptr;
    UINT length = 0;
    if (!functions.verQueryValue(block.data(), u"\\", &value, &length) || !value || length < sizeof(VS_FIXEDFILEINFO))
        return;
    VS_FIXEDFILEINFO fixed{};
    std::memcpy(&fixed, value, sizeof fixed);
    // Only the file version is taken from the fixed block, as its high and low 32-bit halves.
    fileVersion = makeObject<CFileVersion>(fixed.dwFileVersionMS, fixed.dwFileVersionLS);

    // The strings of the first language listed; a resource may hold several.
    if (!functions.verQueryValue(block.data(), u"\\VarFileInfo\\Translation", &value, &length) || !value || length < 4)
        return;
    uint16_t translation[2];
    std::memcpy(translation, value, sizeof translation);
    char language[9];
    // The language and code page become eight hex digits naming the string table: values 1 and 2
    // give "00010002", and each query below becomes \StringFileInfo\00010002\<name>.
    std::snprintf(language, sizeof language, "%04x%04x", translation[0], translation[1]);
    struct Entry {
        const char16_t* name;
        String* field;
    } entries[] = {
        {u"CompanyName", &companyName},         {u"LegalCopyright", &legalCopyright},
        {u"LegalTrademarks", &legalTrademarks}, {u"OriginalFilename", &originalFilename},
        {u"ProductName", &productName},         {u"ProductVersion", &productVersion},
        {u"FileDescription", &fileDescription}, {u"InternalName", &internalName},
    };
    for (const Entry& entry : entries) {
        std::u16string query = u"\\StringFileInfo\\";
        for (const char* c = language; *c; ++c) query += char16_t(*c);
        query += u"\\";
        query += entry.name;
        if (!functions.verQueryValue(block.data(), query.c_str(), &value, &length) || !value) continue;
        // The text ends at its NUL or at the end of what the resource gave.
        const auto* text = static_cast<const char16_t*>(value);
        size_t n = 0;
        while (n < length && text[n]) ++n;
        *entry.field = String::fromWCharText(std::u16string(text, n).c_str());
    }
}

}  // namespace vexa::win32
