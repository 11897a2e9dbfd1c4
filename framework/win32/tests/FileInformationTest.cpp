/*
 * Tests CFileInformation. Size and times come from the file itself, while the version and the text
 * fields come from a version resource read through a VersionFunctions table. The second test
 * injects fakes for the three reader functions, backed by the globals resource, fixedPart and
 * languages, so a resource can be written as a map from query text to value. These globals outlive
 * a test, so the test that fills them clears resource at its end.
 */
#include "framework/win32/FileInformation.h"

#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <string>

#include "framework/core/DateTime.h"
#include "framework/core/GlobalObjFactory.h"
#include "framework/core/URIErrors.h"
#include "framework/win32/tests/TempFiles.h"

using namespace vexa;
using namespace vexa::win32;

namespace {

// A version resource as the system's reader would give it: a value for each
// query text.
std::map<std::u16string, std::u16string> resource;
// Answer to the root query "\\".
VS_FIXEDFILEINFO fixedPart;
// Language table returned for the translation query; its reported length comes from the
// "translations" entry.
uint16_t languages[4];

// An empty map stands for a file without resource and reports size 0; any other map reports a
// nonzero size, so reading goes on.
DWORD resourceSize(LPCWSTR, DWORD* handle) {
    *handle = 0;
    return resource.empty() ? 0 : 64;
}
BOOL readResource(LPCWSTR, DWORD, DWORD, void*) {
    return TRUE;
}
// Answers the root and translation queries from the globals and any other query from the map,
// counting the terminator in the length. An unknown query returns FALSE.
BOOL queryResource(const void*, LPCWSTR query, void** value, UINT* length) {
    std::u16string wanted(query);
    if (wanted == u"\\") {
        *value = &fixedPart;
        *length = sizeof fixedPart;
        return TRUE;
    }
    if (wanted == u"\\VarFileInfo\\Translation" && resource.count(u"translations")) {
        *value = languages;
        *length = UINT(std::stoi(std::string(resource[u"translations"].begin(), resource[u"translations"].end())));
        return TRUE;
    }
    auto found = resource.find(wanted);
    if (found == resource.end()) return FALSE;
    *value = const_cast<char16_t*>(found->second.c_str());
    *length = UINT(found->second.size() + 1);
    return TRUE;
}

class FileInformationTest : public test::TempFilesTest {
protected:
    CPrivateObjFactoryScope scope;
    VersionFunctions fake{resourceSize, readResource, queryResource};
};

TEST_F(FileInformationTest, AFileWithoutResourceHasItsSizeAndTimesOnly) {
    put("notes.txt", "hello");
    P<IFileInformation> info = makeObject<CFileInformation>(uriOf("notes.txt").get());
    for (const String& text :
         {info->getCompanyName(), info->getLegalCopyright(), info->getLegalTrademarks(), info->getOriginalFilename(),
          info->getProductName(), info->getProductVersion(), info->getFileDescription(), info->getInternalName()}) {
        // Texts the file lacks are empty strings, not null ones.
        EXPECT_TRUE(text->isEmpty());
        EXPECT_FALSE(text->isNull());
    }
    EXPECT_FALSE(info->hasFileVersion());
    EXPECT_EQ(info->getFileVersion(), nullptr);
    EXPECT_EQ(info->getFileSize(), 5u);
    // The current time moved from the Unix origin to the 1900 origin and scaled by 1000; the write
    // time must lie within 120e3 of it.
    int64_t now = (int64_t(std::time(nullptr)) + 2208988800LL) * 1000;
    EXPECT_NEAR(double(info->getFileTimes()->getLastWriteTimeValue()), double(now), 120e3);

    EXPECT_THROW(makeObject<CFileInformation>(uriOf("missing.txt").get()), CFileNotFoundError);
}

TEST_F(FileInformationTest, TheResourceGivesTheVersionAndTheTextsOfItsFirstLanguage) {
    put("tool.exe", "MZ");
    fixedPart = VS_FIXEDFILEINFO{};
    // Each 32-bit half holds two 16-bit version parts: 0x00010002 and 0x00030004 read as 1.2.3.4.
    fixedPart.dwFileVersionMS = 0x00010002;
    fixedPart.dwFileVersionLS = 0x00030004;
    uint16_t table[4] = {0x0409, 0x04b0, 0x0407, 0x04e4};
    std::copy(table, table + 4, languages);
    // With "8" the table holds both pairs, but only the first pair, 0x0409 and 0x04b0, forms the
    // 040904b0 key used for texts. The description stored under the second pair is not reached, so
    // it reads empty.
    resource = {
        {u"translations", u"8"},
        {u"\\StringFileInfo\\040904b0\\CompanyName", u"Example Ltd"},
        {u"\\StringFileInfo\\040904b0\\ProductVersion", u"1.2"},
        {u"\\StringFileInfo\\040904b0\\InternalName", u"tool"},
        {u"\\StringFileInfo\\040704e4\\FileDescription", u"Werkzeug"},
    };
    P<IFileInformation> info = makeObject<CFileInformation>(uriOf("tool.exe").get(), fake);
    ASSERT_TRUE(info->hasFileVersion());
    String version;
    info->getFileVersion()->toString(version);
    EXPECT_EQ(version.toUTF8(), "1.2.3.4");
    EXPECT_EQ(info->getCompanyName().toUTF8(), "Example Ltd");
    EXPECT_EQ(info->getProductVersion().toUTF8(), "1.2");
    EXPECT_EQ(info->getInternalName().toUTF8(), "tool");
    EXPECT_EQ(info->getFileDescription().toUTF8(), "");
    EXPECT_EQ(info->getFileSize(), 2u);

    // Without a language table there are no texts, but still the version.
    resource.erase(u"translations");
    info = makeObject<CFileInformation>(uriOf("tool.exe").get(), fake);
    EXPECT_TRUE(info->hasFileVersion());
    EXPECT_EQ(info->getCompanyName().toUTF8(), "");
    // Clears the shared map so later tests see a file without resource.
    resource.clear();
}

}  // namespace
