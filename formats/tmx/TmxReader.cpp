/*
 * Brings the bytes of a TMX file to UTF-8 and fills a CTmxFile from them with a single-pass XML
 * scanner. tmxTextOf picks the encoding from a byte order mark, the declared encoding or a UTF-8
 * check; readTmxText then runs CTmxReader over the text. The reader moves one cursor through the
 * text, dispatching tags, text, CDATA, comments and processing instructions, and keeps a stack of
 * open elements whose kind follows from name and parent kind. The last unit, variant and property
 * made stay in members for their children, segment and property text gathers in one buffer, and
 * any syntax error raises a CParseError with its line.
 */
#include "formats/tmx/TmxReader.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/tmx/TmxFile.h"
#include "framework/core/Errors.h"
#include "framework/core/Number.h"
#include "framework/services/StringLocalizer.h"
#include "framework/services/TextFile.h"
#include "framework/services/URI.h"

namespace plv::formats::tmx {
namespace {

// These are the four whitespace characters of XML; any other byte counts as text.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Only ASCII letters change, so the UTF-8 bytes of a name pass through as they are.
std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// The encoding named by the declaration, lower-cased; empty without one.
std::string declaredEncoding(const std::string& bytes) {
    size_t at = 0;
    while (at < bytes.size() && isSpace(bytes[at])) ++at;
    // Only a declaration at the start, after leading whitespace, counts. Without "?>" the rest of
    // the text is searched.
    if (bytes.compare(at, 5, "<?xml") != 0) return {};
    size_t end = bytes.find("?>", at);
    std::string_view declaration(bytes.data() + at, (end == std::string::npos ? bytes.size() : end) - at);
    size_t name = declaration.find("encoding");
    if (name == std::string_view::npos) return {};
    // The value lies between the first quote after "encoding" and the next quote of the same kind:
    // encoding='ISO-8859-1' gives "iso-8859-1".
    size_t quote = declaration.find_first_of("\"'", name);
    if (quote == std::string_view::npos) return {};
    size_t close = declaration.find(declaration[quote], quote + 1);
    if (close == std::string_view::npos) return {};
    return lowerAscii(declaration.substr(quote + 1, close - quote - 1));
}

// These are the kinds that matter to the TMX model. Every other element, inline markup in a
// segment included, is other, and its own text is not collected.
enum class EKind { root, header, body, unit, variant, segment, property, other };

// One open element on the stack. name views the reader's text, so that text must outlive the
// frames.
struct Frame {
    std::string_view name;
    EKind kind;
    // Where the element's content begins in the text.
    size_t contentStart = 0;
    // Children seen so far, and whether one of them was not text.
    int children = 0;
    bool markup = false;
    // Set by the first counted text child; only that piece is collected.
    bool hasText = false;
};

// The UTF-16 units of UTF-8 bytes: counted on a first pass, written on the
// second, so that the text is held at its exact length. The reader's text is
// valid UTF-8; a byte that is not is U+FFFD all the same.
template <bool write>
size_t widen(std::string_view utf8, char16_t* p) {
    size_t count = 0;
    const auto* b = reinterpret_cast<const uint8_t*>(utf8.data());
    const uint8_t* end = b + utf8.size();
    while (b < end) {
        uint32_t c = *b++;
        if (c >= 0x80) {
            // The lead byte sets how many continuation bytes follow and which of its bits are
            // kept. A lone continuation byte (0x80 to 0xBF) becomes U+FFFD at once.
            int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
            c = more == 3 ? c & 0x07 : more == 2 ? c & 0x0F : c & 0x1F;
            if (more == 0) c = 0xFFFD;
            // A byte that is not a continuation byte is not consumed, so it starts the next
            // character: 0xC3 followed by 'A' gives U+FFFD, then 'A'.
            for (; more > 0 && b < end && (*b & 0xC0) == 0x80; --more) c = c << 6 | (*b++ & 0x3Fu);
            if (more > 0 || c > 0x10FFFF) c = 0xFFFD;
        }
        // Beyond the BMP a surrogate pair is written. U+1F600 minus 0x10000 is 0xF600, giving
        // 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (c >= 0x10000) {
            if (write) {
                p[count] = char16_t(0xD800 + ((c - 0x10000) >> 10));
                p[count + 1] = char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
            }
            count += 2;
        } else {
            if (write) p[count] = char16_t(c);
            ++count;
        }
    }
    return count;
}

std::u16string wide(std::string_view utf8) {
    // Both passes apply the same rules to the same bytes, so the count sizes the string exactly
    // and the second pass fills it without growing it.
    std::u16string out(widen<false>(utf8, nullptr), u'\0');
    widen<true>(utf8, out.data());
    return out;
}

}  // namespace

