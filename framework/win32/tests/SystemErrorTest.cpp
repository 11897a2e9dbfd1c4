/*
 * Tests getErrorText and throwSystemError: which error class a system code turns into, and how the
 * message is built from the template, the %ERRORDESC% placeholder and an optional object that
 * names a file. The raised helper throws through throwSystemError and hands back the caught error,
 * so each test can check its message and name.
 */
#include "framework/win32/SystemError.h"

#include <gtest/gtest.h>

#include "framework/core/GlobalObjFactory.h"
#include "framework/core/URIErrors.h"
#include "framework/services/URI.h"

using namespace vexa;
using namespace vexa::win32;

namespace {

template <class Error>
Error raised(DWORD code, const String& message, IBase* object = nullptr) {
    // An error of another class is not caught here, so it leaves the helper and fails the test as
    // an unexpected exception.
    try {
        throwSystemError(code, message, object);
    } catch (const Error& error) {
        return error;
    }
    ADD_FAILURE() << "no error of the expected class for code " << code;
    throw;
}

TEST(SystemError, DescribesCodesWithoutTheLineBreak) {
    EXPECT_EQ(getErrorText(ERROR_ACCESS_DENIED).toUTF8(), "Access is denied.");
    EXPECT_EQ(getErrorText(ERROR_SUCCESS).toUTF8(), "The operation completed successfully.");
    // A code with no description gives empty text.
    EXPECT_TRUE(getErrorText(424242)->isEmpty());
}

TEST(SystemError, MissingFilesAreFileNotFoundErrors) {
    CPrivateObjFactoryScope scope;
    // With no template, a missing file gets a fixed message.
    EXPECT_EQ(raised<CFileNotFoundError>(ERROR_FILE_NOT_FOUND, String(null)).getMessage().toUTF8(),
              "The file was not found.");
    // The template is the whole message then: no description is put in.
    EXPECT_EQ(
        raised<CFileNotFoundError>(ERROR_PATH_NOT_FOUND, String("Error reading (%ERRORDESC%).")).getMessage().toUTF8(),
        "Error reading (%ERRORDESC%).");

    CURI file{String("file:///tmp/missing.txt")};
    CFileNotFoundError named = raised<CFileNotFoundError>(ERROR_FILE_NOT_FOUND, String(""), &file);
    // With a file URI the path is put into the message; an empty template adds nothing, while a
    // non-empty one is appended after a space, as the next check shows.
    EXPECT_EQ(named.getMessage().toUTF8(), "The file '/tmp/missing.txt' was not found.");
    EXPECT_EQ(named.getName().toUTF8(), "FileNotFoundError");
    EXPECT_EQ(raised<CFileNotFoundError>(ERROR_PATH_NOT_FOUND, String("Search failed."), &file).getMessage().toUTF8(),
              "The file '/tmp/missing.txt' was not found. Search failed.");
}

TEST(SystemError, OtherCodesPutTheDescriptionInTheTemplate) {
    CError twice = raised<CError>(ERROR_ACCESS_DENIED, String("A (%ERRORDESC%) B (%ERRORDESC%)"));
    // Every placeholder is replaced, not just the first.
    EXPECT_EQ(twice.getMessage().toUTF8(), "A (Access is denied.) B (Access is denied.)");
    EXPECT_EQ(twice.getName().toUTF8(), "Error");
    EXPECT_EQ(raised<CError>(ERROR_SUCCESS, String(null)).getMessage().toUTF8(),
              "The operation completed successfully.");
    // An unknown code has empty text, so the placeholder becomes nothing.
    EXPECT_EQ(raised<CError>(424242, String("Failed (%ERRORDESC%).")).getMessage().toUTF8(), "Failed ().");
    // Not a file error: only missing files are.
    try {
        // The CFileError handler comes first, so a file error would land there before reaching the
        // general CError handler.
        throwSystemError(ERROR_SHARING_VIOLATION, String(null));
    } catch (const CFileError&) {
        ADD_FAILURE() << "a sharing violation is no file error";
    } catch (const CError&) {
    }
}

}  // namespace
