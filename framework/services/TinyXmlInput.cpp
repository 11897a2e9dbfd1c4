#include "framework/services/TinyXmlInput.h"

#include <algorithm>
#include <cstring>

#include "framework/core/CharEncoding.h"
#include "framework/core/String.h"
#include "framework/services/TextFile.h"

namespace vexa::tinyxml {

namespace {
bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
}  // namespace

std::mutex& settingsMutex() {
    static std::mutex mutex;
    return mutex;
}

// Text that claims to be UTF-8 but is not: each byte that starts no valid
// sequence is read as the code page's character. Files of older tools are
// often code-page text without a declaration, and every byte of them comes
// through this way; TinyXML itself must never see a broken sequence, as it
// steps over the bytes a lead byte announces without looking.
std::string withCodePageFallback(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    auto data = reinterpret_cast<const uint8_t*>(text.data());
    for (size_t i = 0; i < text.size();) {
        size_t length = size_t(std::max(utf8SequenceLength(data[i]), 1));
        if (i + length <= text.size() && isValidUTF8(data + i, length)) {
            out.append(text, i, length);
            i += length;
        } else {
            out += String::fromCPText(text.data() + i, 1).toUTF8();
            ++i;
        }
    }
    return out;
}

// TinyXML reads a document type declaration only up to its first ">", so an
// internal subset (entity and element declarations in brackets, common in
// real files) ends its parse early and silently. The declaration is not kept
// anyway; it is blanked out before the parse, its line breaks kept so that
// positions stay right.
void blankDocumentType(std::string& text) {
    size_t n = text.size();
    size_t i = 0;
    auto at = [&](size_t from, const char* prefix) { return text.compare(from, std::strlen(prefix), prefix) == 0; };
    // Moves i past the terminator; false when there is none.
    auto skipPast = [&](const char* terminator) {
        size_t end = text.find(terminator, i);
        if (end == std::string::npos) return false;
        i = end + std::strlen(terminator);
        return true;
    };
    for (;;) {
        while (i < n && isXmlSpace(text[i])) ++i;
        if (at(i, "<!--")) {
            i += 4;
            if (!skipPast("-->")) return;
        } else if (at(i, "<?")) {
            i += 2;
            if (!skipPast("?>")) return;
        } else {
            break;
        }
    }
    if (!at(i, "<!DOCTYPE")) return;
    size_t start = i;
    i += 9;
    bool inSubset = false;
    while (i < n) {
        char c = text[i];
        if (inSubset && at(i, "<!--")) {
            i += 4;
            if (!skipPast("-->")) return;
        } else if (inSubset && at(i, "<?")) {
            i += 2;
            if (!skipPast("?>")) return;
        } else if (c == '"' || c == '\'') {
            ++i;
            if (!skipPast(c == '"' ? "\"" : "'")) return;
        } else if (inSubset) {
            if (c == ']') inSubset = false;
            ++i;
        } else if (c == '[') {
            inSubset = true;
            ++i;
        } else if (c == '>') {
            for (size_t k = start; k <= i; ++k)
                if (text[k] != '\n' && text[k] != '\r') text[k] = ' ';
            return;
        } else {
            ++i;
        }
    }
}

// The line of the first element that opens deeper than the limit, 0 when
// there is none. The scan follows TinyXML's reading of markup: comments, CDATA
// sections, declarations and other "<!" or "<?" markup hold no elements, and a
// quoted attribute value runs to its closing quote. Where a malformed text
// could be read two ways it counts the deeper one.
int32_t lineOfExcessNesting(const char* text, size_t size, int32_t limit) {
    int32_t depth = 0;
    int32_t line = 1;
    size_t i = 0;
    auto startsWith = [&](const char* prefix) {
        size_t n = std::char_traits<char>::length(prefix);
        return size - i >= n && std::char_traits<char>::compare(text + i, prefix, n) == 0;
    };
    // Moves past the terminator, counting the lines on the way.
    auto skipPast = [&](const char* terminator) {
        size_t n = std::char_traits<char>::length(terminator);
        while (i < size && !(size - i >= n && std::char_traits<char>::compare(text + i, terminator, n) == 0)) {
            if (text[i] == '\n') ++line;
            ++i;
        }
        i = i < size ? i + n : size;
    };
    auto isNameStart = [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 127;
    };
    while (i < size) {
        char c = text[i];
        if (c != '<') {
            if (c == '\n') ++line;
            ++i;
            continue;
        }
        if (startsWith("<!--")) {
            i += 4;
            skipPast("-->");
        } else if (startsWith("<![CDATA[")) {
            i += 9;
            skipPast("]]>");
        } else if (startsWith("</")) {
            --depth;
            skipPast(">");
        } else if (i + 1 < size && isNameStart(static_cast<unsigned char>(text[i + 1]))) {
            int32_t tagLine = line;
            ++i;
            bool empty = false;
            while (i < size && text[i] != '>') {
                if (text[i] == '/' && i + 1 < size && text[i + 1] == '>') {
                    empty = true;
                    ++i;
                    break;
                }
                if (text[i] == '\n') ++line;
                if (text[i] == '=') {
                    ++i;
                    while (i < size && isXmlSpace(text[i])) {
                        if (text[i] == '\n') ++line;
                        ++i;
                    }
                    if (i < size && (text[i] == '"' || text[i] == '\'')) {
                        char quote = text[i];
                        ++i;
                        skipPast(quote == '"' ? "\"" : "'");
                    }
                    continue;
                }
                ++i;
            }
            if (i < size) ++i;
            if (!empty && ++depth > limit) return tagLine;
        } else {
            ++i;
            skipPast(">");
        }
    }
    return 0;
}

}  // namespace vexa::tinyxml
