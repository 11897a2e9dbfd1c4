/*
 * Reads TMX files into CTmxFile and prints them back as UTF-8 XML. Reading gathers all bytes from
 * a URI or a stream, passes them through tmxTextOf and hands the result to readTmxText. Printing
 * goes through CTmxWriter, which walks the header, units, variants, properties and segments and
 * escapes text itself. The writer spills its buffer to a stream whenever it fills, while print
 * keeps everything in memory. collectLanguages gathers the distinct variant languages, sorted by
 * their text.
 */
#include "formats/tmx/TmxFile.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string_view>

#include "formats/core/LanguageFileHelpers.h"
#include "formats/tmx/TmxReader.h"
#include "framework/services/StreamManager.h"
#include "framework/services/TextFile.h"
#include "framework/win32/SafeSave.h"

namespace plv::formats::tmx {
namespace {

// Lowers only ASCII A to Z; all other units pass through unchanged.
std::u16string lowered(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    return text;
}

// Writes the file's text with one blank of indentation per level, into a
// buffer that goes to the stream whenever it fills, so that a large file is
// never held whole a second time.
class CTmxWriter {
public:
    // Without a stream the whole text stays in the buffer.
    explicit CTmxWriter(vexa::IOutStream* sink) : sink(sink) {}

    // Writes depth blanks, taken from a literal of sixteen.
    void indent(int depth) { append(std::string_view("                ").substr(0, size_t(depth))); }
    void append(std::string_view bytes) {
        char* at = room(bytes.size());
        std::memcpy(at, bytes.data(), bytes.size());
        used += bytes.size();
    }
    // UTF-8 with the markup characters as entities and control characters as
    // references, straight from the UTF-16 text: no copy per text.
    void text(const std::u16string& value) {
        // At most six bytes for each unit: "&quot;", "&#x1F;".
        char* begin = room(value.size() * 6);
        char* p = begin;
        for (size_t k = 0; k < value.size(); ++k) {
            uint32_t c = value[k];
            if (c < 0x80) {
                switch (c) {
                    case '&': p = put(p, "&amp;"); continue;
                    case '<': p = put(p, "&lt;"); continue;
                    case '>': p = put(p, "&gt;"); continue;
                    case '"': p = put(p, "&quot;"); continue;
                    case '\'': p = put(p, "&apos;"); continue;
                    default: break;
                }
                if (c < 0x20) {
                    static const char hex[] = "0123456789ABCDEF";
                    // A tab, 0x09, is written as "&#x09;" from hex[0] and hex[9].
                    p = put(p, "&#x");
                    *p++ = hex[c >> 4];
                    *p++ = hex[c & 15];
                    *p++ = ';';
                } else {
                    *p++ = char(c);
                }
                continue;
            }
            // A high surrogate followed by a low one joins into one code point. For example, D83D
            // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is written below as F0 9F
            // 98 80. A lone surrogate of either kind becomes U+FFFD.
            if (c >= 0xD800 && c <= 0xDBFF && k + 1 < value.size() && value[k + 1] >= 0xDC00 && value[k + 1] <= 0xDFFF)
                c = 0x10000 + ((c - 0xD800) << 10) + (value[++k] - 0xDC00);
            else if (c >= 0xD800 && c <= 0xDFFF)
                c = 0xFFFD;
            // The lead byte and middle bytes depend on the code point's range, and all three
            // branches share the final continuation byte written after them.
            if (c < 0x800) {
                *p++ = char(0xC0 | (c >> 6));
            } else if (c < 0x10000) {
                *p++ = char(0xE0 | (c >> 12));
                *p++ = char(0x80 | ((c >> 6) & 0x3F));
            } else {
                *p++ = char(0xF0 | (c >> 18));
                *p++ = char(0x80 | ((c >> 12) & 0x3F));
                *p++ = char(0x80 | ((c >> 6) & 0x3F));
            }
            *p++ = char(0x80 | (c & 0x3F));
        }
        // Advances by the bytes actually written, not by the six per unit that room reserved.
        used += size_t(p - begin);
    }
    // The "xml:lang" text of a language, made once per distinct language.
    const std::u16string& languageText(const orv_lang::CLanguageID& language) {
        // Languages are matched by language and country names, so equal languages held in
        // different IDs share one text.
        for (const auto& [known, text] : languageTexts)
            if (known.getLanguageName() == language.getLanguageName() &&
                known.getCountryName() == language.getCountryName())
                return text;
        // A deque keeps references returned earlier valid while later languages are appended.
        languageTexts.emplace_back(language, lowered(languageToTmxString(language)));
        return languageTexts.back().second;
    }
    // Omitted when empty, as the file's readers take a missing value as empty.
    void attribute(const char* name, const std::u16string& value) {
        if (value.empty()) return;
        append(" ");
        append(name);
        append("=\"");
        text(value);
        append("\"");
    }
    void properties(const CTmxPropertyList& list, int depth) {
        for (const auto& property : list) {
            indent(depth);
            append("<prop");
            attribute("type", property->type);
            append(">");
            text(property->value);
            append("</prop>\n");
        }
    }
    void segment(const CTmxSegment& segment, int depth) {
        indent(depth);
        append("<seg>");
        // Markup is appended as it is, unescaped; only plain text goes through text().
        if (segment.getMarkup().empty())
            text(segment.getText());
        else
            append(segment.getMarkup());
        append("</seg>\n");
    }
    void variant(const CTmxTranslationUnitVariant& variant, int depth) {
        // A variant with empty text is left out entirely, including its language and properties.
        if (variant.getText().empty()) return;
        indent(depth);
        append("<tuv");
        if (!variant.getLanguage().isEmpty()) attribute("xml:lang", languageText(variant.getLanguage()));
        append(">\n");
        properties(variant.properties, depth + 1);
        segment(variant.getSegment(), depth + 1);
        indent(depth);
        append("</tuv>\n");
    }
    void unit(const CTmxTranslationUnit& unit, int depth) {
        indent(depth);
        append("<tu");
        if (!unit.getOwnLanguage().isEmpty()) attribute("srclang", lowered(languageToTmxString(unit.getOwnLanguage())));
        append(">\n");
        properties(unit.properties, depth + 1);
        for (const auto& variant : unit.variants) this->variant(*variant, depth + 1);
        indent(depth);
        append("</tu>\n");
    }
    void document(const CTmxFile& file) {
        append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\">\n <header");
        attribute("creationtool", file.getCreationTool());
        attribute("creationtoolversion", file.getCreationToolVersion());
        attribute("segtype", segmentTypeToString(file.getSegmentType()));
        attribute("o-tmf", file.getMemoryFormat());
        attribute("adminlang", lowered(languageToTmxString(file.getAdminLanguage())));
        attribute("srclang", lowered(languageToTmxString(file.getSourceLanguage())));
        attribute("datatype", dataTypeToString(file.getDataType()));
        // A header without properties is closed as an empty element.
        if (file.getProperties().empty()) {
            append(" />\n");
        } else {
            append(">\n");
            properties(file.getProperties(), 2);
            append(" </header>\n");
        }
        append(" <body>\n");
        for (int i = 0; i < file.getUnitCount(); ++i) unit(*file.getUnitAt(i), 2);
        append(" </body>\n</tmx>\n");
        // Sends the last partial buffer to the stream; without a stream it stays in place for
        // written().
        spill();
    }
    std::string_view written() const { return {buffer.get(), used}; }

private:
    static constexpr size_t blockSize = 256 * 1024;

