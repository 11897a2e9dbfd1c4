/*
 * Reads a language file whole into memory, chooses its encoding from a byte-order mark or from
 * where zero bytes fall, rejects UTF-16 whose units do not pair up, and hands a memory stream over
 * the remaining bytes to the text or INI reader. Every failure on the way is turned into
 * CLanguageFileLoadError through raiseLoadError, so callers see one exception type naming the
 * file. Path helpers go through std::filesystem with error codes, so a missing folder or file
 * gives false or an empty path rather than an exception. The wx conversions join and split
 * surrogate pairs by hand.
 */
#include "formats/marbolt/LanguageTextFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "formats/core/ProjectExceptions.h"
#include "formats/text/IniFile.h"
#include "formats/text/TextFile.h"
#include "framework/core/Errors.h"
#include "framework/services/MemoryStream.h"
#include "framework/services/StreamManager.h"
#include "framework/services/TextFile.h"
#include "framework/win32/Pathes.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::formats {

namespace {

namespace fs = std::filesystem;

fs::path fsPath(const std::u16string& path) {
    return fs::path(vexa::String::fromU16(path).toUTF8());
}

std::u16string u16Of(const fs::path& path) {
    return vexa::String::fromUTF8(path.string()).toU16();
}

// The error_code overload reports a missing or unreadable path as false instead of throwing.
bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

}  // namespace

// The reason is appended after one space, and only when it is not empty, so an empty reason leaves
// the base message unchanged.
CLanguageFileLoadError::CLanguageFileLoadError(vexa::IURI* uri, const vexa::String& reason)
    : CExceptionErrorLoadingFile(uri) {
    if (!reason->isEmpty()) setMessage(getMessage() + " " + reason);
}

CLanguageFileLoadError::CLanguageFileLoadError(const CLanguageFileLoadError& other) = default;

void raiseLoadError(vexa::IURI* uri, const vexa::String& reason) {
    throw CLanguageFileLoadError(uri, reason);
}

// A load error raised inside the try, including the one for a stream that failed to open, passes
// through unchanged; framework and standard exceptions are rewrapped with their message as the
// reason, so only the load error type leaves this function.
std::string readLanguageFile(vexa::IURI* uri) {
    try {
        vexa::P<vexa::IInStream> in = vexa::openInStream(uri, vexa::streamShareRead);
        if (!in) raiseLoadError(uri, vexa::String("The file cannot be opened."));
        return vexa::readAllBytes(in.get());
    } catch (const core::CExceptionErrorLoadingFile&) {
        throw;
    } catch (const vexa::CException& error) {
        raiseLoadError(uri, error.getMessage());
    } catch (const std::exception& error) {
        raiseLoadError(uri, vexa::String::fromUTF8(error.what()));
    }
}

LanguageFileEncoding encodingOfLanguageFile(const std::string& bytes) {
    using components::CTextFile;
    auto startsWith = [&](std::string_view mark) { return std::string_view(bytes).substr(0, mark.size()) == mark; };
    // UTF-32 (or UTF-16 that begins with U+0000): the automatic reading
    // tells them apart.
    if (startsWith(std::string_view("\xFF\xFE\0\0", 4)) || startsWith(std::string_view("\0\0\xFE\xFF", 4)))
        return {CTextFile::encodingAuto, 0};
    // These two-byte checks come after the four-byte UTF-32 ones because an FF FE mark is also how
    // a little-endian UTF-32 mark begins.
    if (startsWith("\xFF\xFE")) return {CTextFile::encodingUTF16LittleEndian, 2};
    if (startsWith("\xFE\xFF")) return {CTextFile::encodingUTF16BigEndian, 2};
    if (startsWith("\xEF\xBB\xBF")) return {CTextFile::encodingUTF8, 3};
    // Text in UTF-8 or a single-byte code never holds a zero byte, UTF-16 of
    // Latin letters, digits and line breaks has one in every pair: at the
    // odd places when little-endian.
    size_t zeroAtEven = 0, zeroAtOdd = 0;
    // Only the first 64 KiB are counted, which is enough to see the pattern of a text file without
    // scanning a large one.
    const size_t sample = std::min<size_t>(bytes.size(), 64 * 1024);
    for (size_t i = 0; i < sample; ++i)
        if (bytes[i] == '\0') ++(i % 2 ? zeroAtOdd : zeroAtEven);
    if (zeroAtEven + zeroAtOdd == 0) return {CTextFile::encodingAuto, 0};
    // Example: "A\0B\0" has zeros at positions 1 and 3, so zeroAtOdd is 2 and zeroAtEven is 0, and
    // the bytes are read as little-endian UTF-16 with nothing skipped.
    return {zeroAtEven > zeroAtOdd ? CTextFile::encodingUTF16BigEndian : CTextFile::encodingUTF16LittleEndian, 0};
}

