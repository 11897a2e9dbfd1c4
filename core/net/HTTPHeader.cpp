/*
 * Turns response header text into a status line and a map of lower-cased field names. parse cuts
 * the text into lines for parseLine, which hands lines to parseStatusLine until a protocol is
 * stored, then to parseField or, for lines starting with a blank, to the folding branch, which
 * extends the field named by lastField.
 */
#include "core/net/HTTPHeader.h"

#include "framework/core/Errors.h"

namespace curlpp::http {

namespace {

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

std::u16string_view trimBlanks(std::u16string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::u16string lowerAscii(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    return out;
}

[[noreturn]] void badStatusLine(std::u16string_view line) {
    throw vexa::CParseError(vexa::String("Not an HTTP status line: '") + vexa::String::fromU16(line) + "'");
}

}  // namespace

void CHTTPHeader::parse(const vexa::String& text) {
    std::u16string all = text.toU16();
    std::u16string_view rest(all);
    // A trailing CR is dropped from each line; "A: b\r\n" leaves an empty rest after its line, so
    // a final LF adds no empty line.
    while (!rest.empty()) {
        size_t end = rest.find(u'\n');
        std::u16string_view line = rest.substr(0, end);
        rest = end == std::u16string_view::npos ? std::u16string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
        parseLine(line);
    }
}

void CHTTPHeader::parseLine(std::u16string_view line) {
    // While protocol is empty every line is taken as the status line, so after a rejected one
    // throws, the next line parsed is tried as the status line again.
    if (protocol.empty()) {
        parseStatusLine(line);
        return;
    }
    if (line.empty()) return;
    if (isBlank(line.front())) {
        // A folded line continues the field above it.
        std::u16string_view more = trimBlanks(line);
        auto field = fields.find(lastField);
        // A continuation before any field, or one of blanks only, is dropped.
        if (field == fields.end() || more.empty()) return;
        if (!field->second.empty()) field->second += u' ';
        field->second += more;
        return;
    }
    parseField(line);
}

void CHTTPHeader::parseStatusLine(std::u16string_view line) {
    // HTTP/<version> SP <three digits> [SP <reason>]
    if (line.substr(0, 5) != u"HTTP/") badStatusLine(line);
    size_t space = line.find(u' ');
    if (space == std::u16string_view::npos || space == 5) badStatusLine(line);
    for (char16_t c : line.substr(5, space - 5))
        if (!(c >= u'0' && c <= u'9') && c != u'.') badStatusLine(line);
    std::u16string_view rest = line.substr(space + 1);
    while (!rest.empty() && rest.front() == u' ') rest.remove_prefix(1);
    int32_t code = 0;
    size_t digits = 0;
    // Trace "HTTP/1.1 404 Not Found": space is 8, rest is "404 Not Found", code becomes 404 from
    // three digits, and the reason is "Not Found"; a fourth digit throws at once.
    while (digits < rest.size() && rest[digits] >= u'0' && rest[digits] <= u'9') {
        code = code * 10 + (rest[digits] - u'0');
        if (++digits > 3) badStatusLine(line);
    }
    if (digits != 3 || (digits < rest.size() && rest[digits] != u' ')) badStatusLine(line);
    std::u16string_view reason = digits < rest.size() ? rest.substr(digits + 1) : std::u16string_view();
    // The fields are set only after every check has passed, so a rejected line leaves the status
    // at 0.
    protocol = line.substr(0, space);
    statusCode = code;
    reasonPhrase = trimBlanks(reason);
}

void CHTTPHeader::parseField(std::u16string_view line) {
    size_t colon = line.find(u':');
    if (colon == std::u16string_view::npos) return;
    std::u16string_view name = trimBlanks(line.substr(0, colon));
    if (name.empty()) return;
    std::u16string_view value = line.substr(colon + 1);
    // Leading blanks separate the value from the colon; trailing ones belong
    // to the value as the server sent it.
    while (!value.empty() && isBlank(value.front())) value.remove_prefix(1);
    // Example: " Content-Type :  text/html " is stored as "text/html " under "content-type".
    lastField = lowerAscii(name);
    fields[lastField] = std::u16string(value);
}

vexa::String CHTTPHeader::getField(const vexa::String& name) {
    auto found = fields.find(lowerAscii(name.toU16()));
    return found == fields.end() ? vexa::String("") : vexa::String::fromU16(found->second);
}

}  // namespace curlpp::http
