#include "formats/text/TextFile.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "framework/core/Errors.h"
#include "framework/services/StreamManager.h"
#include "framework/services/StringLocalizer.h"
#include "framework/services/TextFile.h"
#include "framework/services/URI.h"
#include "framework/win32/Pathes.h"
#include "framework/win32/SafeSave.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::components {

namespace {

// Far beyond any word list or language file; a damaged file of nothing but
// line breaks would otherwise cost tens of bytes of bookkeeping per byte.
constexpr size_t maxLines = size_t(8) << 20;

constexpr char32_t CR = U'\r';
constexpr char32_t LF = U'\n';
constexpr char32_t byteOrderMark = 0xFEFF;
constexpr char32_t swappedByteOrderMark = 0xFFFE;

// Cuts decoded characters into lines as they come.
class CLineSplitter {
public:
    explicit CLineSplitter(std::vector<wxString>& lines) : lines(lines) {}

    bool put(char32_t c) {
        if (afterCR) {
            afterCR = false;
            if (c == LF) return true;
        }
        if (c == CR || c == LF) {
            afterCR = c == CR;
            return endLine();
        }
        current.push_back(wchar_t(c));
        return true;
    }
    // Forgets everything of a failed attempt.
    CLineSplitter& restart() {
        lines.clear();
        current.clear();
        afterCR = false;
        return *this;
    }
    // A last line without line break is a line; a break at the very end
    // opens none.
    bool finish() { return current.empty() || endLine(); }

private:
    bool endLine() {
        if (lines.size() >= maxLines) return false;
        lines.emplace_back(current);
        current.clear();
        return true;
    }

    std::vector<wxString>& lines;
    std::wstring current;
    bool afterCR = false;
};

bool decodeLatin1(const uint8_t* data, size_t size, CLineSplitter& out) {
    for (size_t i = 0; i < size; ++i)
        if (!out.put(data[i])) return false;
    return true;
}

// Strict UTF-8: no overlong forms, surrogates, values beyond U+10FFFF or cut
// sequences.
bool decodeUTF8(const uint8_t* data, size_t size, CLineSplitter& out) {
    size_t i = 0;
    while (i < size) {
        uint8_t b = data[i];
        char32_t c;
        size_t extra;
        uint8_t low = 0x80, high = 0xBF;
        if (b < 0x80) {
            c = b;
            extra = 0;
        } else if (b >= 0xC2 && b <= 0xDF) {
            c = b & 0x1F;
            extra = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            c = b & 0x0F;
            extra = 2;
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            c = b & 0x07;
            extra = 3;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (size - i - 1 < extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            uint8_t next = data[i + k];
            if (k == 1 ? (next < low || next > high) : (next & 0xC0) != 0x80) return false;
            c = c << 6 | (next & 0x3F);
        }
        i += 1 + extra;
        if (!out.put(c)) return false;
    }
    return true;
}

bool isHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

constexpr char32_t replacementCharacter = 0xFFFD;

// A surrogate without its partner and a last byte without its partner
// cannot be characters: each becomes U+FFFD and is counted in `replaced`,
// so that the text keeps its length and the translator can be told.
bool decodeUTF16(const uint8_t* data, size_t size, bool bigEndian, CLineSplitter& out, size_t& replaced) {
    auto unitAt = [&](size_t i) {
        return bigEndian ? char32_t(data[i] << 8 | data[i + 1]) : char32_t(data[i + 1] << 8 | data[i]);
    };
    size_t whole = size - size % 2;
    for (size_t i = 0; i < whole; i += 2) {
        char32_t unit = unitAt(i);
        if (isHighSurrogate(unit) && i + 2 < whole && isLowSurrogate(unitAt(i + 2))) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00);
            i += 2;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            unit = replacementCharacter;
            ++replaced;
        }
        if (!out.put(unit)) return false;
    }
    if (whole < size) {
        ++replaced;
        if (!out.put(replacementCharacter)) return false;
    }
    return true;
}

bool decodeUTF32(const uint8_t* data, size_t size, bool bigEndian, CLineSplitter& out) {
    if (size % 4 != 0) return false;
    for (size_t i = 0; i < size; i += 4) {
        const uint8_t* b = data + i;
        char32_t c = bigEndian ? char32_t(b[0]) << 24 | char32_t(b[1]) << 16 | char32_t(b[2]) << 8 | b[3]
                               : char32_t(b[3]) << 24 | char32_t(b[2]) << 16 | char32_t(b[1]) << 8 | b[0];
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        if (!out.put(c)) return false;
    }
    return true;
}

bool startsWith(const uint8_t* data, size_t size, std::initializer_list<uint8_t> mark) {
    return size >= mark.size() && std::equal(mark.begin(), mark.end(), data);
}