namespace {

vexa::P<vexa::IInStream> streamOver(vexa::IURI* uri, const std::string& bytes, size_t skip) {
    // The memory block takes an int32_t length, so anything larger is refused before the cast.
    if (bytes.size() > size_t(INT32_MAX)) raiseLoadError(uri, vexa::String("The file is too large."));
    return vexa::createMemoryIOStream(
        vexa::createMemoryBlock(int32_t(bytes.size() - skip), bytes.data() + skip).get());
}

const char notText[] = "It is not a text in an encoding the program can read.";

// UTF-16 is damaged where a byte or a surrogate lacks its partner: such a
// file is refused whole rather than read with characters left out.
bool wellFormed(const std::string& bytes, const LanguageFileEncoding& encoding) {
    using components::CTextFile;
    if (encoding.code != CTextFile::encodingUTF16LittleEndian && encoding.code != CTextFile::encodingUTF16BigEndian)
        return true;
    const bool bigEndian = encoding.code == CTextFile::encodingUTF16BigEndian;
    // skip is non-zero only when a mark of that length matched, so the subtraction cannot go below
    // zero.
    const size_t size = bytes.size() - encoding.skip;
    if (size % 2) return false;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data()) + encoding.skip;
    bool expectLow = false;
    for (size_t i = 0; i < size; i += 2) {
        const unsigned unit = bigEndian ? unsigned(data[i]) << 8 | data[i + 1] : unsigned(data[i + 1]) << 8 | data[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        // A low surrogate is accepted only directly after a high one, and a high one must be
        // followed by a low one; any other order rejects the whole file.
        if (expectLow != low) return false;
        expectLow = high;
    }
    // A high surrogate in the last unit has no partner.
    return !expectLow;
}

}  // namespace

vexa::P<components::CTextFile> decodeLanguageFile(vexa::IURI* uri, const std::string& bytes) {
    const LanguageFileEncoding encoding = encodingOfLanguageFile(bytes);
    auto text = vexa::makeObject<components::CTextFile>();
    if (!wellFormed(bytes, encoding) || !text->load(streamOver(uri, bytes, encoding.skip).get(), encoding.code))
        raiseLoadError(uri, vexa::String(notText));
    return text;
}

// The bytes are checked wherever they appear, not only at the start, so a file made only of
// blanks, zeros and mark bytes counts as empty.
bool holdsText(const std::string& bytes) {
    for (unsigned char c : bytes)
        if (c != 0 && c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != 0xEF && c != 0xBB && c != 0xBF &&
            c != 0xFF && c != 0xFE)
            return true;
    return false;
}

vexa::P<components::CIniFile> parseLanguageFile(vexa::IURI* uri, const std::string& bytes) {
    const LanguageFileEncoding encoding = encodingOfLanguageFile(bytes);
    auto ini = vexa::makeObject<components::CIniFile>();
    if (!wellFormed(bytes, encoding) || !ini->load(streamOver(uri, bytes, encoding.skip).get(), encoding.code))
        raiseLoadError(uri, vexa::String(notText));
    return ini;
}

// The exact path is tried first, so the folder is scanned only when it does not exist as given.
std::u16string findFileIgnoringCase(const std::u16string& path) {
    const fs::path wanted = fsPath(path);
    if (isRegularFile(wanted)) return path;
    const wxString wantedName = vexa::toWxString(vexa::String::fromUTF8(wanted.filename().string()));
    std::vector<fs::path> matches;
    std::error_code error;
    // A folder that cannot be listed, or an error partway through the listing, ends the scan with
    // whatever matched so far.
    for (fs::directory_iterator it(wanted.parent_path(), error), end; !error && it != end; it.increment(error)) {
        const fs::path& candidate = it->path();
        if (vexa::toWxString(vexa::String::fromUTF8(candidate.filename().string())).CmpNoCase(wantedName) == 0 &&
            isRegularFile(candidate))
            matches.push_back(candidate);
    }
    if (matches.empty()) return std::u16string();
    // std::filesystem::path compares lexicographically, so the smallest path is taken and the
    // choice does not depend on listing order.
    return u16Of(*std::min_element(matches.begin(), matches.end()));
}

bool isSameFile(const std::u16string& a, const std::u16string& b) {
    std::error_code error;
    return fs::equivalent(fsPath(a), fsPath(b), error);
}

wxString wxOfU16(std::u16string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        // A high unit followed by a low one becomes one code point; for example D83D DE00 gives
        // 0x1F600. Any other unit is copied as it stands.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            unit = 0x10000 + ((unit - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            ++i;
        }
        wide.push_back(wchar_t(unit));
    }
    return wxString(wide);
}

std::u16string u16OfWx(const wxString& text) {
    std::u16string units;
    units.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        char32_t c = char32_t((*it).GetValue());
        // Example: U+1F600 minus 0x10000 is 0xF600, which gives the high unit D800 + 0x3D = D83D
        // and the low unit DC00 + 0x200 = DE00.
        if (c > 0xFFFF) {
            c -= 0x10000;
            units.push_back(char16_t(0xD800 + (c >> 10)));
            units.push_back(char16_t(0xDC00 + (c & 0x3FF)));
        } else {
            units.push_back(char16_t(c));
        }
    }
    return units;
}

vexa::P<vexa::IURI> uriOfLocalPath(const std::u16string& path) {
    vexa::P<vexa::IURI> uri;
    vexa::pathToUri(uri, vexa::String::fromU16(path));
    return uri;
}

}  // namespace plv::formats