    template <size_t N>
    static char* put(char* p, const char (&literal)[N]) {
        std::memcpy(p, literal, N - 1);
        return p + N - 1;
    }
    // Space for n more bytes: the buffer goes to the stream first, or grows.
    char* room(size_t n) {
        if (used + n <= capacity) return buffer.get() + used;
        spill();
        // With a stream, spill leaves used at zero, so the buffer grows only when one request
        // exceeds its whole capacity; without a stream it grows as needed. A first request of 100
        // bytes grows it to max(0, 100, 256 KiB) = 256 KiB.
        if (used + n > capacity) {
            size_t grown = std::max({capacity * 2, used + n, blockSize});
            std::unique_ptr<char[]> larger(new char[grown]);
            if (used) std::memcpy(larger.get(), buffer.get(), used);
            buffer = std::move(larger);
            capacity = grown;
        }
        return buffer.get() + used;
    }
    void spill() {
        if (!sink) return;
        for (size_t at = 0; at < used;) {
            // Written in pieces of at most 2^30 bytes, since the stream takes an int32_t count.
            auto n = int32_t(std::min<size_t>(used - at, size_t(1) << 30));
            sink->write(buffer.get() + at, n);
            at += size_t(n);
        }
        used = 0;
    }

    vexa::IOutStream* sink;
    std::unique_ptr<char[]> buffer;
    size_t used = 0;
    size_t capacity = 0;
    std::deque<std::pair<orv_lang::CLanguageID, std::u16string>> languageTexts;
};

}  // namespace