// One attempt in one encoding; on failure `lines` and `replaced` are left as
// they were.
bool decodeLines(const uint8_t* data, size_t size, int32_t encoding, std::vector<wxString>& lines,
                 size_t& replaced) {
    std::vector<wxString> decoded;
    CLineSplitter splitter(decoded);
    size_t replacements = 0;
    bool ok = false;
    switch (encoding) {
        case CTextFile::encodingAuto:
            if (startsWith(data, size, {0xEF, 0xBB, 0xBF}))
                ok = decodeUTF8(data + 3, size - 3, splitter);
            else if (startsWith(data, size, {0x00, 0x00, 0xFE, 0xFF}))
                ok = decodeUTF32(data + 4, size - 4, true, splitter);
            else if (startsWith(data, size, {0xFF, 0xFE, 0x00, 0x00}))
                // Also the UTF-16 mark before a U+0000. A file written here
                // never decodes as UTF-32, as its closing CR LF is no
                // character there, so it is read in its own encoding.
                ok = decodeUTF32(data + 4, size - 4, false, splitter) ||
                     decodeUTF16(data + 2, size - 2, false, splitter.restart(), replacements);
            else if (startsWith(data, size, {0xFE, 0xFF}))
                ok = decodeUTF16(data + 2, size - 2, true, splitter, replacements);
            else if (startsWith(data, size, {0xFF, 0xFE}))
                ok = decodeUTF16(data + 2, size - 2, false, splitter, replacements);
            else
                ok = decodeUTF8(data, size, splitter);
            break;
        case CTextFile::encodingLatin1:
            ok = decodeLatin1(data, size, splitter);
            break;
        case CTextFile::encodingUTF8:
            ok = decodeUTF8(data, size, splitter);
            break;
        case CTextFile::encodingUTF16BigEndian:
            ok = decodeUTF16(data, size, true, splitter, replacements);
            break;
        case CTextFile::encodingUTF16LittleEndian:
            // Files written here begin with a mark; one read in this byte
            // order is U+FEFF, one in the other U+FFFE. Either is dropped
            // before the text is cut into lines, so that a file of nothing
            // but the mark, as an empty list is saved, reads back empty.
            if (startsWith(data, size, {0xFF, 0xFE}) || startsWith(data, size, {0xFE, 0xFF})) {
                data += 2;
                size -= 2;
            }
            ok = decodeUTF16(data, size, false, splitter, replacements);
            break;
        default:
            break;
    }
    if (!ok || !splitter.finish()) return false;
    if (lines.empty()) {
        lines = std::move(decoded);
        replaced = replacements;
        return true;
    }
    if (decoded.size() > maxLines - std::min(maxLines, lines.size())) return false;
    lines.insert(lines.end(), std::make_move_iterator(decoded.begin()), std::make_move_iterator(decoded.end()));
    replaced = replacements;
    return true;
}

// ---- writing -------------------------------------------------------------------

void putUnit16(std::string& out, char32_t unit, bool bigEndian) {
    char hi = char(unit >> 8 & 0xFF), lo = char(unit & 0xFF);
    if (bigEndian) {
        out += hi;
        out += lo;
    } else {
        out += lo;
        out += hi;
    }
}

void putUTF16(std::string& out, char32_t c, bool bigEndian) {
    if (c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x10000) {
        // A lone surrogate is written as the unit it is, so that what was
        // given is what is stored.
        putUnit16(out, c, bigEndian);
        return;
    }
    c -= 0x10000;
    putUnit16(out, 0xD800 + (c >> 10), bigEndian);
    putUnit16(out, 0xDC00 + (c & 0x3FF), bigEndian);
}

void putUTF8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18);
        out += char(0x80 | (c >> 12 & 0x3F));
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

[[noreturn]] void throwNotLatin1(size_t lineIndex) {
    vexa::String message = vexa::localize(
        vexa::String("plv.components.CTextFile.not_latin1"),
        vexa::String("Line %LINE% holds characters that cannot be saved in the encoding ISO-8859-1."));
    throw vexa::CError(message.replace(vexa::String("%LINE%"), vexa::String::fromUTF8(std::to_string(lineIndex + 1))),
                       vexa::String(vexa::null));
}

