/*
 * Implements the percent-escaping of URI components and the string arithmetic on URI paths. The
 * encoders build their output in a UTF-16 buffer and return the input string itself when nothing
 * needed escaping. The decoder works on a UTF-16 copy and turns escaped UTF-8 bytes back into one
 * character. The path helpers find whole segments between "/" separators: removeDotSegments relies
 * on findPathSegment, mergePaths relies on removeDotSegments, and hidesPathStructure runs the full
 * decoder on each segment. The uritext helpers answer -1 for a start index outside the text
 * instead of searching.
 */
#include "framework/services/URIEncoding.h"

#include <string>

namespace vexa {

namespace uritext {

int32_t indexOf(const String& text, int32_t c, int32_t from) {
    // A start outside the text answers -1 without searching, so callers may pass an index one past
    // the end.
    if (from < 0 || from >= text->length()) return -1;
    return text->find(c, from).characterIndex;
}

int32_t indexOfAny(const String& text, const char16_t* set, int32_t from) {
    if (from < 0 || from >= text->length()) return -1;
    IString::WCharSet members{set, -1};
    return text->findFirstOf(members, from).characterIndex;
}

int32_t lastIndexOf(const String& text, int32_t c, int32_t upTo) {
    // An empty text or a negative limit answers -1 without a search.
    if (upTo < 0 || text->length() == 0) return -1;
    return text->findLast(c, upTo).characterIndex;
}

String sub(const String& text, int32_t from, int32_t to) {
    return String(text->slice(from, to));
}

}  // namespace uritext

using namespace uritext;

namespace {

const char16_t hexDigits[] = u"0123456789ABCDEF";

// The letters, the digits and the nine marks below are never escaped by percentEncode, whatever
// the allowed set.
bool isUnreserved(int32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '-':
        case '_':
        case '.':
        case '!':
        case '~':
        case '*':
        case '\'':
        case '(':
        case ')':
            return true;
        default:
            return false;
    }
}

int32_t hexValue(char16_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

void appendCodePoint(std::u16string& out, int32_t c) {
    // Code points from U+10000 on become a surrogate pair: U+1F600 gives 0xD83D and then 0xDE00.
    if (c >= 0x10000) {
        c -= 0x10000;
        out.push_back(char16_t(0xD800 + (c >> 10)));
        out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
    } else {
        out.push_back(char16_t(c));
    }
}

// Example: the byte 0x2F gives "%2F", always with upper-case hexadecimal digits.
void appendEscape(std::u16string& out, int32_t byte) {
    out.push_back(u'%');
    out.push_back(hexDigits[(byte >> 4) & 0xF]);
    out.push_back(hexDigits[byte & 0xF]);
}

// Example: U+00E9 takes the two-byte branch and gives 0xC3 and 0xA9, so "%C3%A9"; an ASCII
// character gets a single escape.
void appendUTF8Escapes(std::u16string& out, int32_t c) {
    if (c < 0x80) {
        appendEscape(out, c);
    } else if (c < 0x800) {
        appendEscape(out, 0xC0 | (c >> 6));
        appendEscape(out, 0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        appendEscape(out, 0xE0 | (c >> 12));
        appendEscape(out, 0x80 | ((c >> 6) & 0x3F));
        appendEscape(out, 0x80 | (c & 0x3F));
    } else {
        appendEscape(out, 0xF0 | (c >> 18));
        appendEscape(out, 0x80 | ((c >> 12) & 0x3F));
        appendEscape(out, 0x80 | ((c >> 6) & 0x3F));
        appendEscape(out, 0x80 | (c & 0x3F));
    }
}

// The length of the UTF-8 sequence that a byte starts; 1 for bytes that start
// none (continuation bytes, and leads that could only start an overlong form
// or a code point beyond U+10FFFF).
int32_t sequenceLength(int32_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

// The code point of a well-formed sequence, or -1. Overlong forms and
// surrogates are not well-formed: decoding them would let a "/" or "." hide
// behind an escape that nobody checks.
int32_t decodeSequence(const int32_t* bytes, int32_t n) {
    for (int32_t k = 1; k < n; ++k)
        if ((bytes[k] & 0xC0) != 0x80) return -1;
    int32_t lead = bytes[0];
    int32_t second = bytes[1];
    if (n == 2) return ((lead & 0x1F) << 6) | (second & 0x3F);
    if (n == 3) {
        if (lead == 0xE0 && second < 0xA0) return -1;
        if (lead == 0xED && second > 0x9F) return -1;
        return ((lead & 0x0F) << 12) | ((second & 0x3F) << 6) | (bytes[2] & 0x3F);
    }
    if (lead == 0xF0 && second < 0x90) return -1;
    if (lead == 0xF4 && second > 0x8F) return -1;
    return ((lead & 0x07) << 18) | ((second & 0x3F) << 12) | ((bytes[2] & 0x3F) << 6) | (bytes[3] & 0x3F);
}

}  // namespace

String percentEncode(const String& text, const String& allowed) {
    if (text->isNull()) return text;
    // keep marks only the ASCII members of the allowed set; non-ASCII members are ignored because
    // this function never escapes non-ASCII text.
    bool keep[128] = {};
    IString::Position p = IString::begin;
    for (int32_t i = 0, n = allowed->length(); i < n; ++i) {
        int32_t c = allowed->nextChar(p);
        if (c >= 0 && c < 128) keep[c] = true;
    }
    std::u16string out;
    bool changed = false;
    p = IString::begin;
    for (int32_t i = 0, n = text->length(); i < n; ++i) {
        int32_t c = text->nextChar(p);
        // Only ASCII outside the allowed and unreserved sets is escaped, so a space becomes "%20"
        // while "é" passes through unchanged.
        if (c >= 128 || keep[c] || isUnreserved(c)) {
            appendCodePoint(out, c);
        } else {
            appendEscape(out, c);
            changed = true;
        }
    }
    return changed ? String::fromU16(out) : text;
}

String percentEncodeNonASCII(const String& text) {
    if (text->isNull()) return text;
    std::u16string out;
    bool changed = false;
    IString::Position p = IString::begin;
    for (int32_t i = 0, n = text->length(); i < n; ++i) {
        int32_t c = text->nextChar(p);
        // ASCII is copied as it stands, "%" included, so an existing "%41" is not escaped a second
        // time.
        if (c >= 128) {
            appendUTF8Escapes(out, c);
            changed = true;
        } else {
            out.push_back(char16_t(c));
        }
    }
    return changed ? String::fromU16(out) : text;
}

String percentEncodeCodePoint(int32_t codePoint) {
    std::u16string out;
    appendUTF8Escapes(out, codePoint);
    return String::fromU16(out);
}

String percentDecode(const String& text, int32_t threshold) {
    if (text->isNull() || indexOf(text, '%') < 0) return text;
    String wide = toWCharString(text);
    const char16_t* s = static_cast<const char16_t*>(wide->getData());
    const int32_t n = wide->getByteLength() / 2;
    // escapeAt gives the byte of a complete "%XY" at i. It gives -1 when that character is not
    // "%", when a digit is not hexadecimal, or when the text ends before both digits.
    auto escapeAt = [&](int32_t i) -> int32_t {
        if (i + 2 >= n || s[i] != u'%') return -1;
        int32_t high = hexValue(s[i + 1]);
        int32_t low = hexValue(s[i + 2]);
        return high < 0 || low < 0 ? -1 : high * 16 + low;
    };
    std::u16string out;
    out.reserve(size_t(n));
    for (int32_t i = 0; i < n;) {
        int32_t v = escapeAt(i);
        if (v >= 0) {
            int32_t codePoint = v;
            int32_t span = 3;
            // A byte below 0x80 stands alone; a UTF-8 lead byte collects the escapes that directly
            // follow it.
            int32_t length = v >= 0x80 ? sequenceLength(v) : 1;
            if (length > 1) {
                int32_t bytes[4] = {v};
                bool complete = true;
                for (int32_t k = 1; k < length && complete; ++k) {
                    bytes[k] = escapeAt(i + 3 * k);
                    complete = bytes[k] >= 0;
                }
                // Example: "%C3%A9" gives the bytes 0xC3 and 0xA9, which decode to U+00E9 over a
                // span of 6. A missing or malformed continuation leaves the lead byte as its own
                // character: "%C3x" gives U+00C3 over a span of 3.
                int32_t decoded = complete ? decodeSequence(bytes, length) : -1;
                if (decoded >= 0) {
                    codePoint = decoded;
                    span = 3 * length;
                }
            }
            // Below the threshold only the "%" is copied and the scan moves on by one character.
            // The two digits are then copied as plain text because no "%" starts there, so "%2F"
            // comes out of percentDecodeNonASCII intact.
            if (codePoint >= threshold) {
                appendCodePoint(out, codePoint);
                i += span;
                continue;
            }
        }
        out.push_back(s[i]);
        ++i;
    }
    return String::fromU16(out);
}

String percentDecodeAll(const String& text) {
    return percentDecode(text, 0);
}

String percentDecodeNonASCII(const String& text) {
    return percentDecode(text, 128);
}

bool hidesPathStructure(const String& rawPath) {
    if (rawPath->isNull() || rawPath->find(u"%", 0).isEnd()) return false;
    const std::u16string raw = rawPath.toU16();
    // start may equal raw.size(), so the empty segment after a trailing "/" is visited as well;
    // end + 1 then moves past the end and ends the loop.
    for (size_t start = 0; start <= raw.size();) {
        size_t end = raw.find(u'/', start);
        if (end == std::u16string::npos) end = raw.size();
        std::u16string_view segment(raw.data() + start, end - start);
        // Literal dot segments are already visible structure, so only segments that decoding
        // changes are checked; "a/%2E%2E/b" and "a%2Fb" both answer true.
        if (segment != u"." && segment != u"..") {
            std::u16string plain = percentDecodeAll(String::fromU16(segment)).toU16();
            if (plain == u"." || plain == u".." || plain.find(u'/') != std::u16string::npos) return true;
        }
        start = end + 1;
    }
    return false;
}

int32_t findPathSegment(const String& path, const char16_t* segment, int32_t from) {
    int32_t n = path->length();
    int32_t m = int32_t(std::char_traits<char16_t>::length(segment));
    // Each match must have "/" or the text's edge on both sides. A partial match, such as ".."
    // inside "a..b", resumes the search one character past its start.
    for (int32_t i = from; i >= 0 && i <= n - m;) {
        IString::Position found = path->find(segment, i);
        int32_t at = found.characterIndex;
        if (at < 0) return -1;
        bool startsSegment = at == 0 || path->charAt(at - 1) == '/';
        bool endsSegment = at + m == n || path->charAt(at + m) == '/';
        if (startsSegment && endsSegment) return at;
        i = at + 1;
    }
    return -1;
}

void removeDotSegments(String& path) {
    if (path->isNull()) return;
    for (;;) {
        int32_t at = findPathSegment(path, u".", 0);
        if (at < 0) break;
        // A final "." removes only itself, so "a/." becomes "a/"; anywhere else the dot and the
        // "/" after it go, so "a/./b" becomes "a/b".
        if (at + 1 == path->length())
            path = sub(path, 0, at);
        else
            path = sub(path, 0, at) + sub(path, at + 2);
    }
    // c is the scan start; everything before it is leading ".." segments that stay. Example:
    // "../../a" moves c past both of them.
    int32_t c = 0;
    for (;;) {
        int32_t at = findPathSegment(path, u"..", c);
        if (at < 0) break;
        // A ".." at the scan start has no segment before it that it could remove.
        if (at == c || (at == c + 1 && path->charAt(c) == '/')) {
            c = at + 2;
            continue;
        }
        // The removed segment starts after the "/" found from at - 2, and never before c. Example:
        // "a/b/../c" finds ".." at 4 and a "/" at 1, removes "b/../" and gives "a/c"; "/a/.."
        // gives "/".
        int32_t slash = lastIndexOf(path, '/', at - 2);
        int32_t start = slash < c ? c : slash + 1;
        int32_t stop = at + 2;
        if (stop < path->length() && path->charAt(stop) == '/') ++stop;
        path = sub(path, 0, start) + sub(path, stop);
    }
}

String mergePaths(const String& basePath, const String& referencePath) {
    // A null base returns the reference unchanged, dot segments included.
    if (basePath->isNull()) return referencePath;
    int32_t slash = lastIndexOf(basePath, '/', basePath->length() - 1);
    // Example: base "/a/b/c" and reference "../d" merge to "/a/b/../d", which removeDotSegments
    // turns into "/a/d".
    String merged = slash < 0 ? String() : sub(basePath, 0, slash + 1);
    if (!referencePath->isNull()) merged = merged + referencePath;
    removeDotSegments(merged);
    return merged;
}

std::vector<String> splitPathSegments(const String& path) {
    std::vector<String> segments;
    if (path->isNull()) return segments;
    // Example: "/a/b/" gives "a" and "b", and "/" alone gives no segment.
    String rest = path->startsWith(u"/") ? sub(path, 1) : path;
    if (rest->isEmpty()) return segments;
    IString::Position cursor = IString::begin;
    for (P<IString> token = rest->nextToken(cursor, int32_t('/')); token; token = rest->nextToken(cursor, int32_t('/')))
        segments.push_back(String(token));
    // The tokenizer hands out an empty token after a trailing separator; a
    // folder path has no such segment.
    if (rest->endsWith(u"/") && !segments.empty()) segments.pop_back();
    return segments;
}

}  // namespace vexa
