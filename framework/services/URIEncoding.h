// Percent-encoding and the path arithmetic of URIs.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/String.h"

namespace vexa {

// The characters that stay unescaped in each component besides the unreserved ones.
inline constexpr const char16_t* uriUserInfoAllowed = u";:,&=+$";
inline constexpr const char16_t* uriPathAllowed = u";:,/@&=+$";
inline constexpr const char16_t* uriQueryAllowed = u";:,/?@&=+$";

// Escapes every character that is neither allowed, unreserved nor non-ASCII as
// "%" and two upper-case hexadecimal digits.
String percentEncode(const String& text, const String& allowed);
// Escapes every code point from 128 on as its UTF-8 bytes.
String percentEncodeNonASCII(const String& text);
// The UTF-8 bytes of one code point, each as "%XY".
String percentEncodeCodePoint(int32_t codePoint);
// Decodes the escapes that stand for a code point of at least `threshold`;
// escapes of a well-formed UTF-8 sequence become one character, any other
// escape of a byte from 128 on the character of that value. A decoded "%"
// never starts a new escape. The null string decodes to the null string, a
// text without "%" to the same string.
String percentDecode(const String& text, int32_t threshold);
String percentDecodeAll(const String& text);
String percentDecodeNonASCII(const String& text);

// Whether decoding the raw path would make path structure out of data: an
// escaped "/" ("%2F"), or a segment that decodes to "." or ".." without
// being written so ("%2E%2E").
bool hidesPathStructure(const String& rawPath);
// The index of `segment` standing as a whole path segment at or after `from`, or -1.
int32_t findPathSegment(const String& path, const char16_t* segment, int32_t from);
// Removes "." and ".." segments, keeping the ".." that cannot climb further
// (leading ones of a relative path, and those right after the root).
void removeDotSegments(String& path);
// The reference path resolved against the base path's folder.
String mergePaths(const String& basePath, const String& referencePath);
// The segments of a path: without its leading "/", split at "/"; a trailing
// "/" gives no empty segment, two adjacent ones give an empty segment.
std::vector<String> splitPathSegments(const String& path);

// Character searches on framework strings by character index; -1 when absent.
namespace uritext {
int32_t indexOf(const String& text, int32_t c, int32_t from = 0);
int32_t indexOfAny(const String& text, const char16_t* set, int32_t from = 0);
// The last occurrence at an index up to `upTo`.
int32_t lastIndexOf(const String& text, int32_t c, int32_t upTo);
// The characters from `from` up to `to` (-1: the end).
String sub(const String& text, int32_t from, int32_t to = -1);
}  // namespace uritext

}  // namespace vexa
