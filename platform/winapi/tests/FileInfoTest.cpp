#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/winapi/Utf16.h"
#include "platform/winapi/WinApi.h"

namespace {

// No file here carries a version resource: what is there has none, what is
// missing is missing, and no block is ever handed out to look into.
TEST(FileInfoTest, FilesHaveNoVersionResource) {
    struct Case {
        std::u16string file;
        DWORD error;
    } cases[] = {
        {plv::winapi::utf16Of("/proc/self/exe"), ERROR_RESOURCE_TYPE_NOT_FOUND},
        {u"/no/such/file.exe", ERROR_FILE_NOT_FOUND},
        {u"", ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        DWORD handle = 7;
        EXPECT_EQ(GetFileVersionInfoSizeW(c.file.c_str(), &handle), 0u);
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(handle, 0u);
        char block[16];
        EXPECT_FALSE(GetFileVersionInfoW(c.file.c_str(), 0, sizeof block, block));
        EXPECT_EQ(GetLastError(), c.error);
    }
    void* value = &value;
    UINT length = 5;
    EXPECT_FALSE(VerQueryValueW("", u"\\", &value, &length));
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(length, 0u);
}

}  // namespace
