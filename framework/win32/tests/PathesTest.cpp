/*
 * Checks the path service both ways: URIs to native POSIX paths and back, plus the Windows-style
 * conversions kept as static functions. Helpers turn text into URIs and back, so each case is a
 * table of strings. nativeOf and windowsOf pass a flag that, when set, returns a URI with no path
 * mapping as its own text instead of an empty string. CScopedVariable sets or unsets an
 * environment variable and restores its earlier state on destruction. File cases run in a
 * temp-file fixture, where relative URIs such as a.txt find the files put there.
 */
#include "framework/win32/Pathes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/core/Exception.h"
#include "framework/core/URIErrors.h"
#include "framework/services/URI.h"
#include "framework/win32/DiskStream.h"
#include "framework/win32/tests/TempFiles.h"

using namespace vexa;
using namespace vexa::win32;
namespace fs = std::filesystem;

namespace {

// Marks an absent component in the tables below.
const char* const A = nullptr;

std::string textOf(IURI* uri) {
    String text;
    uri->toString(text);
    return text.toUTF8();
}

P<IURI> uriOf(const char* text) {
    return createURIFromString(String::fromUTF8(text));
}

std::string nativeOf(const char* uri, bool foreignAsText = false) {
    String path;
    makeObject<CPathes>()->toSystemPath(path, uriOf(uri).get(), foreignAsText);
    return path.toUTF8();
}

std::string windowsOf(P<IURI> uri, bool foreignAsText = false) {
    String path;
    CPathes::toWindowsPath(path, uri.get(), foreignAsText);
    return path.toUTF8();
}

// Sets an environment variable for the lifetime of the object.
class CScopedVariable {
public:
    CScopedVariable(const char* name, const char* value) : name(name) {
        // getenv's pointer may not stay valid once the variable is set, so the value is copied
        // before setenv.
        const char* previous = std::getenv(name);
        had = previous != nullptr;
        if (had) saved = previous;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // Restores the exact earlier state, removing a variable that did not exist before.
    ~CScopedVariable() {
        if (had)
            ::setenv(name, saved.c_str(), 1);
        else
            ::unsetenv(name);
    }

private:
    // Not copied: the name must outlive the object, as string literals do.
    const char* name;
    std::string saved;
    bool had = false;
};

}  // namespace

TEST(PathesTest, FileURIsArePosixPaths) {
    // Escapes are decoded, localhost means the local machine, and relative references pass
    // through. Another scheme or a remote host gives an empty path unless foreign text is asked
    // for.
    struct Case {
        const char* uri;
        const char* path;
        const char* foreignText;
    } cases[] = {
        {"file:///home/u/a.txt", "/home/u/a.txt", "/home/u/a.txt"},
        {"FILE:///home/u/a.txt", "/home/u/a.txt", "/home/u/a.txt"},
        {"file://localhost/x/y", "/x/y", "/x/y"},
        {"file:///home/u/a%20b%25.txt", "/home/u/a b%.txt", "/home/u/a b%.txt"},
        {"file:///home/u/%C3%BCber.txt",
         "/home/u/\xC3\xBC"
         "ber.txt",
         "/home/u/\xC3\xBC"
         "ber.txt"},
        {"sub/a.txt", "sub/a.txt", "sub/a.txt"},
        {"../up/a.txt", "../up/a.txt", "../up/a.txt"},
        {"", "", ""},
        {"http://example.org/a.txt", "", "http://example.org/a.txt"},
        // A server's share has no local path here.
        {"file://server/share/a.txt", "", "file://server/share/a.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(nativeOf(c.uri), c.path);
        EXPECT_EQ(nativeOf(c.uri, true), c.foreignText);
    }
}

TEST(PathesTest, RefusesPathsThatNoFileHas) {
    // Escapes decoding to NUL, newline, DEL or another control character are refused as format
    // errors, as is a ".." above the root.
    const char* tricks[] = {"file:///tmp/a%00.txt", "file:///tmp/a%0A.txt", "file:///tmp/a%7F.txt", "file:///tmp/a%1Fb",
                            "file:///../etc/passwd"};
    for (const char* trick : tricks) {
        SCOPED_TRACE(trick);
        EXPECT_THROW(nativeOf(trick), CURIFormatError);
    }
    // A ".." behind escapes survives resolution and would climb out of the base.
    CURI reference{String("%2E%2E/%2e%2E/etc/passwd")};
    // Resolving against the project folder keeps the escaped dots as path text, as the message
    // below shows.
    reference.resolve(uriOf("file:///home/u/project/").get());
    String path;
    EXPECT_THROW(makeObject<CPathes>()->toSystemPath(path, &reference, false), CURIFormatError);
    try {
        makeObject<CPathes>()->toSystemPath(path, &reference, false);
    } catch (const CURIFormatError& error) {
        EXPECT_EQ(error.getMessage().toUTF8(),
                  "The URI ('file:///home/u/project/%2E%2E/%2e%2E/etc/passwd') has an invalid format.");
    }
}

TEST(PathesTest, NativePathsBecomeFileURIs) {
    P<CPathes> pathes = makeObject<CPathes>();
    struct Case {
        const char* path;
        const char* uri;
        bool relative;
    } cases[] = {
        {"/home/u/a b.txt", "file:///home/u/a%20b.txt", false},
        {"/home/u/100%.txt", "file:///home/u/100%25.txt", false},
        {"rel/a.txt", "rel/a.txt", true},
        {"/", "file:///", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        P<IURI> uri;
        pathes->fromSystemPath(uri, String::fromUTF8(c.path));
        EXPECT_EQ(textOf(uri.get()), c.uri);
        EXPECT_EQ(uri->isRelative(), c.relative);
        String back;
        EXPECT_EQ(pathes->toSystemPath(back, uri.get(), false).toUTF8(), c.path);
    }

    EXPECT_TRUE(pathes->isRelativePath(String("a/b")));
    // An empty path counts as relative.
    EXPECT_TRUE(pathes->isRelativePath(String("")));
    EXPECT_FALSE(pathes->isRelativePath(String("/a")));
    EXPECT_EQ(pathes->getPathSeparator().toUTF8(), "/");
}

TEST(PathesTest, TheConvenienceFunctionsAskTheService) {
    CPrivateObjFactoryScope scope;
    String path;
    EXPECT_EQ(uriToPath(path, uriOf("file:///x/y.txt").get(), false).toUTF8(), "/x/y.txt");
    // A URI with no path mapping comes back as its text when the flag is set.
    EXPECT_EQ(uriToPath(path, uriOf("mem:a").get(), true).toUTF8(), "mem:a");
    P<IURI> uri;
    EXPECT_EQ(textOf(pathToUri(uri, String("/x/y z")).get()), "file:///x/y%20z");
}

namespace {
class PathesFiles : public test::TempFilesTest {};
}  // namespace

TEST_F(PathesFiles, ExistsMeansAFileIsThere) {
    fs::create_directories(at("sub"));
    put("a.txt", "a");
    P<CPathes> pathes = makeObject<CPathes>();
    // Folders, with or without a trailing slash, do not count as existing, nor do missing files,
    // the empty URI, another scheme or a URI with a control character.
    EXPECT_TRUE(pathes->exists(uriOf("a.txt").get()));
    EXPECT_FALSE(pathes->exists(uriOf("sub").get()));
    EXPECT_FALSE(pathes->exists(uriOf("sub/").get()));
    EXPECT_FALSE(pathes->exists(uriOf("missing.txt").get()));
    EXPECT_FALSE(pathes->exists(uriOf("").get()));
    EXPECT_FALSE(pathes->exists(createURIFromString(String("http://example.org/a.txt")).get()));
    EXPECT_FALSE(pathes->exists(createURIFromString(String("file:///tmp/a%00")).get()));
    // A file that another handle holds for itself still exists.
    P<CDiskOutStream> writer = createDiskOutStream(uriOf("a.txt").get(), 0, 3, false);
    EXPECT_TRUE(pathes->exists(uriOf("a.txt").get()));
}

TEST(PathesTest, ValidFileNamesHoldNoForbiddenCharacter) {
    P<CPathes> pathes = makeObject<CPathes>();
    String found;
    // Each forbidden character found is appended in order, with a comma and space before all but
    // the first of an empty string; with none found the string is left as it was.
    EXPECT_FALSE(pathes->isValidFileName(String("a:b*c"), found));
    EXPECT_EQ(found.toUTF8(), ":, *");
    String untouched("kept");
    EXPECT_TRUE(pathes->isValidFileName(String("name.txt"), untouched));
    EXPECT_EQ(untouched.toUTF8(), "kept");
    String appended("x");
    EXPECT_FALSE(pathes->isValidFileName(String("<\"|?>/\\"), appended));
    EXPECT_EQ(appended.toUTF8(), "x, <, \", |, ?, >, /, \\");
    String none;
    // Empty names, and names with leading or trailing spaces and dots, pass.
    EXPECT_TRUE(pathes->isValidFileName(String(""), none));
    EXPECT_TRUE(pathes->isValidFileName(String(" trailing. "), none));
}

TEST(PathesTest, SamePathsCompareSchemesExactlyAndPathsIgnoringCase) {
    // As the table shows, case is ignored in the path, a file and its own folder count as the
    // same, the query is ignored, the scheme must match exactly, and relative URIs never match.
    struct Case {
        const char* first;
        const char* second;
        bool same;
    } cases[] = {
        {"file:///C:/Dir/a.txt", "file:///c:/dir/A.TXT", true},
        {"file:///C:/Dir/a.txt", "file:///C:/Dir/", true},
        {"file:///C:/Dir/a.txt?x=1", "file:///C:/Dir/a.txt?y=2", true},
        {"file:///C:/Dir/a.txt", "file:///C:/Other/", false},
        {"file:///C:/Dir/a.txt", "FILE:///C:/Dir/a.txt", false},
        {"a.txt", "a.txt", false},
    };
    P<CPathes> pathes = makeObject<CPathes>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        EXPECT_EQ(pathes->isSamePath(uriOf(c.first).get(), uriOf(c.second).get()), c.same);
    }
}

TEST(PathesTest, ExpandsAndFoldsEnvironmentVariables) {
    CScopedVariable value("PLV_TEST_VALUE", "abc");
    CScopedVariable missing("PLV_TEST_MISSING", nullptr);
    P<CPathes> pathes = makeObject<CPathes>();
    struct Case {
        const char* text;
        const char* expanded;
    } cases[] = {
        {"%PLV_TEST_VALUE%/x", "abc/x"},
        {"a%PLV_TEST_VALUE%b%PLV_TEST_VALUE%", "aabcbabc"},
        {"%PLV_TEST_MISSING%", "%PLV_TEST_MISSING%"},
        {"%PLV_TEST_MISSING%PLV_TEST_VALUE%", "%PLV_TEST_MISSINGabc"},
        {"100%", "100%"},
        {"%%", "%%"},
        {"plain", "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pathes->expandEnvironmentStrings(String(c.text)).toUTF8(), c.expanded);
    }

    // The config folder's trailing slash does not stop it from matching, and for a path under it
    // the config variable wins over HOME.
    CScopedVariable home("HOME", "/home/u");
    CScopedVariable config("XDG_CONFIG_HOME", "/home/u/.config/");
    CScopedVariable data("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(pathes->unexpandEnvironmentStrings(String("/home/u/docs/a.txt")).toUTF8(), "%HOME%/docs/a.txt");
    EXPECT_EQ(pathes->unexpandEnvironmentStrings(String("/home/u/.config/app")).toUTF8(), "%XDG_CONFIG_HOME%/app");
    EXPECT_EQ(pathes->unexpandEnvironmentStrings(String("/home/u")).toUTF8(), "%HOME%");
    // A whole folder name must match, so /home/user is not under /home/u; a path under no variable
    // raises an error.
    EXPECT_THROW(pathes->unexpandEnvironmentStrings(String("/home/user/x")), CError);
    EXPECT_THROW(pathes->unexpandEnvironmentStrings(String("/srv/x")), CError);
}

TEST(PathesTest, WindowsPathsFollowTheDriveAndShareRules) {
    struct Case {
        const char* uri;
        const char* path;
    } cases[] = {
        {"file:///C:/Data/a.txt", "C:\\Data\\a.txt"},
        {"FILE:///C:/Data/a.txt", "C:\\Data\\a.txt"},
        {"file://server/share/a.txt", "\\\\server\\share\\a.txt"},
        {"sub/a.txt", "sub\\a.txt"},
        {"file:///C:/a%20b.txt", "C:\\a b.txt"},
        {"", ""},
        {"http://example.org/a.txt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(windowsOf(uriOf(c.uri)), c.path);
    }
    EXPECT_EQ(windowsOf(uriOf("http://example.org/a.txt"), true), "http://example.org/a.txt");

    auto drive = [](int length) {
        // "C:/" and the name: a converted path of exactly `length` characters.
        return createURIFromString(String::fromUTF8("file:///C:/" + std::string(size_t(length - 3), 'n')));
    };
    // 239 characters stay as they are; from 240 on, the long-path prefix is added.
    EXPECT_EQ(windowsOf(drive(239)), "C:\\" + std::string(236, 'n'));
    EXPECT_EQ(windowsOf(drive(240)), "\\\\?\\C:\\" + std::string(237, 'n'));
    P<IURI> share = createURIFromString(String::fromUTF8("file://srv/sh/" + std::string(232, 'n')));
    // The share path is 241 characters, so it takes the UNC form of the prefix.
    EXPECT_EQ(windowsOf(share), "\\\\?\\UNC\\srv\\sh\\" + std::string(232, 'n'));

    // A relative path cannot take the prefix, so one of 240 characters raises an error instead.
    P<IURI> longRelative = createURIFromString(String::fromUTF8("rel/" + std::string(236, 'n')));
    try {
        windowsOf(longRelative);
        ADD_FAILURE() << "no error";
    } catch (const CError& error) {
        EXPECT_EQ(error.getMessage().toUTF8(),
                  "Error: Windows path is longer than MAX_PATH and the limit cannot be circumvented (path='rel\\" +
                      std::string(236, 'n') + "').");
    }
}

TEST(PathesTest, WindowsPathsBecomeFileURIs) {
    // The plain and prefixed forms give the same parts; a bare server gives a host and no path,
    // and a relative path gives only a path.
    struct Case {
        const char* path;
        const char* scheme;
        const char* host;
        const char* uriPath;
    } cases[] = {
        {"C:\\Data\\a b.txt", "file", "", "/C:/Data/a b.txt"},
        {"\\\\?\\C:\\Data\\a b.txt", "file", "", "/C:/Data/a b.txt"},
        {"\\\\srv\\sh\\x", "file", "srv", "/sh/x"},
        {"\\\\?\\UNC\\srv\\sh\\x", "file", "srv", "/sh/x"},
        {"\\\\srv", "file", "srv", A},
        {"sub\\a.txt", A, A, "sub/a.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        P<IURI> uri;
        CPathes::fromWindowsPath(uri, String::fromUTF8(c.path));
        auto show = [](const String& s) { return s->isNull() ? std::string("<absent>") : s.toUTF8(); };
        EXPECT_EQ(show(uri->getScheme()), c.scheme ? c.scheme : "<absent>");
        EXPECT_EQ(show(uri->getHost()), c.host ? c.host : "<absent>");
        EXPECT_EQ(show(uri->getPath()), c.uriPath ? c.uriPath : "<absent>");
    }
    P<IURI> plain, prefixed;
    CPathes::fromWindowsPath(plain, String("C:\\Data\\a.txt"));
    CPathes::fromWindowsPath(prefixed, String("\\\\?\\C:\\Data\\a.txt"));
    // The prefix leaves no trace in the resulting URI.
    EXPECT_TRUE(plain->isEqual(*prefixed));
    EXPECT_EQ(textOf(plain.get()), "file:///C:/Data/a.txt");
}