// Holds the scan state for one parse. As a friend of CTmxFile it writes straight into the file's
// private fields, so a failed parse leaves whatever was read up to that point.
class CTmxReader {
public:
    CTmxReader(const std::string& text, CTmxFile& file, vexa::IURI* uri) : s(text), file(file), uri(uri) {}

    void read();

private:
    [[noreturn]] void fail(size_t at, const char* description) const;
    void skipPast(const char* terminator, const char* description);
    void skipDocumentType();
    std::string_view readName();
    // The decoded text of [from, to): references resolved, line ends as LF.
    void decode(size_t from, size_t to, std::string& out) const;
    void startElement();
    void endElement();
    void text(size_t from, size_t to, bool cdata);
    void childMarkup();
    const orv_lang::CLanguageID& language(const std::string& text);

    // A reference: frame names and attribute names are views into it, so the text must stay alive
    // and unchanged for the whole read.
    const std::string& s;
    CTmxFile& file;
    vexa::IURI* uri;
    // The cursor, the index of the next unread character.
    size_t i = 0;
    std::vector<Frame> open;
    // The attributes of the current start tag, cleared for each tag. Their names view the text;
    // their values are decoded.
    std::vector<std::pair<std::string_view, std::string>> attributes;
    bool rootSeen = false;
    // Where the current end tag begins, up to which endElement cuts a segment's markup. For an
    // empty-element tag it equals the content start, so that markup is empty.
    size_t endTagStart = 0;
    // The unit, variant and property made most recently. A tuv, seg or prop attaches to the one of
    // its parent's kind that was opened last.
    vexa::P<CTmxTranslationUnit> unit;
    vexa::P<CTmxTranslationUnitVariant> variant;
    vexa::P<CTmxProperty> property;
    // The text of the open segment or property: they do not nest.
    std::string collected;
    // Language ids cached by their xml:lang text. unordered_map keeps references to its elements
    // valid across rehashing, so language() can return references.
    std::unordered_map<std::string, orv_lang::CLanguageID> languages;
};

void CTmxReader::fail(size_t at, const char* description) const {
    int32_t line = 1 + int32_t(std::count(s.begin(), s.begin() + std::ptrdiff_t(std::min(at, s.size())), '\n'));
    vexa::String lineText = vexa::intToString(line);
    vexa::String message =
        uri ? vexa::localize(vexa::String("vexa.CXmlDocument.XMLParseError.file_and_line"),
                             vexa::String("XML Parse Error in file '%FILE%', line %LINE%."))
                  .replace(vexa::String("%LINE%"), lineText)
                  .replace(vexa::String("%FILE%"), uri->getFileName())
            : vexa::localize(vexa::String("vexa.CXmlDocument.XMLParseError.line"),
                             vexa::String("XML Parse Error, line %LINE%."))
                  .replace(vexa::String("%LINE%"), lineText);
    // A blank line separates the localized location from the description.
    throw vexa::CParseError(message + "\n\n" + description);
}

void CTmxReader::skipPast(const char* terminator, const char* description) {
    // Callers move i past the opening sequence first, so a missing terminator reports the position
    // just after it.
    size_t end = s.find(terminator, i);
    if (end == std::string::npos) fail(i, description);
    i = end + std::strlen(terminator);
}