// The whole file as bytes, so that nothing is written when the text cannot be
// encoded.
std::string encodeLines(const std::vector<wxString>& lines, int32_t encoding) {
    std::string out;
    size_t estimate = 2;
    for (const wxString& line : lines) estimate += (line.length() + 2) * 2;
    out.reserve(encoding == CTextFile::encodingLatin1 ? estimate / 2 : estimate);
    auto forEachChar = [&](auto&& put) {
        for (size_t index = 0; index < lines.size(); ++index) {
            const wxString& line = lines[index];
            const wchar_t* text = line.wc_str();
            for (size_t i = 0, n = line.length(); i < n; ++i) put(char32_t(text[i]), index);
            put(CR, index);
            put(LF, index);
        }
    };
    switch (encoding) {
        case CTextFile::encodingLatin1:
            forEachChar([&](char32_t c, size_t index) {
                if (c > 0xFF) throwNotLatin1(index);
                out += char(c);
            });
            break;
        case CTextFile::encodingAuto:
        case CTextFile::encodingUTF8:
            out += "\xEF\xBB\xBF";
            forEachChar([&](char32_t c, size_t) { putUTF8(out, c); });
            break;
        case CTextFile::encodingUTF16BigEndian:
        case CTextFile::encodingUTF16LittleEndian: {
            bool bigEndian = encoding == CTextFile::encodingUTF16BigEndian;
            putUnit16(out, byteOrderMark, bigEndian);
            forEachChar([&](char32_t c, size_t) { putUTF16(out, c, bigEndian); });
            break;
        }
        default:
            throw vexa::CInvalidArgError(vexa::String("encoding"), vexa::String("CTextFile::save"));
    }
    return out;
}

void writeAll(vexa::IOutStream& stream, const std::string& bytes) {
    constexpr size_t block = size_t(1) << 20;
    for (size_t at = 0; at < bytes.size(); at += block)
        stream.write(bytes.data() + at, int32_t(std::min(block, bytes.size() - at)));
}

vexa::P<vexa::IURI> uriOfPath(const wxString& path) {
    vexa::P<vexa::IURI> uri;
    vexa::pathToUri(uri, vexa::fromWxString(path));
    return uri;
}

// The toolkit keeps the lines as 32-bit characters; the order asked for is
// that of their UTF-16 form, in which the characters from U+E000 to U+FFFF
// come after every supplementary character.
std::u16string utf16Key(const wxString& line) {
    std::u16string key;
    key.reserve(line.length());
    const wchar_t* text = line.wc_str();
    for (size_t i = 0, n = line.length(); i < n; ++i) {
        char32_t c = char32_t(text[i]);
        if (c < 0x10000 || c > 0x10FFFF) {
            key.push_back(char16_t(c));
        } else {
            c -= 0x10000;
            key.push_back(char16_t(0xD800 + (c >> 10)));
            key.push_back(char16_t(0xDC00 + (c & 0x3FF)));
        }
    }
    return key;
}

}  // namespace

bool CTextFile::load(const wxString& path, int32_t encoding) {
    replaced = 0;
    try {
        return load(vexa::openInStream(uriOfPath(path).get(), vexa::streamShareRead).get(), encoding);
    } catch (const std::exception&) {
        // The callers decide what an unreadable file means; none shows the
        // reason, so it is not kept.
        return false;
    }
}

bool CTextFile::load(const wxFileName& name, int32_t encoding) {
    return load(name.GetFullPath(), encoding);
}

// Without a mark, text that is not UTF-8 is taken for ISO-8859-1, which reads
// every byte; the last fall-back is kept for the encodings this cannot reach.
bool CTextFile::load(vexa::IInStream* stream, int32_t encoding) {
    try {
        replaced = 0;
        if (!stream) return false;
        std::string bytes = vexa::readAllBytes(stream);
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        if (decodeLines(data, bytes.size(), encoding, lines, replaced)) return true;
        if (encoding != encodingAuto) return false;
        return decodeLines(data, bytes.size(), encodingLatin1, lines, replaced) ||
               decodeLines(data, bytes.size(), encodingUTF16LittleEndian, lines, replaced);
    } catch (const std::exception&) {
        return false;
    }
}

void CTextFile::save(const wxString& path, int32_t encoding) {
    std::string bytes = encodeLines(lines, encoding);
    vexa::P<vexa::IURI> uri = uriOfPath(path);
    vexa::win32::saveFile(uri.get(), [&](vexa::IOutStream& out) { writeAll(out, bytes); });
}

void CTextFile::save(const wxFileName& name, int32_t encoding) {
    save(name.GetFullPath(), encoding);
}

void CTextFile::save(vexa::IOutStream& stream, int32_t encoding) {
    writeAll(stream, encodeLines(lines, encoding));
}

void CTextFile::addLine(const wxString& line) {
    lines.push_back(line);
}

int32_t CTextFile::getLineCount() {
    return int32_t(lines.size());
}

wxString CTextFile::getLine(int32_t index) {
    if (index < 0 || size_t(index) >= lines.size())
        throw vexa::CInvalidArgError(vexa::String("index"), vexa::String("CTextFile::getLine"), this);
    return lines[size_t(index)];
}

void CTextFile::sortLines() {
    std::vector<std::u16string> keys;
    keys.reserve(lines.size());
    for (const wxString& line : lines) keys.push_back(utf16Key(line));
    std::vector<size_t> order(lines.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<wxString> sorted;
    sorted.reserve(lines.size());
    for (size_t i : order) sorted.push_back(std::move(lines[i]));
    lines = std::move(sorted);
}

}  // namespace plv::components