CTmxFile::CTmxFile() = default;

vexa::P<CTmxFile> newTmxFile() { return vexa::makeObject<CTmxFile>(); }

void CTmxFile::read(vexa::IURI* uri) {
    vexa::P<vexa::IInStream> stream = vexa::openInStream(uri, vexa::streamShareRead);
    std::string text = tmxTextOf(vexa::readAllBytes(stream.get()), uri);
    // The input stream is released once its bytes are read, before parsing starts.
    stream.reset();
    readTmxText(text, *this, uri);
}

void CTmxFile::read(vexa::IInStream* stream) {
    vexa::P<vexa::IURI> uri = stream->uri();
    std::string text = tmxTextOf(vexa::readAllBytes(stream), uri.get());
    readTmxText(text, *this, uri.get());
}

std::string CTmxFile::print() const {
    CTmxWriter writer(nullptr);
    writer.document(*this);
    // The text is copied out of the writer's buffer before the writer is destroyed.
    return std::string(writer.written());
}

void CTmxFile::write(vexa::IOutStream* stream) const {
    CTmxWriter(stream).document(*this);
    // document has already spilled everything into the stream before flush is called.
    stream->flush();
}

// Printed straight into the temporary file the saving helper replaces the
// target with: a text that cannot be made leaves the target as it was.
void CTmxFile::write(vexa::IURI* uri) const {
    vexa::win32::saveFile(uri, [&](vexa::IOutStream& stream) { CTmxWriter(&stream).document(*this); });
}

std::vector<orv_lang::CLanguageID> CTmxFile::collectLanguages() const {
    // A file holds a handful of languages over many variants: each variant is
    // compared with the few distinct ones (IDs of one table row share their
    // texts), and only those are named and sorted.
    std::vector<orv_lang::CLanguageID> distinct;
    for (const auto& unit : units)
        for (const auto& variant : unit->variants) {
            const orv_lang::CLanguageID& language = variant->getLanguage();
            auto same = [&](const orv_lang::CLanguageID& known) {
                return known.getLanguageName() == language.getLanguageName() &&
                       known.getCountryName() == language.getCountryName();
            };
            auto found = std::find_if(distinct.begin(), distinct.end(), same);
            if (found == distinct.end())
                distinct.push_back(language);
            else
                *found = language;  // the later variant of one key counts
        }
    std::map<std::u16string, orv_lang::CLanguageID> byText;
    // Keyed by the language's string, so the result is sorted by that text, and of two IDs with
    // equal text only the later one is kept.
    for (const auto& language : distinct) byText.insert_or_assign(core::languageIDToString(language), language);
    std::vector<orv_lang::CLanguageID> languages;
    languages.reserve(byText.size());
    for (const auto& [text, language] : byText) languages.push_back(language);
    return languages;
}

}  // namespace plv::formats::tmx
