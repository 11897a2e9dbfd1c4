/*
 * Tests the URI, file and stream error classes. It checks how their messages fill the %URI%
 * placeholder or name a file by its local path, which name each error reports, and when an error
 * keeps the URI. It also checks that texts set in the localiser replace the defaults, and that
 * thrown errors are caught through their base classes and clone as their own class. The helpers
 * build a URI from text and read an exception's message and name as UTF-8.
 */
#include "framework/core/URIErrors.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/services/StringLocalizer.h"
#include "framework/services/URI.h"

using namespace vexa;

namespace {

P<IURI> uriOf(const char* text) {
    return createURIFromString(String(text));
}

std::string messageOf(const CException& error) {
    return error.getMessage().toUTF8();
}

std::string nameOf(const CException& error) {
    return error.getName().toUTF8();
}

}  // namespace

TEST(URIErrorsTest, URIErrorsNameTheirURI) {
    // Without a URI, every %URI% becomes "<uri unknown>".
    CURIError unknown(String("Cannot read %URI% now (%URI%)."), nullptr);
    EXPECT_EQ(messageOf(unknown), "Cannot read <uri unknown> now (<uri unknown>).");
    EXPECT_FALSE(unknown.getURI());

    // A null message gives "Unspecified error", and no URI is kept even though one was passed.
    CURIError unspecified(String(null), uriOf("mem:a").get());
    EXPECT_EQ(messageOf(unspecified), "Unspecified error");
    EXPECT_FALSE(unspecified.getURI());

    P<IURI> uri = uriOf("x://h/a%20b");
    CURIError named(String("Cannot read %URI%."), uri.get());
    EXPECT_EQ(messageOf(named), "Cannot read x://h/a%20b.");
    ASSERT_TRUE(named.getURI());
    // getURI returns an object other than the one passed but equal to it.
    EXPECT_NE(named.getURI().get(), uri.get());
    EXPECT_TRUE(named.getURI()->isEqual(*uri));
    EXPECT_EQ(nameOf(named), "Error");

    CURIError copy(named);
    EXPECT_TRUE(copy.getURI()->isEqual(*uri));
    EXPECT_EQ(messageOf(copy), messageOf(named));
}

TEST(URIErrorsTest, FileErrorsNameTheFileByItsPath) {
    CPrivateObjFactoryScope scope;
    P<IURI> file = uriOf("file:///tmp/a%20b.txt");
    struct Case {
        CError error;
        const char* message;
        const char* name;
    } cases[] = {
        {CFileNotFoundError(file.get()), "The file '/tmp/a b.txt' was not found.", "FileNotFoundError"},
        {CFileNotFoundError(String("It was renamed."), file.get()),
         "The file '/tmp/a b.txt' was not found. It was renamed.", "FileNotFoundError"},
        {CFileNotFoundError(), "The file was not found.", "FileNotFoundError"},
        {CFileNotFoundError(String("No %URI% here.")), "No <uri unknown> here.", "FileNotFoundError"},
        {CFileAccessDeniedError(file.get()), "The access of the file '/tmp/a b.txt' was denied.",
         "FileAccessDeniedError"},
        {CFileAccessDeniedError(String("Locked: %URI%"), file.get()), "Locked: file:///tmp/a%20b.txt",
         "FileAccessDeniedError"},
        {CFileFormatNotSupportedError(file.get()), "The format of file '/tmp/a b.txt' is not supported.",
         "FileFormatNotSupportedError"},
        {CFileFormatNotSupportedError(), "The file format is not supported.", "FileFormatNotSupportedError"},
        {CFileError(String("Copy of %URI% failed."), file.get()), "Copy of file:///tmp/a%20b.txt failed.", "FileError"},
        // URIs without a local path are shown as written.
        {CFileNotFoundError(uriOf("mem:a").get()), "The file 'mem:a' was not found.", "FileNotFoundError"},
        {CFileNotFoundError(uriOf("file:///tmp/a%00").get()), "The file 'file:///tmp/a%00' was not found.",
         "FileNotFoundError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(messageOf(c.error), c.message);
        EXPECT_EQ(nameOf(c.error), c.name);
    }
    // The texts built from the URI keep no URI; a caller's message does.
    EXPECT_FALSE(CFileNotFoundError(file.get()).getURI());
    EXPECT_TRUE(CFileAccessDeniedError(String("Locked"), file.get()).getURI());
}

TEST(URIErrorsTest, URIAndStreamErrorsHaveFixedTexts) {
    P<IURI> uri = uriOf("mem:a b");
    struct Case {
        CError error;
        const char* message;
    } cases[] = {
        {CURIFormatError(uri.get()), "The URI ('mem:a b') has an invalid format."},
        {CURIFormatError(), "The URI has an invalid format."},
        {CURITypeNotSupportedError(uri.get()), "This type of URI ('mem:a b') is not supported."},
        {CURITypeNotSupportedError(), "This type URI is not supported."},
        {CStreamError(String("Broken %URI%"), uri.get()), "Broken mem:a b"},
        {CEndOfStreamError(), "Unexpected end of data stream."},
        {CEndOfStreamError(uri.get()), "Unexpected end of data stream (uri: 'mem:a b')."},
        {CStreamClosedError(), "The stream has been closed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(messageOf(c.error), c.message);
        EXPECT_EQ(nameOf(c.error), "Error");
    }
    EXPECT_TRUE(CEndOfStreamError(uri.get()).getURI());
    EXPECT_FALSE(CEndOfStreamError().getURI());
    EXPECT_FALSE(CURIFormatError(uri.get()).getURI());
}

TEST(URIErrorsTest, TextsComeFromTheLocaliserWithThePlaceholdersFilledIn) {
    CPrivateObjFactoryScope scope;
    // Entries under these keys replace the default texts. %FILE% is filled with the local path
    // wherever it appears, and a class with no entry keeps its default text.
    get<IStringLocalizer>()->set(String("vexa.CFileNotFoundError.Desc"), String("Datei '%FILE%' fehlt (%FILE%)."));
    get<IStringLocalizer>()->set(String("vexa.CURIFormatError.GeneralDesc"), String("Falsche URI."));
    EXPECT_EQ(messageOf(CFileNotFoundError(uriOf("file:///x/y").get())), "Datei '/x/y' fehlt (/x/y).");
    EXPECT_EQ(messageOf(CURIFormatError()), "Falsche URI.");
    EXPECT_EQ(messageOf(CFileAccessDeniedError(uriOf("file:///x/y").get())),
              "The access of the file '/x/y' was denied.");
}

TEST(URIErrorsTest, ErrorsAreCaughtAndClonedAsTheirOwnClass) {
    try {
        throw CEndOfStreamError();
    } catch (const CURIError& error) {
        // A CEndOfStreamError is caught as a CURIError and is also a CStreamError.
        EXPECT_NE(dynamic_cast<const CStreamError*>(&error), nullptr);
    }
    try {
        throw CFileNotFoundError();
    } catch (const CFileError& error) {
        P<CException> copy;
        // clone yields a CFileNotFoundError with the same message, even though the error was
        // caught as a CFileError.
        error.clone(copy);
        EXPECT_NE(dynamic_cast<CFileNotFoundError*>(copy.get()), nullptr);
        EXPECT_EQ(messageOf(*copy), "The file was not found.");
    }
}
