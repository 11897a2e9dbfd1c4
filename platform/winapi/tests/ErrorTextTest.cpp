/*
 * Tests FormatMessageW for system error codes: the allocated and caller-buffer forms, the exact
 * English sentence with its trailing line break, and the errors for unknown codes, too-small
 * buffers and a missing FORMAT_MESSAGE_FROM_SYSTEM. It also checks that every code
 * winapiErrorFromErrno gives for errno values 0 to 199 has a text.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/winapi/WinApi.h"

namespace {

TEST(ErrorText, AllocatesTheSystemSentenceWithItsLineBreak) {
    WCHAR* text = nullptr;
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, ERROR_ACCESS_DENIED,
                             0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text, n), u"Access is denied.\r\n");
    // The returned count leaves out the terminating null, but the allocated text still ends with
    // one.
    EXPECT_EQ(text[n], u'\0');
    EXPECT_EQ(LocalFree(text), nullptr);
}

TEST(ErrorText, FillsACallersBufferOnlyWhenItFits) {
    WCHAR buffer[64];
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_FILE_NOT_FOUND, 0, buffer, 64, nullptr);
    EXPECT_EQ(std::u16string(buffer, n), u"The system cannot find the file specified.\r\n");

    SetLastError(0);
    // Eight characters cannot hold the sentence, so the call returns 0 rather than partial text.
    // SetLastError(0) first makes sure the error code comes from this call.
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_FILE_NOT_FOUND, 0, buffer, 8, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST(ErrorText, UnknownCodesAndOtherSourcesHaveNoText) {
    WCHAR* text = nullptr;
    EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, 424242, 0,
                             reinterpret_cast<LPWSTR>(&text), 0, nullptr),
              0u);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);

    WCHAR buffer[64];
    // Flags of 0 name no message source, and that is refused as an invalid parameter.
    EXPECT_EQ(FormatMessageW(0, nullptr, ERROR_ACCESS_DENIED, 0, buffer, 64, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(ErrorText, EveryCodeTheErrnoMappingGivesHasAText) {
    for (int err = 0; err < 200; ++err) {
        DWORD code = winapiErrorFromErrno(err);
        WCHAR buffer[256];
        EXPECT_GT(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code, 0, buffer, 256, nullptr), 0u)
            << "errno " << err << " gives code " << code;
    }
}

}  // namespace