void CTmxReader::skipDocumentType() {
    size_t start = i;
    bool inSubset = false;
    // Scanning starts after the 9 characters of "<!DOCTYPE". Quoted literals are skipped whole, so
    // a '>' or bracket inside them is not structure; comments count only inside the internal
    // subset.
    for (i += 9; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"' || c == '\'') {
            size_t close = s.find(c, i + 1);
            if (close == std::string::npos) break;
            i = close;
        } else if (inSubset && s.compare(i, 4, "<!--") == 0) {
            size_t close = s.find("-->", i + 4);
            if (close == std::string::npos) break;
            i = close + 2;
        } else if (c == '[') {
            inSubset = true;
        } else if (c == ']') {
            inSubset = false;
        } else if (c == '>' && !inSubset) {
            ++i;
            return;
        }
    }
    // An unclosed literal, an unclosed comment and an unended declaration all land here and report
    // where the declaration began.
    fail(start, "The document type declaration does not end.");
}

std::string_view CTmxReader::readName() {
    size_t start = i;
    while (i < s.size() && !isSpace(s[i]) && s[i] != '>' && s[i] != '/' && s[i] != '=' && s[i] != '<') ++i;
    if (i == start) fail(start, "A name is missing.");
    return std::string_view(s).substr(start, i - start);
}

