/*
 * Checks CURI, the parsed URI, across parsing, text forms, comparison, folder navigation, building
 * from decoded components, query access, resolving, relativizing, copying and finally conversion
 * to a file path through uriToPath. The parse test is driven by one table in which each row lists
 * what every getter must return for one input. A null entry stands for a component the URI does
 * not have, and show and want turn both sides into strings so an absent component and an empty one
 * never compare equal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/Enum.h"
#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/services/URI.h"
#include "framework/win32/Pathes.h"

using namespace vexa;

namespace {

// Used in the tables wherever a getter must return a null String.
const char* const A = nullptr;  // an absent component

// The component as UTF-8, or "<absent>".
std::string show(const String& text) {
    // Maps a null String to a marker no real component can produce, keeping absent and empty apart
    // in the comparisons.
    return text->isNull() ? std::string("<absent>") : text.toUTF8();
}
std::string want(const char* text) {
    return text ? std::string(text) : std::string("<absent>");
}
// Reads the URI's text form through the IURI interface and returns it as UTF-8.
std::string textOf(IURI& uri) {
    String text;
    uri.toString(text);
    return text.toUTF8();
}

// One row per input: the raw and decoded components, the port as -1 when there is none, whether
// the URI is hierarchical, and its text form.
struct ParseCase {
    const char* text;
    const char* scheme;
    const char* rawAuthority;
    const char* host;
    int port;
    const char* rawPath;
    const char* path;
    const char* folder;
    const char* fileName;
    const char* name;
    const char* extension;
    const char* query;
    const char* fragment;
    bool hierarchical;
    const char* textForm;
};

}  // namespace

TEST(URITest, ParsesEveryComponent) {
    const ParseCase cases[] = {
        {"file:///C:/dir/a.txt", "file", "", "", -1, "/C:/dir/a.txt", "/C:/dir/a.txt", "/C:/dir/", "a.txt", "a.txt",
         ".txt", A, A, true, "file:///C:/dir/a.txt"},
        {"file:///C:/dir/", "file", "", "", -1, "/C:/dir/", "/C:/dir/", "/C:/", A, "dir", A, A, A, true,
         "file:///C:/dir/"},
        {"x://u@h:8080/p?q=1#f", "x", "u@h:8080", "h", 8080, "/p", "/p", "/", "p", "p", A, "q=1", "f", true,
         "x://u@h:8080/p?q=1#f"},
        // A port that is no number names no server; the text still reads back.
        {"x://h:abc/p", "x", "h:abc", A, -1, "/p", "/p", "/", "p", "p", A, A, A, true, "x://h:abc/p"},
        {"x://h:/p", "x", "h:", A, -1, "/p", "/p", "/", "p", "p", A, A, A, true, "x://h:/p"},
        {"x://[::1]/", "x", "[::1]", "[::1]", -1, "/", "/", "/", A, A, A, A, A, true, "x://[::1]/"},
        {"x://[::1]:81/", "x", "[::1]:81", "[::1]", 81, "/", "/", "/", A, A, A, A, A, true, "x://[::1]:81/"},
        {"x:a/b?c", "x", A, A, -1, "a/b?c", "a/b?c", "a/", "b?c", "b?c", A, A, A, false, "x:a/b?c"},
        {"C:\\dir\\a.txt", "C", A, A, -1, "\\dir\\a.txt", "\\dir\\a.txt", A, "\\dir\\a.txt", "\\dir\\a.txt", ".txt", A,
         A, false, "C:\\dir\\a.txt"},
        {"a/b/../c", A, A, A, -1, "a/b/../c", "a/c", "a/b/../", "c", "c", A, A, A, true, "a/b/../c"},
        {"file:///C:/a b.txt", "file", "", "", -1, "/C:/a b.txt", "/C:/a b.txt", "/C:/", "a b.txt", "a b.txt", ".txt",
         A, A, true, "file:///C:/a b.txt"},
        {"file:///C:/%E9t%C3%A9.txt", "file", "", "", -1, "/C:/\xC3\xA9t\xC3\xA9.txt", "/C:/\xC3\xA9t\xC3\xA9.txt",
         "/C:/", "\xC3\xA9t\xC3\xA9.txt", "\xC3\xA9t\xC3\xA9.txt", ".txt", A, A, true,
         "file:///C:/\xC3\xA9t\xC3\xA9.txt"},
        {"file:///C:/a%20b/100%25.txt", "file", "", "", -1, "/C:/a%20b/100%25.txt", "/C:/a b/100%.txt", "/C:/a b/",
         "100%.txt", "100%.txt", ".txt", A, A, true, "file:///C:/a%20b/100%25.txt"},
        {"", A, A, A, -1, A, A, A, A, A, A, A, A, true, ""},
        {"?x", A, A, A, -1, A, A, A, A, A, A, "x", A, true, "?x"},
        {"#f", A, A, A, -1, A, A, A, A, A, A, A, "f", true, "#f"},
        {"/.hidden", A, A, A, -1, "/.hidden", "/.hidden", "/", ".hidden", ".hidden", ".hidden", A, A, true, "/.hidden"},
        {"dir/", A, A, A, -1, "dir/", "dir/", A, A, A, A, A, A, true, "dir/"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        CURI uri{String::fromUTF8(c.text)};
        EXPECT_EQ(show(uri.getScheme()), want(c.scheme));
        EXPECT_EQ(show(uri.getRawAuthority()), want(c.rawAuthority));
        EXPECT_EQ(show(uri.getHost()), want(c.host));
        EXPECT_EQ(uri.getPort(), c.port);
        EXPECT_EQ(show(uri.getRawPath()), want(c.rawPath));
        EXPECT_EQ(show(uri.getPath()), want(c.path));
        EXPECT_EQ(show(uri.getFolder()), want(c.folder));
        EXPECT_EQ(show(uri.getFileName()), want(c.fileName));
        EXPECT_EQ(show(uri.getName()), want(c.name));
        EXPECT_EQ(show(uri.getExtension()), want(c.extension));
        EXPECT_EQ(show(uri.getQuery()), want(c.query));
        EXPECT_EQ(show(uri.getFragment()), want(c.fragment));
        EXPECT_EQ(uri.isHierarchical(), c.hierarchical);
        // A URI counts as relative exactly when it has no scheme.
        EXPECT_EQ(uri.isRelative(), c.scheme == nullptr);
        // Non-ASCII escapes are already decoded when parsing, as the %E9t%C3%A9 row shows in its
        // raw path and text form, while ASCII escapes such as %20 and %25 stay in the text form.
        EXPECT_EQ(textOf(uri), c.textForm);
    }
}

// getAuthority decodes the user info inside it, and the raw scheme-specific part runs from // to
// the end, fragment included. getPortText gives the port as it was written.
TEST(URITest, KeepsUserInfoAndTheRawSchemeSpecificPart) {
    CURI uri{String("x://u%20v@h:8080/p?q=1#f")};
    EXPECT_EQ(show(uri.getRawUserInfo()), "u%20v");
    EXPECT_EQ(show(uri.getUserInfo()), "u v");
    EXPECT_EQ(show(uri.getAuthority()), "u v@h:8080");
    EXPECT_EQ(show(uri.getRawSchemeSpecificPart()), "//u%20v@h:8080/p?q=1#f");
    EXPECT_EQ(show(uri.getPortText()), "8080");

    CURI empty{String("")};
    // An empty text makes an empty URI whose scheme-specific part is empty text, not null.
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(show(empty.getRawSchemeSpecificPart()), "");
    EXPECT_FALSE(CURI(String("file:///C:/dir/a.txt")).isEmpty());
}

TEST(URITest, TextFormsEscapeOnlyWhatTheyPromise) {
    // toASCIIString escapes only non-ASCII characters, so a space stays a space while ü comes back
    // as %C3%BC. toString shows ü decoded, and toUTF8String gives the same decoded text in a
    // NUL-terminated buffer.
    CURI spaced{String("file:///C:/a b.txt")};
    EXPECT_EQ(spaced.toASCIIString().toUTF8(), "file:///C:/a b.txt");
    CURI accented{String("file:///C:/%C3%BCber.txt")};
    EXPECT_EQ(textOf(accented),
              "file:///C:/\xC3\xBC"
              "ber.txt");
    EXPECT_EQ(accented.toASCIIString().toUTF8(), "file:///C:/%C3%BCber.txt");
    String utf8 = accented.toUTF8String();
    EXPECT_TRUE(utf8->isNullTerminated());
    EXPECT_EQ(utf8.toUTF8(),
              "file:///C:/\xC3\xBC"
              "ber.txt");
}

// Schemes and extensions compare without case. The extension must be given with its dot, and a
// folder has the empty extension, so only it matches the empty string. equals and isEqual compare
// the text exactly: a different case or a different escaping of the same character makes them
// unequal, and equals with null is false.
TEST(URITest, ComparesSchemesAndExtensionsIgnoringCaseAndTextsExactly) {
    CURI file{String("file:///C:/a.txt")};
    EXPECT_TRUE(file.isScheme(String("FILE")));
    EXPECT_FALSE(file.isScheme(String("fil")));
    EXPECT_FALSE(CURI(String("a.txt")).isScheme(String("")));
    EXPECT_TRUE(file.isExtension(String(".TXT")));
    EXPECT_FALSE(file.isExtension(String("txt")));
    EXPECT_FALSE(file.isExtension(String("")));
    EXPECT_TRUE(CURI(String("file:///C:/dir/")).isExtension(String("")));

    EXPECT_TRUE(file.equals(makeObject<CURI>(String("file:///C:/a.txt")).get()));
    EXPECT_FALSE(file.equals(nullptr));
    EXPECT_FALSE(file.isEqual(CURI(String("file:///c:/A.txt"))));
    EXPECT_FALSE(CURI(String("file:///C:/a%20b")).isEqual(CURI(String("file:///C:/a b"))));
}

// isRootPath holds only for the bare root path, and isInRootFolder only for a file directly below
// it; a drive segment such as C: counts as a folder of its own.
TEST(URITest, AnswersRootAndFolderQuestions) {
    EXPECT_TRUE(CURI(String("file:///")).isRootPath());
    EXPECT_FALSE(CURI(String("file:///C:/")).isRootPath());
    EXPECT_TRUE(CURI(String("file:///a.txt")).isInRootFolder());
    EXPECT_FALSE(CURI(String("file:///C:/a.txt")).isInRootFolder());

    CURI folder{String("file:///C:/dir/")};
    EXPECT_TRUE(folder.isFolder());
    // getFolderURI returns a new object, not this one, even when the URI already names a folder.
    P<IURI> copy = folder.getFolderURI();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), static_cast<IURI*>(&folder));
    EXPECT_EQ(textOf(*copy), "file:///C:/dir/");
    // For a folder URI the parent is the folder above it; for a file URI it is the folder holding
    // the file, as the b.txt cases show.
    EXPECT_EQ(textOf(*folder.getParentFolderURI()), "file:///C:/");
    EXPECT_EQ(textOf(*CURI(String("file:///C:/a/b.txt")).getFolderURI()), "file:///C:/a/");
    EXPECT_EQ(textOf(*CURI(String("file:///C:/a/b/")).getParentFolderURI()), "file:///C:/a/");
    // The query and fragment stay on the folder's URI.
    EXPECT_EQ(textOf(*CURI(String("x://h/a/b.txt?q#f")).getParentFolderURI()), "x://h/a/?q#f");
    // A relative URI with no folder in its path has no parent and returns null.
    EXPECT_FALSE(CURI(String("a.txt")).getParentFolderURI());
}

TEST(URITest, BuildsFromDecodedComponents) {
    // The arguments are decoded scheme, path, host, port, user info, query and fragment. Each is
    // escaped for its own component, so '/' stays in the path and '&' in the query while spaces,
    // '%' and '#' are escaped. A path under a host that lacks a leading slash gains one, giving
    // /a%20b.
    CURI uri(String(null), String("a b"), String("h"), String(null), String(null), String(null), String(null));
    EXPECT_EQ(show(uri.getRawPath()), "/a%20b");
    EXPECT_EQ(textOf(uri), "//h/a%20b");
    EXPECT_TRUE(uri.isRelative());

    CURI full(String("x"), String("/a b/100%.txt"), String("h"), String("81"), String("u:p w"), String("k=v w&z"),
              String("top #"));
    EXPECT_EQ(textOf(full), "x://u:p%20w@h:81/a%20b/100%25.txt?k=v%20w&z#top%20%23");
    EXPECT_EQ(full.getPort(), 81);
    EXPECT_EQ(show(full.getUserInfo()), "u:p w");
    EXPECT_EQ(show(full.getQuery()), "k=v w&z");
    EXPECT_EQ(show(full.getFileName()), "100%.txt");
    EXPECT_EQ(show(full.getRawSchemeSpecificPart()), "//u:p%20w@h:81/a%20b/100%25.txt?k=v%20w&z#top%20%23");

    // A port that is not a non-negative number is refused with CParseError, both by the
    // constructor and by createURIFromComponents.
    EXPECT_THROW(CURI(String("x"), String("/p"), String("h"), String("x"), String(null), String(null), String(null)),
                 CParseError);
    EXPECT_THROW(createURIFromComponents(String("x"), String("/p"), String("h"), String("-1"), String(null),
                                         String(null), String(null)),
                 CParseError);
    // With a null scheme the result is a relative reference whose path is escaped the same way.
    EXPECT_EQ(textOf(*createURIFromSchemePath(String(null), String("sub dir/a.txt"))), "sub%20dir/a.txt");
}

TEST(URITest, SetQueryEncodesForAQuery) {
    // setQuery escapes with the query's allowed set: spaces become %20 but '/' and '?' stay.
    // Setting null removes the '?' as well.
    CURI uri{String("x://h/p?old")};
    uri.setQuery(String("a b&c=/?"));
    EXPECT_EQ(show(uri.getRawQuery()), "a%20b&c=/?");
    EXPECT_EQ(textOf(uri), "x://h/p?a%20b&c=/?");
    uri.setQuery(String(null));
    EXPECT_EQ(textOf(uri), "x://h/p");
}

// getQuery decodes once, turning %25 into %, and getQueryParameter decodes the value again, so id
// yields aA. Names match without case and only as a whole name, so xid does not match id. A
// parameter without '=' has no value and returns null. getQueryParameterNames lists names in order
// of appearance, the empty one included.
TEST(URITest, ReadsQueryParameters) {
    CURI uri{String("?id=a%2541&x=1&flag&=v")};
    EXPECT_EQ(show(uri.getQuery()), "id=a%41&x=1&flag&=v");
    EXPECT_EQ(show(uri.getQueryParameter(String("ID"))), "aA");
    EXPECT_EQ(show(uri.getQueryParameter(String("x"))), "1");
    EXPECT_EQ(show(uri.getQueryParameter(String("flag"))), "<absent>");
    EXPECT_EQ(show(CURI(String("?xid=1")).getQueryParameter(String("id"))), "<absent>");
    // An opaque URI has no query, so any parameter lookup returns null.
    EXPECT_EQ(show(CURI(String("x:y")).getQueryParameter(String("id"))), "<absent>");

    std::vector<std::string> names;
    P<IEnum> all = uri.getQueryParameterNames();
    while (all->hasMoreElements()) names.push_back(show(String(nextString(all.get()))));
    EXPECT_EQ(names, (std::vector<std::string>{"id", "x", "flag", ""}));
    EXPECT_FALSE(CURI(String("x://h/")).getQueryParameterNames()->hasMoreElements());
}

// An empty reference keeps the base but drops its fragment, a fragment-only reference replaces
// just the fragment, and an authority or scheme in the reference replaces the base's. The base's
// user info and port carry over when the reference has no authority.
TEST(URITest, ResolvesReferences) {
    struct Case {
        const char* base;
        const char* reference;
        const char* result;
    } cases[] = {
        {"file:///C:/a/b/c.txt", "../d.txt", "file:///C:/a/d.txt"},
        {"file:///C:/lang/", "pack-de-DE.orvlang", "file:///C:/lang/pack-de-DE.orvlang"},
        {"file:///C:/a/b.txt", "d.txt?v=2", "file:///C:/a/d.txt?v=2"},
        {"file:///C:/a.txt#x", "#top", "file:///C:/a.txt#top"},
        {"file:///C:/a.txt#x", "", "file:///C:/a.txt"},
        {"file:///C:/a/b.txt", "/x/y.txt", "file:///x/y.txt"},
        {"x://h/a/b", "//other/c", "x://other/c"},
        {"x://h/a/b", "y:z", "y:z"},
        {"x://u@h:81/a/b", "c", "x://u@h:81/a/c"},
        {"file:///C:/a/b/", "", "file:///C:/a/b/"},
        // A base with an authority and no path merges as the root folder.
        {"http://a", "g", "http://a/g"},
        {"http://a:8080", "g", "http://a:8080/g"},
        {"http://a?q", "g?r", "http://a/g?r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " + " + c.reference);
        P<IURI> base = createURIFromString(String::fromUTF8(c.base));
        P<IURI> resolved = createResolvedURI(base.get(), CURI(String::fromUTF8(c.reference)));
        EXPECT_EQ(textOf(*resolved), c.result);
    }

    // resolve rewrites the reference in place. Afterwards the raw path, raw query and
    // scheme-specific part all show the merged form, the last beginning with /// because the
    // base's authority is empty, and the URI is no longer relative.
    CURI ref{String("d.txt?v=2")};
    ref.resolve(createURIFromString(String("file:///C:/a/b.txt")).get());
    EXPECT_EQ(show(ref.getRawPath()), "/C:/a/d.txt");
    EXPECT_EQ(show(ref.getRawQuery()), "v=2");
    EXPECT_EQ(show(ref.getRawSchemeSpecificPart()), "///C:/a/d.txt?v=2");
    EXPECT_EQ(show(ref.getFileName()), "d.txt");
    EXPECT_FALSE(ref.isRelative());

    CURI top{String("#top")};
    top.resolve(createURIFromString(String("file:///C:/a.txt#x")).get());
    EXPECT_EQ(show(top.getFragment()), "top");
    EXPECT_EQ(show(top.getPath()), "/C:/a.txt");
    // An empty reference resolved in place has no fragment afterwards, though the base had one.
    CURI none{String("")};
    none.resolve(createURIFromString(String("file:///C:/a.txt#x")).get());
    EXPECT_EQ(show(none.getFragment()), "<absent>");

    // The authority taken from the base is split again, user info included.
    CURI withUser{String("c")};
    withUser.resolve(createURIFromString(String("x://u%20v@h:81/a/b")).get());
    EXPECT_EQ(show(withUser.getUserInfo()), "u v");
    EXPECT_EQ(show(withUser.getHost()), "h");
    EXPECT_EQ(withUser.getPort(), 81);
}

// relativize rewrites the URI in place as a path from the base's folder, adding one .. for each
// base folder not shared and ignoring the base's file name. A scheme that differs, even only in
// case, or a base on another drive leaves the URI as it was, and so does a URI that is already
// relative.
TEST(URITest, RelativizesAgainstABase) {
    struct Case {
        const char* uri;
        const char* base;
        const char* result;
    } cases[] = {
        {"file:///C:/a/b/c.txt", "file:///C:/a/x/", "../b/c.txt"},
        {"file:///C:/a/b/c.txt", "file:///C:/a/x/y.txt", "../../b/c.txt"},
        {"file:///C:/a/b/", "file:///C:/a/b/", ""},
        {"file:///C:/a/b/", "file:///C:/a/", "b/"},
        {"file:///src/f.txt", "file:///", "src/f.txt"},
        {"file:///C:/a/b.txt", "x:///C:/a/", "file:///C:/a/b.txt"},
        {"file:///C:/a/b.txt", "FILE:///C:/a/", "file:///C:/a/b.txt"},
        {"file:///C:/a/b.txt", "file:///D:/a/", "file:///C:/a/b.txt"},
        {"rel/a.txt", "file:///rel/", "rel/a.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.uri) + " - " + c.base);
        CURI uri{String::fromUTF8(c.uri)};
        // The base is built through the factory and passed as an interface pointer; only the URI
        // itself changes.
        uri.relativize(createURIFromString(String::fromUTF8(c.base)).get());
        EXPECT_EQ(textOf(uri), c.result);
    }

    // A relativised URI resolves back against another folder.
    CURI item{String("file:///src/sub/a%20b.txt")};
    item.relativize(createURIFromString(String("file:///src/")).get());
    EXPECT_TRUE(item.isRelative());
    EXPECT_EQ(show(item.getFileName()), "a b.txt");
    item.resolve(createURIFromString(String("file:///dst/")).get());
    // The escaped space survives relativizing and resolving, so the final text still holds %20.
    EXPECT_EQ(textOf(item), "file:///dst/sub/a%20b.txt");
}

// clone returns an object equal to the original. Assigning from an interface pointer copies every
// component, user info, port and extension included, and the copy shares no state with its source:
// changing its query leaves the original's text unchanged.
TEST(URITest, CopiesThroughTheInterface) {
    CURI original{String("x://u@h:81/a/b.txt?q=1#f")};
    P<IURI> copy = original.clone();
    EXPECT_TRUE(original.isEqual(*copy));
    CURI assigned;
    assigned = copy.get();
    EXPECT_EQ(show(assigned.getUserInfo()), "u");
    EXPECT_EQ(show(assigned.getExtension()), ".txt");
    EXPECT_EQ(assigned.getPort(), 81);
    EXPECT_TRUE(assigned.equalsRef(original));
    // A copy is a value of its own.
    assigned.setQuery(String("z"));
    EXPECT_EQ(textOf(original), "x://u@h:81/a/b.txt?q=1#f");
}

// uriToPath must refuse with CURIFormatError any URI whose path holds an escaped slash or an
// escaped dot segment, whether the URI was parsed whole or resolved against a folder. Even for
// such URIs the parent folder stays below /srv/base/, so escaped dots never climb out of it. Dots
// inside a name stay a name, written dot segments are applied, and %2525 decodes once to %25.
TEST(URITest, EscapesNeverBecomePathStructure) {
    CPrivateObjFactoryScope scope;
    auto pathOf = [](IURI* uri) {
        String path;
        // Returns the file path uriToPath writes, as UTF-8.
        return uriToPath(path, uri, false).toUTF8();
    };
    // Each way of making a URI: parsed whole, resolved against a folder, and
    // the parent folder of either.
    const char* hidden[] = {
        "file:///srv/base/a/%2e%2e/%2e%2e/%2e%2e/%2e%2e/%2e%2e/etc/hostname",
        "file:///srv/base/a%2F..%2Ffile.txt",
        "file:///srv/base/a/..%2Ffile.txt",
        "file:///srv/base/a%2ffile.txt",
        "file:///srv/base/%2E/file.txt",
    };
    for (const char* text : hidden) {
        SCOPED_TRACE(text);
        P<IURI> uri = createURIFromString(String(text));
        EXPECT_THROW(pathOf(uri.get()), CURIFormatError);
        P<IURI> parent = uri->getParentFolderURI();
        ASSERT_TRUE(parent);
        EXPECT_TRUE(parent->getPath()->startsWith(u"/srv/base/")) << parent->getPath().toUTF8();
    }
    P<IURI> base = createURIFromString(String("file:///srv/base/"));
    for (const char* reference : {"a/%2e%2e/%2e%2e/etc/hostname", "a%2F..%2Ffile.txt", "a/..%2Ffile.txt"}) {
        SCOPED_TRACE(reference);
        P<IURI> uri = createResolvedURI(base.get(), CURI(String(reference)));
        EXPECT_THROW(pathOf(uri.get()), CURIFormatError);
        EXPECT_TRUE(uri->getParentFolderURI()->getPath()->startsWith(u"/srv/base/"));
    }
    // Dots inside a name and written dot segments are what they say.
    EXPECT_EQ(pathOf(createURIFromString(String("file:///srv/base/a/%2E%2Ex/b.txt")).get()), "/srv/base/a/..x/b.txt");
    EXPECT_EQ(pathOf(createURIFromString(String("file:///srv/base/a/../b.txt")).get()), "/srv/base/b.txt");
    EXPECT_EQ(pathOf(createURIFromString(String("file:///srv/base/50%2525.txt")).get()), "/srv/base/50%25.txt");
}
