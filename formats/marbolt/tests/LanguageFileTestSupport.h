// Language files written the way the tests need them: in a given encoding
// and with given line ends, from UTF-8 text with "\n" line ends.
#pragma once

#include <string>
#include <vector>

#include "formats/core/IProject.h"
#include "framework/core/String.h"

namespace plv::formats::test {

// The Mark variants and utf16le write a byte order mark first; utf8, utf16leNoMark and latin1
// write none.
enum class Encoding { utf16le, utf16leNoMark, utf8, utf8Mark, latin1, utf16be };

// Replaces each "\n" with lineEnd and copies every other byte as is, so "a\nb" with "\r\n" becomes
// "a\r\nb".
inline std::string withLineEnds(const std::string& text, const std::string& lineEnd) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += lineEnd;
        else
            out += c;
    }
    return out;
}

inline std::string encoded(const std::string& utf8, Encoding encoding) {
    // The UTF-16 units are computed up front even for the UTF-8 cases, which return before using
    // them.
    std::u16string units = vexa::String::fromUTF8(utf8).toU16();
    std::string out;
    switch (encoding) {
        case Encoding::utf8Mark:
            return "\xEF\xBB\xBF" + utf8;
        case Encoding::utf8:
            return utf8;
        case Encoding::latin1:
            // Keeps the low 8 bits of each unit: "ö" (U+00F6) becomes the single byte 0xF6.
            for (char16_t u : units) out += char(u);
            return out;
        case Encoding::utf16le:
            // Writes the mark and falls through, so the unit loop below is shared with the
            // unmarked variant.
            out = "\xFF\xFE";
            [[fallthrough]];
        case Encoding::utf16leNoMark:
            for (char16_t u : units) {
                // Low byte first: 'A' (0x0041) becomes 0x41 0x00.
                out += char(u & 0xFF);
                out += char(u >> 8);
            }
            return out;
        case Encoding::utf16be:
            out = "\xFE\xFF";
            for (char16_t u : units) {
                // High byte first: 'A' becomes 0x00 0x41.
                out += char(u >> 8);
                out += char(u & 0xFF);
            }
            return out;
    }
    // Reached only for a value outside the enum; it returns an empty string.
    return out;
}

// UTF-16LE with its mark, as the writers make them.
inline std::string utf16File(const std::string& utf8) {
    // The line ends become CR LF before encoding, matching the files the writer produces.
    return encoded(withLineEnds(utf8, "\r\n"), Encoding::utf16le);
}

// The text of UTF-16LE bytes with a mark, as UTF-8; CR LF stays.
inline std::string textOfUtf16(const std::string& bytes) {
    // Returns a marker text instead of throwing, so a failed comparison shows why.
    if (bytes.size() < 2 || bytes.substr(0, 2) != "\xFF\xFE") return "<no UTF-16LE mark>";
    std::u16string units;
    // The bound i + 1 < size skips a trailing odd byte, and each pair is joined little-endian.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        units += char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
    return vexa::String::fromU16(units).toUTF8();
}

inline std::string utf8Of(const std::u16string& text) {
    return vexa::String::fromU16(text).toUTF8();
}

// Every field a save keeps: properties, languages, then each entry.
inline std::vector<std::string> describe(core::IProject* project) {
    // These seven property lines always come first, which is why tests skip them with begin() + 7.
    std::vector<std::string> lines{"author=" + project->getAuthor().toUTF8(),
                                   "mail=" + project->getMail().toUTF8(),
                                   "name=" + project->getName().toUTF8(),
                                   "comment=" + project->getComment().toUTF8(),
                                   "language=" + project->getLanguageName().toUTF8(),
                                   "source=" + project->getSourceLanguage().toString().toUTF8(),
                                   "target=" + project->getTargetLanguage().toString().toUTF8()};
    for (int32_t i = 0; i < project->getTranslationCount(); ++i) {
        vexa::P<core::ITranslation> entry = project->getTranslationAt(i);
        // Each entry reads "id: default -> translation", with " [hidden]" appended for an
        // invisible entry.
        lines.push_back(utf8Of(entry->getId()) + ": " + utf8Of(entry->getDefaultText()) + " -> " +
                        utf8Of(entry->getTranslation()) + (entry->isVisible() ? "" : " [hidden]"));
    }
    return lines;
}

}  // namespace plv::formats::test
