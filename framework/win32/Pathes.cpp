/*
 * Turns URIs into slash-separated native paths and back, and forms the backslash, UNC and
 * extended-length Windows forms. Every path bound for the system passes checkFilePath, so an
 * escaped structure or control character raises CURIFormatError instead of opening another file.
 * The free functions uriToPath and pathToUri route through the IPathes singleton. The file also
 * holds file-name validation, path comparison and the %NAME% environment substitutions.
 */
#include "framework/win32/Pathes.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "framework/core/Exception.h"
#include "framework/core/URIErrors.h"
#include "framework/services/URI.h"

namespace vexa {

using namespace uritext;

P<IPathes>& Creator<IPathes>::create(P<IPathes>& out) {
    return createObjectAs<win32::CPathes>(out);
}

String& uriToPath(String& out, IURI* uri, bool foreignAsText) {
    return get<IPathes>()->toSystemPath(out, uri, foreignAsText);
}

P<IURI>& pathToUri(P<IURI>& out, const String& path) {
    return get<IPathes>()->fromSystemPath(out, path);
}

namespace win32 {

namespace {

// A null string, distinct from the empty one; it marks a URI component as not given at all.
const String absent{null};

String textOf(IURI* uri) {
    String text;
    uri->toString(text);
    return text;
}

bool equalsIgnoreCase(const String& a, const char16_t* b) {
    String other(b);
    // The length check comes first, so a mere prefix never compares equal.
    return a->length() == other->length() && a->compareIgnoreCase(*other, 0) == 0;
}

// A decoded path that would open something else than its URI says: a NUL
// would cut it short, other control characters are no part of any file name
// the program writes, and a ".." that survived parsing can only come from an
// escape ("%2E%2E") and would climb out of the folder the URI names; an
// escaped "/" would make a folder out of part of a name.
void checkFilePath(const String& path, IURI* uri) {
    // The raw, still escaped path is tested here, because decoding has already turned an escaped
    // "/" into a plain one.
    if (hidesPathStructure(uri->getRawPath())) throw CURIFormatError(uri);
    IString::Position cursor = IString::begin;
    for (int32_t i = 0, n = path->length(); i < n; ++i) {
        int32_t c = path->nextChar(cursor);
        if (c < 0x20 || c == 0x7F) throw CURIFormatError(uri);
    }
    // Leading ".." of a relative path say plainly where they go; any other
    // survived parsing only behind escapes.
    int32_t lead = 0;
    // Example: "../.." gives lead 3, and its second ".." sits at 3, which is not above lead, so it
    // passes. In "../a/../b" the ".." at 5 raises. An absolute path has lead 0, so any ".." in it
    // raises.
    if (!path->startsWith(u"/"))
        while (path->startsWith(u"../", lead)) lead += 3;
    for (int32_t at = findPathSegment(path, u"..", 0); at >= 0; at = findPathSegment(path, u"..", at + 2))
        if (at > lead) throw CURIFormatError(uri);
}

std::string nativeBytes(const String& path) {
    // stat takes bytes, so the path goes to it as UTF-8.
    return path.toUTF8();
}

}  // namespace

// ---- native conversions ---------------------------------------------------------

String& CPathes::toSystemPath(String& out, IURI* uri, bool foreignAsText) {
    // Cleared first, so a null or empty URI, a foreign one without foreignAsText, or a
    // checkFilePath throw all leave out empty.
    out = String();
    if (!uri || uri->isEmpty()) return out;
    bool local = uri->isScheme(String(u"file")) || !uri->hasScheme();
    // A server name has no place in a local path: such a URI names a network
    // share that this system reaches only through a mounted folder.
    String host = uri->getHost();
    // A null or empty host stays local, and so does "localhost" in any case. Any other host makes
    // the URI foreign.
    if (local && !host->isNull() && !host->isEmpty() && !equalsIgnoreCase(host, u"localhost")) local = false;
    if (!local) {
        if (foreignAsText) out = textOf(uri);
        return out;
    }
    String path = uri->getPath();
    if (path->isNull()) return out;
    checkFilePath(path, uri);
    out = path;
    return out;
}

P<IURI> createURIFromSchemePathHost(const char* scheme, const String& path, const String& host) {
    return createURIFromComponents(String(scheme), path, host, absent, absent, absent, absent);
}

P<IURI> createURIFromSchemePathHost(const char* scheme, const String& path, const char* host) {
    // A null host becomes an absent component, while "" gives an empty host. fromSystemPath relies
    // on the second.
    return createURIFromSchemePathHost(scheme, path, host ? String(host) : absent);
}

P<IURI>& CPathes::fromSystemPath(P<IURI>& out, const String& path) {
    // Only a leading "/" counts as absolute. Anything else becomes a scheme-less relative
    // reference with the path as its only component.
    if (path->startsWith(u"/"))
        out = createURIFromSchemePathHost("file", path, "");
    else
        out = createURIFromComponents(absent, path, absent, absent, absent, absent, absent);
    return out;
}

bool CPathes::isRelativePath(const String& path) {
    return !path->startsWith(u"/");
}

String CPathes::getPathSeparator() {
    return String(u"/");
}

bool CPathes::exists(IURI* uri) {
    String path;
    try {
        // Every CError counts as "no file", including a path that checkFilePath rejects.
        toSystemPath(path, uri, false);
    } catch (const CError&) {
        return false;
    }
    if (path->isEmpty()) return false;
    struct stat info {};
    // S_ISREG makes a folder, device or socket at the path report false.
    return ::stat(nativeBytes(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool CPathes::isValidFileName(const String& name, String& invalidCharacters) {
    static const String forbidden(u"*/:<>?\\|\"");
    bool valid = true;
    IString::Position cursor = IString::begin;
    for (int32_t i = 0, n = name->length(); i < n; ++i) {
        int32_t c = name->nextChar(cursor);
        // Code points above 0xFFFF are never in the forbidden set and are skipped.
        if (c > 0xFFFF || indexOf(forbidden, c) < 0) continue;
        valid = false;
        // invalidCharacters is appended to, not cleared, and each occurrence counts. For "a:b?:"
        // with an empty start, the result is ":, ?, :".
        if (!invalidCharacters->isEmpty()) invalidCharacters = invalidCharacters + ", ";
        char16_t unit[2] = {char16_t(c), 0};
        invalidCharacters = invalidCharacters + String::fromWCharText(unit);
    }
    return valid;
}

bool CPathes::isSamePath(IURI* first, IURI* second) {
    if (!first || !second) return false;
    // Queries take no part: only scheme and path are compared.
    if (!(first->getScheme() == second->getScheme())) return false;
    // A relative URI never matches, even against itself.
    if (first->isRelative() || second->isRelative()) return false;
    String mine = first->getRawPath();
    String theirs = second->getRawPath();
    if (mine->isNull()) mine = String();
    if (theirs->isNull()) theirs = String();
    // The folder's raw path is a plain case-blind text prefix here; no segment boundary is
    // checked.
    if (second->isFolder()) return mine->startsWithIgnoreCase(*theirs, 0);
    return mine->length() == theirs->length() && mine->compareIgnoreCase(*theirs, 0) == 0;
}

String CPathes::expandEnvironmentStrings(const String& text) {
    String out;
    int32_t from = 0;
    for (;;) {
        int32_t open = indexOf(text, '%', from);
        // A "%" without a closing partner ends the loop, and the rest is appended unchanged.
        int32_t close = open < 0 ? -1 : indexOf(text, '%', open + 1);
        if (close < 0) break;
        out = out + sub(text, from, open);
        String variable = sub(text, open + 1, close);
        // The empty name of "%%" is never looked up, so "%%" stays as written.
        const char* value = variable->isEmpty() ? nullptr : std::getenv(variable.toUTF8().c_str());
        if (value) {
            out = out + String::fromUTF8(value);
            from = close + 1;
        } else {
            // An unknown name stays as written; its closing "%" may open the next one.
            out = out + sub(text, open, close);
            // Example: in "%A%%B%" with A undefined and B set, A stays as "%A". The scan resumes
            // at its closing "%", which pairs with the next one into the empty name and is kept.
            // The result is "%A%" plus B's value.
            from = close;
        }
    }
    return out + sub(text, from);
}

String CPathes::unexpandEnvironmentStrings(const String& path) {
    static const char* const candidates[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "HOME"};
    const char* best = nullptr;
    int32_t bestLength = 0;
    for (const char* candidate : candidates) {
        const char* value = std::getenv(candidate);
        // Unset values, relative values and the bare root "/" are never candidates.
        if (!value || value[0] != '/' || value[1] == 0) continue;
        String folder = String::fromUTF8(value);
        if (folder->endsWith(u"/")) folder = sub(folder, 0, folder->length() - 1);
        int32_t n = folder->length();
        // The match must end at a segment boundary: "/home/u" fits "/home/u/x" but not
        // "/home/user".
        bool prefix = path->startsWith(*folder, 0) && (path->length() == n || path->charAt(n) == '/');
        // The longest folder wins, and the earlier candidate wins a tie. With HOME=/home/u and
        // XDG_CONFIG_HOME=/home/u/.config, "/home/u/.config/app" becomes "%XDG_CONFIG_HOME%/app".
        if (prefix && n > bestLength) {
            best = candidate;
            bestLength = n;
        }
    }
    if (!best) throw CError(String("error unexpanding environmental string"), absent);
    return String("%") + String::fromUTF8(best) + "%" + sub(path, bestLength);
}

// ---- Windows forms ---------------------------------------------------------------

String& CPathes::toWindowsPath(String& out, IURI* uri, bool foreignAsText) {
    out = String();
    if (!uri || uri->isEmpty()) return out;
    if (!uri->isScheme(String(u"file")) && uri->hasScheme()) {
        if (foreignAsText) out = textOf(uri);
        return out;
    }
    String path = uri->getPath();
    if (path->isNull()) path = String();
    // "/C:/x" loses its leading slash and becomes "C:\x" below.
    if (path->startsWith(u"/")) path = sub(path, 1);
    String host = uri->getHost();
    // A non-empty host turns the path into the UNC form "\\host\path".
    if (uri->hasHost() && !host->isEmpty()) path = String(u"\\\\") + host + u"\\" + path;
    path = path.replaceAll(u"/", u"\\");
    // The platform's classic limit is 260; the prefix is applied well before it
    // so that a file name appended later still fits.
    constexpr int32_t longPath = 240;
    if (path->length() < longPath) {
        out = path;
        return out;
    }
    // "\\srv\share\f" becomes "\\?\UNC\srv\share\f", and "C:\f" becomes "\\?\C:\f". A long
    // relative path has neither form and raises.
    if (path->startsWith(u"\\\\"))
        out = String(u"\\\\?\\UNC\\") + sub(path, 2);
    else if (path->length() > 1 && path->charAt(1) == ':')
        out = String(u"\\\\?\\") + path;
    else
        throw CError(
            String("Error: Windows path is longer than MAX_PATH and the limit cannot be circumvented (path='") + path +
                "').",
            absent);
    return out;
}

P<IURI>& CPathes::fromWindowsPath(P<IURI>& out, const String& windowsPath) {
    String path = windowsPath;
    if (path->startsWith(u"\\\\?\\")) {
        path = sub(path, 4);
        // This undoes both extended-length prefixes of toWindowsPath, so "\\?\UNC\srv\x" reads as
        // "\\srv\x".
        if (path->startsWith(u"UNC\\")) path = String(u"\\\\") + sub(path, 4);
    }
    path = path.replaceAll(u"\\", u"/");
    if (path->startsWith(u"//")) {
        int32_t slash = indexOf(path, '/', 2);
        // "//srv" alone names the host with an absent path. "//srv/share/f" gives host "srv" and
        // path "/share/f".
        if (slash < 0)
            out = createURIFromSchemePathHost("file", absent, sub(path, 2));
        else
            out = createURIFromSchemePathHost("file", sub(path, slash), sub(path, 2, slash));
    } else if (path->length() > 1 && path->charAt(1) == ':') {
        // "C:/x" gets path "/C:/x" and an empty host, the form toWindowsPath strips again.
        out = createURIFromSchemePathHost("file", String(u"/") + path, "");
    } else {
        out = createURIFromComponents(absent, path, absent, absent, absent, absent, absent);
    }
    return out;
}

}  // namespace win32

}  // namespace vexa
