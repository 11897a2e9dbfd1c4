/*
 * Parses, builds, resolves and relativizes URI references, keeping most components twice: a raw
 * form as written, with its escapes, and a decoded form derived from it. Parsing runs in order:
 * parse finds the scheme, splitSchemeSpecificPart cuts out authority, path, query and fragment
 * (calling splitAuthority for user info, host and port), decodeComponents derives the decoded
 * forms, and splitPath breaks the path into folder, name and extension. build, resolve and
 * relativize change raw parts and then rerun rebuildSchemeSpecificPart, decodeComponents and
 * splitPath so that every getter matches them again. The raw parts are what text() writes out and
 * what equality compares.
 */
#include "framework/services/URI.h"

#include <algorithm>

#include "framework/core/Array.h"
#include "framework/core/Enum.h"
#include "framework/core/Number.h"

namespace vexa {

using namespace uritext;

namespace {

const String absent{null};

// Every decoded field is derived from its raw counterpart through this one function.
String decoded(const String& raw) {
    return percentDecodeAll(raw);
}

bool present(const String& text) {
    return !text->isNull();
}

}  // namespace

// ---- construction ------------------------------------------------------------

CURI::CURI() {
    // The parse and build steps set only the parts they find, so every constructor first resets
    // all parts to absent, the port to -1 and both flags to true.
    clear();
}

CURI::CURI(const String& text) {
    clear();
    parse(text);
}

CURI::CURI(const String& schemeText, const String& pathText, const String& hostText, const String& portValue,
           const String& userInfoText, const String& queryText, const String& fragmentText) {
    clear();
    build(schemeText, pathText, hostText, portValue, userInfoText, queryText, fragmentText);
}

CURI::CURI(const CURI& other) : IURI(), CObject(other) {
    assign(const_cast<CURI*>(&other));
}

CURI::CURI(IURI* other) {
    clear();
    assign(other);
}

CURI::CURI(IURI* base, const CURI& reference) : CURI(reference) {
    resolve(base);
}

CURI& CURI::operator=(const CURI& other) {
    if (this != &other) assign(const_cast<CURI*>(&other));
    return *this;
}

CURI& CURI::operator=(IURI* other) {
    assign(other);
    return *this;
}

void CURI::clear() {
    scheme = rawSchemeSpecificPart = schemeSpecificPart = absent;
    rawAuthority = authority = rawUserInfo = userInfo = host = portText = absent;
    rawPath = path = rawFileName = fileName = rawName = name = absent;
    rawExtension = extension = rawFolder = folder = absent;
    rawQuery = query = rawFragment = fragment = absent;
    port = -1;
    relative = true;
    hierarchical = true;
}

// Copies each stored part through the getters, raw and decoded alike, so the copy holds the same
// forms without parsing again; a null or self argument leaves the URI unchanged.
void CURI::assign(IURI* other) {
    if (!other || other == this) return;
    relative = other->isRelative();
    hierarchical = other->isHierarchical();
    scheme = other->getScheme();
    schemeSpecificPart = other->getSchemeSpecificPart();
    rawSchemeSpecificPart = other->getRawSchemeSpecificPart();
    authority = other->getAuthority();
    rawAuthority = other->getRawAuthority();
    userInfo = other->getUserInfo();
    rawUserInfo = other->getRawUserInfo();
    host = other->getHost();
    portText = other->getPortText();
    port = other->getPort();
    path = other->getPath();
    rawPath = other->getRawPath();
    fileName = other->getFileName();
    rawFileName = other->getRawFileName();
    name = other->getName();
    rawName = other->getRawName();
    extension = other->getExtension();
    rawExtension = other->getRawExtension();
    folder = other->getFolder();
    rawFolder = other->getRawFolder();
    query = other->getQuery();
    rawQuery = other->getRawQuery();
    fragment = other->getFragment();
    rawFragment = other->getRawFragment();
}

void CURI::parse(const String& input) {
    // Escapes of non-ASCII characters are taken as the characters themselves,
    // so that a URI reads the same whether or not a writer escaped them.
    String text = percentDecodeNonASCII(toWCharStringTerminated(input));
    // The first of ":/?#" decides whether there is a scheme: in "mailto:x" it is the colon at 6,
    // giving scheme "mailto"; in "a/b:c" it is the "/" at 1, so the text is a relative reference
    // with no scheme.
    int32_t colon = indexOfAny(text, u":/?#");
    if (colon < 0 || text->charAt(colon) != ':') {
        relative = true;
        rawSchemeSpecificPart = text;
    } else {
        relative = false;
        scheme = sub(text, 0, colon);
        rawSchemeSpecificPart = sub(text, colon + 1);
    }
    splitSchemeSpecificPart();
    decodeComponents();
    // Unlike the other parts, the decoded path just set by decodeComponents is replaced here by
    // one built from the raw path after dot segments are removed.
    if (present(path)) {
        // Only the dot segments written as such go: an escaped one ("%2E%2E")
        // is data, and stays in the path for the path checks to see.
        String plain = rawPath;
        removeDotSegments(plain);
        path = decoded(plain);
        splitPath();
    }
}

// After this, the raw authority, path, query and fragment hold what the text has, and each part
// that is not written stays absent.
void CURI::splitSchemeSpecificPart() {
    const String& s = rawSchemeSpecificPart;
    const int32_t n = s->length();
    auto charAt = [&](int32_t i) { return i < n ? s->charAt(i) : -1; };
    // An absolute URI whose text after the scheme does not start with "/" is opaque:
    // "mailto:a@b?x" gets the path "a@b?x" and no query.
    if (!(charAt(0) == '/' || relative)) {
        // Opaque: everything after the scheme is the path, "?" and "#" included.
        hierarchical = false;
        rawPath = s;
        return;
    }
    hierarchical = true;
    int32_t p = 0;
    bool pathDue = false;
    // "//h:8/p?q#f" gives authority "h:8", path "/p", query "q" and fragment "f"; with no "/?#"
    // after the authority it runs to the end.
    if (charAt(0) == '/' && charAt(1) == '/') {
        int32_t end = indexOfAny(s, u"/?#", 2);
        rawAuthority = sub(s, 2, end);
        splitAuthority();
        p = end < 0 ? n : end;
    } else {
        // A relative reference not starting with "/" begins with its path, as "a/b" does; for "?q"
        // that path is empty, and an empty path is stored as absent.
        pathDue = relative && charAt(0) != '/';
    }
    if (charAt(p) == '/' || pathDue) {
        int32_t end = indexOfAny(s, u"?#", p);
        String text = sub(s, p, end);
        rawPath = text->isEmpty() ? absent : text;
        p = end < 0 ? n : end;
    }
    if (charAt(p) == '?') {
        int32_t end = indexOf(s, '#', p + 1);
        rawQuery = sub(s, p + 1, end);
        p = end < 0 ? n : end;
    }
    if (charAt(p) == '#') rawFragment = sub(s, p + 1);
}

// Splits the raw authority at the first "@" and at a final ":" into user info, host and port.
void CURI::splitAuthority() {
    const String& a = rawAuthority;
    if (!present(a)) {
        rawUserInfo = host = portText = absent;
        port = -1;
        return;
    }
    int32_t hostStart = 0;
    int32_t at = indexOf(a, '@');
    if (at >= 0) {
        rawUserInfo = sub(a, 0, at);
        hostStart = at + 1;
    }
    // The last ":" or "]": a bracketed IPv6 host keeps its colons.
    int32_t last = std::max(lastIndexOf(a, ':', a->length() - 1), lastIndexOf(a, ']', a->length() - 1));
    // In "u@[::1]:80" the last ":" (7) comes after the last "]" (6), so the host is "[::1]" and
    // the port "80"; in "[::1]" the "]" comes last, so there is no port.
    if (last >= hostStart && a->charAt(last) == ':') {
        host = sub(a, hostStart, last);
        portText = sub(a, last + 1);
    } else {
        host = sub(a, hostStart);
        portText = absent;
    }
    port = -1;
    if (present(portText)) {
        if (!portText->isEmpty() && isDigits(portText)) {
            port = parseIntOr(portText, -1, 10);
        } else {
            // An authority whose port is no number names no server; its text
            // stays in the raw authority so that the URI still reads back.
            host = rawUserInfo = portText = absent;
        }
    }
}

// For "/a/b.txt" this gives file name and name "b.txt", extension ".txt" and folder "/a/"; for
// "/a/b/" it gives name "b" and folder "/a/" with no file name or extension; a path "/" is only a
// folder.
void CURI::splitPath() {
    rawFileName = rawName = rawExtension = rawFolder = absent;
    const String& p = rawPath;
    if (present(p)) {
        const int32_t n = p->length();
        if (n > 0 && p->charAt(n - 1) == '/') {
            if (n == 1) {
                rawFolder = p;
            } else {
                int32_t slash = lastIndexOf(p, '/', n - 2);
                if (slash >= 0) {
                    rawName = sub(p, slash + 1, n - 1);
                    rawFolder = sub(p, 0, slash + 1);
                }
            }
        } else {
            int32_t slash = lastIndexOf(p, '/', n - 1);
            rawFileName = slash < 0 ? p : sub(p, slash + 1);
            rawName = rawFileName;
            int32_t dot = lastIndexOf(rawFileName, '.', rawFileName->length() - 1);
            // The extension keeps its dot and is taken from the last one: "a.tar.gz" gives ".gz".
            if (dot >= 0) rawExtension = sub(rawFileName, dot);
            if (slash >= 0) rawFolder = sub(p, 0, slash + 1);
        }
    }
    fileName = decoded(rawFileName);
    name = decoded(rawName);
    extension = decoded(rawExtension);
    folder = decoded(rawFolder);
}

// The scheme, host and port text have no raw form and are left as they are.
void CURI::decodeComponents() {
    schemeSpecificPart = decoded(rawSchemeSpecificPart);
    authority = decoded(rawAuthority);
    userInfo = decoded(rawUserInfo);
    path = decoded(rawPath);
    fileName = decoded(rawFileName);
    name = decoded(rawName);
    extension = decoded(rawExtension);
    folder = decoded(rawFolder);
    query = decoded(rawQuery);
    fragment = decoded(rawFragment);
}

// Must follow any change to a raw part so that the scheme-specific part reads the same parts, in
// the same order, as text().
void CURI::rebuildSchemeSpecificPart() {
    String text;
    if (present(rawAuthority)) text = text + "//" + rawAuthority;
    if (present(rawPath)) text = text + rawPath;
    if (present(rawQuery)) text = text + "?" + rawQuery;
    if (present(rawFragment)) text = text + "#" + rawFragment;
    rawSchemeSpecificPart = text;
}

void CURI::build(const String& schemeText, const String& pathText, const String& hostText, const String& portValue,
                 const String& userInfoText, const String& queryText, const String& fragmentText) {
    // The port is checked first, so that a bad one leaves no half-built URI.
    int32_t portNumber = present(portValue) ? int32_t(parseUInt(portValue, 10)) : -1;
    scheme = schemeText;
    relative = !present(schemeText);
    hierarchical = true;
    if (present(userInfoText)) rawUserInfo = percentEncode(userInfoText, uriUserInfoAllowed);
    host = hostText;
    portText = portValue;
    port = portNumber;
    if (present(rawUserInfo) || present(host) || present(portText)) {
        String text;
        if (present(rawUserInfo)) text = text + rawUserInfo + "@";
        if (present(host)) text = text + host;
        if (present(portText)) text = text + ":" + portText;
        rawAuthority = text;
    }
    if (present(pathText)) {
        String text = pathText;
        // Without the slash a relative path would run into the host: host "h" and path "a" would
        // write "//ha".
        if (present(host) && !text->startsWith(u"/")) text = String(u"/") + text;
        // Only the user info, path, query and fragment are escaped here; the scheme and host are
        // stored as given.
        rawPath = percentEncode(text, uriPathAllowed);
        removeDotSegments(rawPath);
    }
    if (present(queryText)) rawQuery = percentEncode(queryText, uriQueryAllowed);
    if (present(fragmentText)) rawFragment = percentEncode(fragmentText, uriQueryAllowed);
    rebuildSchemeSpecificPart();
    decodeComponents();
    splitPath();
}

void CURI::setQuery(const String& text) {
    // A null text removes the query in both forms.
    query = text;
    rawQuery = present(text) ? percentEncode(text, uriQueryAllowed) : absent;
}

// ---- text forms ----------------------------------------------------------------

String CURI::text() const {
    // Built from the raw parts, so escapes read back as they were stored; an opaque URI writes
    // everything after its scheme from the raw path.
    String out;
    if (present(scheme)) out = out + scheme + ":";
    if (present(rawAuthority)) out = out + "//" + rawAuthority;
    if (present(rawPath)) out = out + rawPath;
    if (present(rawQuery)) out = out + "?" + rawQuery;
    if (present(rawFragment)) out = out + "#" + rawFragment;
    return out;
}

String& CURI::toString(String& out) {
    out = text();
    return out;
}

String CURI::toASCIIString() const {
    // Escapes the non-ASCII characters, which parse decodes again, so the result parses to the
    // same URI.
    return percentEncodeNonASCII(text());
}

String CURI::toUTF8String() const {
    return toUTF8StringTerminated(text());
}

// ---- queries -------------------------------------------------------------------

bool CURI::isEmpty() const {
    // An empty path counts as no path, so parsing "" gives an empty URI.
    return !present(scheme) && !present(userInfo) && !present(host) && !present(portText) && !present(query) &&
           !present(fragment) && (!present(path) || path->isEmpty());
}

bool CURI::isFolder() const {
    return present(path) && path->endsWith(u"/");
}

bool CURI::isScheme(const String& wanted) const {
    // Compares without regard to case, so "HTTP" matches "http".
    return present(scheme) && scheme->length() == wanted->length() && scheme->compareIgnoreCase(*wanted, 0) == 0;
}

bool CURI::isExtension(const String& ext) const {
    // With no extension only an empty argument matches; the stored extension keeps its dot, so
    // "b.TXT" matches ".txt" and not "txt".
    if (!present(extension)) return ext->length() == 0;
    return extension->length() == ext->length() && extension->compareIgnoreCase(*ext, 0) == 0;
}

bool CURI::isRootPath() const {
    return present(path) && path == String(u"/");
}

bool CURI::isInRootFolder() const {
    return present(folder) && folder == String(u"/");
}

// Answers the folder the path lies in, keeping scheme, host, port, user info, query and fragment:
// "/a/b.txt" and "/a/b/" both give "/a/".
P<IURI> CURI::getParentFolderURI() const {
    if (!present(folder)) return nullptr;
    if (hidesPathStructure(rawFolder)) {
        // Built from the decoded folder, an escaped "/" or ".." would become
        // a real one and name another folder: the parent keeps the escapes.
        P<CURI> parent = makeObject<CURI>(*this);
        parent->rawPath = rawFolder;
        removeDotSegments(parent->rawPath);
        parent->rebuildSchemeSpecificPart();
        parent->decodeComponents();
        parent->splitPath();
        return parent;
    }
    return createURIFromComponents(scheme, folder, host, portText, userInfo, query, fragment);
}

P<IURI> CURI::getFolderURI() const {
    // A folder URI stands for itself; any other answers the folder that holds it.
    return isFolder() ? clone() : getParentFolderURI();
}

// Each "&"-separated part of the decoded query gives the text before its first "=", or the whole
// part when it has none.
P<IEnum> CURI::getQueryParameterNames() const {
    P<IArray> names = makeObject<CArray>(10);
    if (present(query)) {
        IString::Position cursor = IString::begin;
        for (P<IString> part = query->nextToken(cursor, int32_t('&')); part;
             part = query->nextToken(cursor, int32_t('&'))) {
            String item(part);
            int32_t equals = indexOf(item, '=');
            String key = equals < 0 ? item : sub(item, 0, equals);
            names->add(String::fromU16(key.toU16()).get());
        }
    }
    return arrayToEnum(names);
}

// Looks at the start of each "&"-separated part for the name, ignoring case, followed by "="; the
// first match wins and its value, up to the next "&", is decoded once more. For "a=1&B=2" and "b",
// the part at 0 fails, the next starts at 4 and gives "2".
String CURI::getQueryParameter(const String& parameter) const {
    if (!present(query)) return absent;
    const int32_t n = query->length();
    const int32_t m = parameter->length();
    for (int32_t at = 0; at >= 0 && at <= n;) {
        // The check at + m < n keeps the "=" test inside the query; a part holding only the name,
        // with no "=", never matches.
        if (at + m < n && query->regionMatchesIgnoreCase(*parameter, at, m) && query->charAt(at + m) == '=') {
            int32_t start = at + m + 1;
            return percentDecodeAll(sub(query, start, indexOf(query, '&', start)));
        }
        int32_t amp = indexOf(query, '&', at);
        at = amp < 0 ? -1 : amp + 1;
    }
    return absent;
}

// ---- resolution ----------------------------------------------------------------

void CURI::resolve(IURI* base) {
    // An absolute reference, or a missing base, leaves the URI unchanged.
    if (!relative || !base) return;
    if (!present(scheme) && !present(authority) && !present(path) && !present(query)) {
        // A reference to the current document: the base with this fragment.
        String ownRawFragment = rawFragment;
        String ownFragment = fragment;
        assign(base);
        rawFragment = ownRawFragment;
        fragment = ownFragment;
        return;
    }
    // A reference with its own authority takes only the base's scheme and keeps its path, query
    // and fragment as written.
    if (base->hasScheme()) scheme = base->getScheme();
    if (!present(rawAuthority)) {
        if (base->hasAuthority()) rawAuthority = base->getRawAuthority();
        // A path starting with "/" is kept as it is; any other, or a missing one, is merged with
        // the base's path.
        if (!present(rawPath) || !rawPath->startsWith(u"/")) {
            // A base with an authority and no path stands for the root folder.
            String basePath = base->getRawPath();
            if (present(rawPath) && base->hasAuthority() && (!present(basePath) || basePath->isEmpty()))
                basePath = String(u"/");
            rawPath = mergePaths(basePath, rawPath);
            splitPath();
        }
        rebuildSchemeSpecificPart();
        // The authority is split before the components are decoded, so that the
        // decoded user info is the one of the authority the URI now has.
        splitAuthority();
        decodeComponents();
    }
    // With a base that has no scheme the result stays a relative reference.
    if (present(scheme)) relative = false;
}

// Turns an absolute URI into a path relative to base, with "../" for each base segment past the
// shared leading ones and then this URI's remaining segments.
void CURI::relativize(IURI* base) {
    if (relative || !base) return;
    if (!base->hasScheme() || !(scheme == base->getScheme())) return;
    std::vector<String> own = splitPathSegments(rawPath);
    std::vector<String> theirs = splitPathSegments(base->getRawPath());
    size_t shorter = std::min(own.size(), theirs.size());
    size_t common = 0;
    while (common < shorter && own[common] == theirs[common]) ++common;
    // With no shared segment the URI stays as it was, unless the base path is "/".
    if (common == 0 && !(base->hasPath() && base->getPath() == String(u"/"))) return;
    String text;
    for (size_t i = common; i < theirs.size(); ++i) text = text + "../";
    for (size_t i = common; i < own.size(); ++i) text = text + own[i] + "/";
    // The trailing slash the loop leaves is kept only when this URI names a folder.
    if (!isFolder() && text->endsWith(u"/")) text = sub(text, 0, text->length() - 1);
    rawPath = text;
    // Scheme and authority go; with the authority absent, splitAuthority clears the user info,
    // host and port as well, while query and fragment stay.
    scheme = absent;
    rawAuthority = absent;
    relative = true;
    splitAuthority();
    // The derived parts and the scheme-specific part follow the new path, so
    // that every getter describes the reference this URI now is.
    splitPath();
    rebuildSchemeSpecificPart();
    decodeComponents();
}

// ---- copies and equality -------------------------------------------------------

P<IURI> CURI::clone() const {
    // Makes a new CURI through the copy constructor, which copies every part through assign.
    return createURICopy(*this);
}

bool CURI::equals(IURI* other) const {
    return other && isEqual(*other);
}

// Equality is on the written forms, so URIs that differ only in escapes ("%41" against "A") or in
// the case of the scheme are unequal.
bool CURI::isEqual(const IURI& other) const {
    String theirs;
    // toString reads the URI only; it is not const because every IBase has it.
    const_cast<IURI&>(other).toString(theirs);
    return text() == theirs;
}

// ---- creators ------------------------------------------------------------------

P<IURI> createURIFromString(const String& text) {
    // Each creator builds a CURI through the matching constructor and answers it as an IURI.
    P<IURI> out;
    return createObjectAs<CURI>(out, text);
}

P<IURI> createURIFromSchemePath(const String& scheme, const String& path) {
    return createURIFromComponents(scheme, path, absent, absent, absent, absent, absent);
}

P<IURI> createURIFromComponents(const String& scheme, const String& path, const String& host, const String& portText,
                                const String& userInfo, const String& query, const String& fragment) {
    P<IURI> out;
    return createObjectAs<CURI>(out, scheme, path, host, portText, userInfo, query, fragment);
}

P<IURI> createURIFromIURI(IURI* other) {
    P<IURI> out;
    return createObjectAs<CURI>(out, other);
}

P<IURI> createURICopy(const CURI& uri) {
    P<IURI> out;
    return createObjectAs<CURI>(out, uri);
}

P<IURI> createResolvedURI(IURI* base, const CURI& reference) {
    P<IURI> out;
    return createObjectAs<CURI>(out, base, reference);
}

}  // namespace vexa
