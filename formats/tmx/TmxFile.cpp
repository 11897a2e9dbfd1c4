#include "formats/tmx/TmxFile.h"

#include <algorithm>
#include <deque>
#include <map>

#include "formats/core/LanguageFileHelpers.h"
#include "framework/core/CharEncoding.h"
#include "formats/tmx/TmxReader.h"
#include "framework/services/StreamManager.h"
#include "framework/services/TextFile.h"
#include "framework/win32/SafeSave.h"

namespace plv::formats::tmx {
namespace {

std::u16string lowered(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    return text;
}

// Writes the file's text with one blank of indentation per level.
class CTmxWriter {
public:
    std::string out;

    void indent(int depth) { out.append(size_t(depth), ' '); }
    // UTF-8 with the markup characters as entities and control characters as
    // references, straight from the UTF-16 text: no copy per text.
    void text(const std::u16string& value) {
        for (size_t k = 0; k < value.size(); ++k) {
            uint32_t c = value[k];
            if (c >= 0xD800 && c <= 0xDBFF && k + 1 < value.size() && value[k + 1] >= 0xDC00 && value[k + 1] <= 0xDFFF)
                c = 0x10000 + ((c - 0xD800) << 10) + (value[++k] - 0xDC00);
            else if (c >= 0xD800 && c <= 0xDFFF)
                c = 0xFFFD;
            switch (c) {
                case '&': out.append("&amp;"); continue;
                case '<': out.append("&lt;"); continue;
                case '>': out.append("&gt;"); continue;
                case '"': out.append("&quot;"); continue;
                case '\'': out.append("&apos;"); continue;
                default: break;
            }
            if (c < 0x20) {
                static const char hex[] = "0123456789ABCDEF";
                out.append("&#x");
                out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 15]);
                out.push_back(';');
            } else {
                appendUTF8(out, c);
            }
        }
    }
    // The "xml:lang" text of a language, made once per distinct language.
    const std::u16string& languageText(const orv_lang::CLanguageID& language) {
        for (const auto& [known, text] : languageTexts)
            if (known.getLanguageName() == language.getLanguageName() &&
                known.getCountryName() == language.getCountryName())
                return text;
        languageTexts.emplace_back(language, lowered(languageToTmxString(language)));
        return languageTexts.back().second;
    }
    std::deque<std::pair<orv_lang::CLanguageID, std::u16string>> languageTexts;
    // Omitted when empty, as the file's readers take a missing value as empty.
    void attribute(const char* name, const std::u16string& value) {
        if (value.empty()) return;
        out.push_back(' ');
        out.append(name);
        out.append("=\"");
        text(value);
        out.push_back('"');
    }
    void properties(const CTmxPropertyList& list, int depth) {
        for (const auto& property : list.properties) {
            indent(depth);
            out.append("<prop");
            attribute("type", property->type);
            out.push_back('>');
            text(property->value);
            out.append("</prop>\n");
        }
    }
    void segment(const CTmxSegment& segment, int depth) {
        indent(depth);
        out.append("<seg>");
        if (segment.getMarkup().empty())
            text(segment.getText());
        else
            out.append(segment.getMarkup());
        out.append("</seg>\n");
    }
    void variant(const CTmxTranslationUnitVariant& variant, int depth) {
        if (variant.getText().empty()) return;
        indent(depth);
        out.append("<tuv");
        if (!variant.getLanguage().isEmpty()) attribute("xml:lang", languageText(variant.getLanguage()));
        out.append(">\n");
        properties(*variant.properties, depth + 1);
        segment(*variant.getSegment(), depth + 1);
        indent(depth);
        out.append("</tuv>\n");
    }
    void unit(const CTmxTranslationUnit& unit, int depth) {
        indent(depth);
        out.append("<tu");
        if (!unit.getOwnLanguage().isEmpty()) attribute("srclang", lowered(languageToTmxString(unit.getOwnLanguage())));
        out.append(">\n");
        properties(*unit.properties, depth + 1);
        for (const auto& variant : unit.variants) this->variant(*variant, depth + 1);
        indent(depth);
        out.append("</tu>\n");
    }
};

}  // namespace

CTmxFile::CTmxFile() : properties(vexa::makeObject<CTmxPropertyList>()) {}

vexa::P<CTmxFile> newTmxFile() { return vexa::makeObject<CTmxFile>(); }

void CTmxFile::read(vexa::IURI* uri) {
    vexa::P<vexa::IInStream> stream = vexa::openInStream(uri, vexa::streamShareRead);
    std::string text = tmxTextOf(vexa::readAllBytes(stream.get()), uri);
    readTmxText(text, *this, uri);
}

void CTmxFile::read(vexa::IInStream* stream) {
    vexa::P<vexa::IURI> uri = stream->uri();
    std::string text = tmxTextOf(vexa::readAllBytes(stream), uri.get());
    readTmxText(text, *this, uri.get());
}

std::string CTmxFile::print() const {
    CTmxWriter writer;
    writer.out.reserve(64 + units.size() * 160);
    writer.out.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\">\n <header");
    writer.attribute("creationtool", creationTool);
    writer.attribute("creationtoolversion", creationToolVersion);
    writer.attribute("segtype", segmentTypeToString(segmentType));
    writer.attribute("o-tmf", memoryFormat);
    writer.attribute("adminlang", lowered(languageToTmxString(adminLanguage)));
    writer.attribute("srclang", lowered(languageToTmxString(sourceLanguage)));
    writer.attribute("datatype", dataTypeToString(dataType));
    if (properties->properties.empty()) {
        writer.out.append(" />\n");
    } else {
        writer.out.append(">\n");
        writer.properties(*properties, 2);
        writer.out.append(" </header>\n");
    }
    writer.out.append(" <body>\n");
    for (const auto& unit : units) writer.unit(*unit, 2);
    writer.out.append(" </body>\n</tmx>\n");
    return std::move(writer.out);
}

void CTmxFile::write(vexa::IOutStream* stream) const {
    std::string text = print();
    for (size_t at = 0; at < text.size();) {
        auto n = int32_t(std::min<size_t>(text.size() - at, size_t(1) << 30));
        stream->write(text.data() + at, n);
        at += size_t(n);
    }
    stream->flush();
}

void CTmxFile::write(vexa::IURI* uri) const {
    // Printed before the file is touched: a text that cannot be made leaves it as it was.
    std::string text = print();
    vexa::win32::saveFile(uri, [&](vexa::IOutStream& stream) {
        for (size_t at = 0; at < text.size();) {
            auto n = int32_t(std::min<size_t>(text.size() - at, size_t(1) << 30));
            stream.write(text.data() + at, n);
            at += size_t(n);
        }
    });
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
    for (const auto& language : distinct) byText.insert_or_assign(core::languageIDToString(language), language);
    std::vector<orv_lang::CLanguageID> languages;
    languages.reserve(byText.size());
    for (const auto& [text, language] : byText) languages.push_back(language);
    return languages;
}

}  // namespace plv::formats::tmx