void CTmxReader::decode(size_t from, size_t to, std::string& out) const {
    for (size_t k = from; k < to;) {
        size_t next = k;
        while (next < to && s[next] != '&' && s[next] != '\r') ++next;
        out.append(s, k, next - k);
        if (next >= to) break;
        // CR and CRLF both become one LF: "a\r\nb" decodes to "a\nb".
        if (s[next] == '\r') {
            out.push_back('\n');
            k = next + (next + 1 < to && s[next + 1] == '\n' ? 2 : 1);
            continue;
        }
        size_t semicolon = s.find(';', next);
        // A ';' more than 12 characters away, or past the range, means there is no reference. "A &
        // B" keeps its '&', and scanning resumes after it.
        if (semicolon == std::string::npos || semicolon >= to || semicolon - next > 12) {
            // A stray "&" stands for itself, as the program's XML reader keeps it.
            out.push_back('&');
            k = next + 1;
            continue;
        }
        std::string_view name(s.data() + next + 1, semicolon - next - 1);
        static const std::pair<std::string_view, char> named[] = {
            {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
        bool done = false;
        for (const auto& [entity, c] : named)
            if (name == entity) {
                out.push_back(c);
                done = true;
            }
        // Numeric references are "#" with decimal digits or "#x" with hex digits: "&#65;" and
        // "&#x41;" both give 'A'. An uppercase "X" is not hex and fails as a bad digit. "&#;" is
        // not numeric and is kept as written.
        if (!done && name.size() > 1 && name[0] == '#') {
            bool hex = name[1] == 'x';
            uint32_t code = 0;
            bool valid = name.size() > (hex ? 2u : 1u);
            for (size_t d = hex ? 2 : 1; d < name.size() && valid; ++d) {
                char c = name[d];
                int digit = c >= '0' && c <= '9' ? c - '0'
                            : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                            : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                          : -1;
                // The bound is checked before each further digit, so code stays far below 2^32 (at
                // most 0x10FFFF * 16 + 15), and a number that is too long ends the loop as
                // invalid.
                valid = digit >= 0 && code <= 0x10FFFF;
                code = code * (hex ? 16 : 10) + uint32_t(std::max(digit, 0));
            }
            // Control characters, NUL among them, come back as the writer wrote them.
            if (!valid || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                fail(next, "A character reference names no character.");
            appendUTF8(out, code);
            done = true;
        }
        if (!done) out.append(s, next, semicolon + 1 - next);  // an entity of a document type: kept as written
        k = semicolon + 1;
    }
}

const orv_lang::CLanguageID& CTmxReader::language(const std::string& text) {
    auto found = languages.find(text);
    if (found != languages.end()) return found->second;
    // Each distinct xml:lang text is converted once; later variants with the same text get the
    // cached id.
    return languages.emplace(text, languageFromTmxString(wide(text))).first->second;
}

void CTmxReader::childMarkup() {
    // Comments and processing instructions before or after the root have no frame to count in.
    if (open.empty()) return;
    // A comment or processing instruction inside a segment counts as a child that is not text, so
    // the segment keeps its raw content as markup.
    open.back().children++;
    open.back().markup = true;
}

void CTmxReader::text(size_t from, size_t to, bool cdata) {
    // Outside the root only whitespace may stand; any other character fails at its own position.
    if (open.empty()) {
        for (size_t k = from; k < to; ++k)
            if (!isSpace(s[k])) fail(k, "Text stands outside the root element.");
        return;
    }
    Frame& frame = open.back();
    // Only segments and properties keep text; text in any other element is dropped here.
    if (frame.kind != EKind::segment && frame.kind != EKind::property) return;
    if (!cdata) {
        bool blank = true;
        for (size_t k = from; k < to && blank; ++k) blank = isSpace(s[k]);
        // Blank text between elements is layout; in a segment of one text it is that text.
        if (blank && frame.kind != EKind::segment) return;
    }
    // Every text piece counts as a child, but only the first is collected. In "a<!--x-->b", "a" is
    // the text, and the extra children make endElement keep the markup.
    frame.children++;
    if (frame.hasText) return;
    frame.hasText = true;
    collected.clear();
    // CDATA is taken verbatim, without handling references or line ends.
    if (cdata)
        collected.assign(s, from, to - from);
    else
        decode(from, to, collected);
}

void CTmxReader::startElement() {
    // The position of '<', for error messages.
    size_t tagStart = i;
    ++i;
    std::string_view name = readName();
    attributes.clear();
    bool empty = false;
    for (;;) {
        while (i < s.size() && isSpace(s[i])) ++i;
        if (i >= s.size()) fail(tagStart, "A start tag does not end.");
        if (s[i] == '>') {
            ++i;
            break;
        }
        if (s[i] == '/') {
            if (i + 1 >= s.size() || s[i + 1] != '>') fail(i, "A start tag does not end.");
            i += 2;
            empty = true;
            break;
        }
        std::string_view attribute = readName();
        while (i < s.size() && isSpace(s[i])) ++i;
        if (i >= s.size() || s[i] != '=') fail(i, "An attribute has no value.");
        ++i;
        while (i < s.size() && isSpace(s[i])) ++i;
        // Either quote may delimit a value, and the value is decoded like text: title="a &amp; b"
        // gives "a & b".
        if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) fail(i, "An attribute value is not quoted.");
        size_t close = s.find(s[i], i + 1);
        if (close == std::string::npos) fail(i, "An attribute value does not end.");
        if (std::memchr(s.data() + i + 1, '<', close - i - 1)) fail(i, "An attribute value holds \"<\".");
        std::string value;
        decode(i + 1, close, value);
        i = close + 1;
        bool duplicate = false;
        for (const auto& [known, ignored] : attributes) duplicate = duplicate || known == attribute;
        // A repeated attribute name fails the whole document.
        if (duplicate) fail(tagStart, "An attribute is given twice.");
        attributes.emplace_back(attribute, std::move(value));
    }
    auto attributeOf = [&](std::string_view wanted) -> const std::string* {
        for (const auto& [known, value] : attributes)
            if (known == wanted) return &value;
        return nullptr;
    };
    // A missing attribute reads as an empty string.
    auto text16 = [&](std::string_view wanted) {
        const std::string* value = attributeOf(wanted);
        return value ? wide(*value) : std::u16string();
    };

    // The first element becomes the root whatever its name; another top-level element after it
    // fails.
    if (open.empty()) {
        if (rootSeen) fail(tagStart, "The document has a second root element.");
        rootSeen = true;
    }
    EKind parent = open.empty() ? EKind::other : open.back().kind;
    // A child element counts as markup of its parent; this is how inline tags in a segment are
    // detected.
    if (!open.empty()) {
        Frame& frame = open.back();
        frame.children++;
        frame.markup = true;
    }
    EKind kind = EKind::other;
    // Kinds follow the parent's kind, so a tu, tuv, seg or prop counts only where its parent has
    // the expected kind. Anywhere else it is other and is read over.
    if (open.empty()) {
        kind = EKind::root;
        file.version = text16("version");
    } else if (parent == EKind::root && name == "header") {
        kind = EKind::header;
        file.creationTool = text16("creationtool");
        file.creationToolVersion = text16("creationtoolversion");
        file.segmentType = segmentTypeFromString(text16("segtype"));
        file.memoryFormat = text16("o-tmf");
        file.adminLanguage = languageFromTmxString(text16("adminlang"));
        file.sourceLanguage = languageFromTmxString(text16("srclang"));
        file.dataType = dataTypeFromString(text16("datatype"));
    } else if (parent == EKind::root && name == "body") {
        kind = EKind::body;
    } else if (parent == EKind::body && name == "tu") {
        kind = EKind::unit;
        // The unit joins the file at once, so units keep the order they have in the file.
        unit = vexa::makeObject<CTmxTranslationUnit>(&file);
        unit->variants.reserve(2);  // a source and a translation, as a rule
        file.units.push_back(unit);
    } else if (parent == EKind::unit && name == "tuv") {
        kind = EKind::variant;
        variant = vexa::makeObject<CTmxTranslationUnitVariant>();
        const std::string* lang = attributeOf("xml:lang");
        // A tuv without xml:lang keeps the variant's default language.
        if (lang) variant->setLanguage(language(*lang));
        unit->variants.push_back(variant);
    } else if (parent == EKind::variant && name == "seg") {
        kind = EKind::segment;
    } else if (name == "prop" && (parent == EKind::header || parent == EKind::unit || parent == EKind::variant)) {
        kind = EKind::property;
        property = vexa::makeObject<CTmxProperty>(text16("type"), std::u16string());
        CTmxPropertyList& list = parent == EKind::header    ? file.properties
                                 : parent == EKind::unit   ? unit->properties
                                                           : variant->properties;
        list.add(property);
    }
    // contentStart is just past '>', the first character of the element's content.
    open.push_back(Frame{name, kind, i});
    if (kind == EKind::segment || kind == EKind::property) collected.clear();
    // An empty-element tag closes at once. With endTagStart at the content start, "<seg/>" reads
    // as an empty segment with no markup.
    if (empty) {
        endTagStart = i;
        endElement();
    }
}

void CTmxReader::endElement() {
    Frame& frame = open.back();
    if (frame.kind == EKind::segment) {
        std::string markup;
        // One text (or none) is the segment; anything more is written back as read.
        if (frame.markup || frame.children > 1) markup.assign(s, frame.contentStart, endTagStart - frame.contentStart);
        std::u16string text = frame.hasText ? wide(collected) : std::u16string();
        // A segment of nothing but whitespace reads as empty.
        if (text.find_first_not_of(u" \t\r\n") == std::u16string::npos) text.clear();
        variant->getSegment().setRead(std::move(text), std::move(markup));
    } else if (frame.kind == EKind::property) {
        // A property without text reads as an empty value.
        property->value = frame.hasText ? wide(collected) : std::u16string();
    }
    open.pop_back();
}

void CTmxReader::read() {
    // Empty input fails at once; any other input is scanned construct by construct until its end.
    if (s.empty()) fail(0, "The document has no element.");
    while (i < s.size()) {
        if (s[i] != '<') {
            size_t start = i;
            // Text runs up to the next '<' or the end of the input.
            const char* next = static_cast<const char*>(std::memchr(s.data() + i, '<', s.size() - i));
            i = next ? size_t(next - s.data()) : s.size();
            text(start, i, false);
            continue;
        }
        // "<!--", "<![CDATA[", "<?", "<!DOCTYPE" and "</" are checked before the start-tag branch,
        // so they are not read as element names.
        if (s.compare(i, 4, "<!--") == 0) {
            childMarkup();
            i += 4;
            skipPast("-->", "A comment does not end.");
        } else if (s.compare(i, 9, "<![CDATA[") == 0) {
            if (open.empty()) fail(i, "A CDATA section stands outside the root element.");
            size_t start = i + 9;
            i = start;
            skipPast("]]>", "A CDATA section does not end.");
            // i - 3 is where "]]>" starts, so the CDATA content leaves it out.
            text(start, i - 3, true);
        } else if (s.compare(i, 2, "<?") == 0) {
            // The XML declaration is a processing instruction too and is skipped here.
            childMarkup();
            i += 2;
            skipPast("?>", "A processing instruction does not end.");
        } else if (s.compare(i, 9, "<!DOCTYPE") == 0) {
            // A DOCTYPE after the root has started fails; one before it is skipped and its content
            // is not used.
            if (rootSeen) fail(i, "A document type declaration stands inside the document.");
            skipDocumentType();
        } else if (s.compare(i, 2, "</") == 0) {
            size_t tagStart = i;
            i += 2;
            std::string_view name = readName();
            while (i < s.size() && isSpace(s[i])) ++i;
            if (i >= s.size() || s[i] != '>') fail(tagStart, "An end tag does not end.");
            // An end tag must match the innermost open element's name exactly; a mismatch fails at
            // the '<' of the end tag.
            if (open.empty() || open.back().name != name) fail(tagStart, "An end tag does not match its start tag.");
            // Set before endElement, which needs to know where the element's content ends.
            endTagStart = tagStart;
            ++i;
            endElement();
        } else {
            startElement();
        }
    }
    // Unclosed elements and a missing root both report the end of the text as their position.
    if (!open.empty()) fail(s.size(), "The document ends inside an element.");
    if (!rootSeen) fail(s.size(), "The document has no element.");
}

void appendUTF8(std::string& out, uint32_t c) {
    // UTF-8 by range: U+00E9 gives 0xC3 0xA9, and U+20AC gives 0xE2 0x82 0xAC.
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// bytes is taken by value so that the BOM can be erased in place.
std::string tmxTextOf(std::string bytes, vexa::IURI* uri) {
    auto data = reinterpret_cast<const uint8_t*>(bytes.data());
    vexa::EBOMType bom = vexa::detectBOMType(data, bytes.size());
    // With a UTF-8 BOM, its three bytes are dropped and the rest is used as it is.
    if (bom == vexa::bomUTF8) return bytes.erase(0, 3);
    // With any other BOM, the bytes go through decodeText and come back as UTF-8.
    if (bom != vexa::bomNone) return vexa::decodeText(data, bytes.size(), vexa::textEncodingUTF8).toUTF8();
    std::string declared = declaredEncoding(bytes);
    int32_t encoding = vexa::textEncodingUTF8OrCodePage;
    // Only these declared names choose a fixed encoding, matched after lower-casing. A file
    // declared "ISO-8859-1" is decoded as Latin-1 even when its bytes are valid UTF-8.
    for (const char* name : {"iso-8859-1", "iso8859-1", "latin1", "latin-1"})
        if (declared == name) encoding = vexa::textEncodingLatin1;
    for (const char* name : {"windows-1252", "cp1252"})
        if (declared == name) encoding = vexa::textEncodingCodePage;
    // Without such a name, valid UTF-8 is returned unchanged; otherwise decodeText is called with
    // textEncodingUTF8OrCodePage.
    if (encoding == vexa::textEncodingUTF8OrCodePage && vexa::isValidUTF8(data, bytes.size())) return bytes;
    return vexa::decodeText(data, bytes.size(), encoding).toUTF8();
}

void readTmxText(const std::string& text, CTmxFile& file, vexa::IURI* uri) {
    // The reader lives only for this call. A parse error leaves file partly filled, for the caller
    // to drop.
    CTmxReader(text, file, uri).read();
}

}  // namespace plv::formats::tmx
