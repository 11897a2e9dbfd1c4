#include "framework/services/TinyXmlInput.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "framework/core/CharEncoding.h"
#include "framework/core/String.h"
#include "framework/services/TextFile.h"

#include <tinyxml.h>

namespace vexa::tinyxml {

namespace {
bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
}  // namespace

namespace {
struct SwitchState {
    std::mutex mutex;
    std::condition_variable changed;
    int32_t holders = 0;
    bool condense = true;
    int32_t waiting[2] = {0, 0};
};

SwitchState& switchState() {
    static SwitchState state;
    return state;
}
}  // namespace

WhiteSpaceSetting::WhiteSpaceSetting(bool condense) {
    SwitchState& state = switchState();
    std::unique_lock lock(state.mutex);
    // New parses with the current setting do not join while others wait for
    // the other one, so that neither side waits for ever.
    auto canEnter = [&] {
        return state.holders == 0 || (state.condense == condense && state.waiting[!condense] == 0);
    };
    if (!canEnter()) {
        ++state.waiting[condense];
        state.changed.wait(lock, canEnter);
        --state.waiting[condense];
    }
    if (state.holders == 0) {
        state.condense = condense;
        TiXmlBase::SetCondenseWhiteSpace(condense);
    }
    ++state.holders;
}

WhiteSpaceSetting::~WhiteSpaceSetting() {
    SwitchState& state = switchState();
    std::lock_guard lock(state.mutex);
    if (--state.holders == 0) state.changed.notify_all();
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
// separately; it is blanked out before the parse, its line breaks kept so
// that positions stay right.
std::string blankDocumentType(std::string& text, int32_t* nodesBefore) {
    size_t n = text.size();
    size_t i = 0;
    int32_t before = 0;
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
            if (!skipPast("-->")) return {};
            ++before;
        } else if (at(i, "<?")) {
            // TinyXML takes every "<?xml..." as the declaration, which is not kept.
            std::string name = text.substr(i, 5);
            for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
            if (name != "<?xml") ++before;
            i += 2;
            if (!skipPast("?>")) return {};
        } else {
            break;
        }
    }
    if (!at(i, "<!DOCTYPE")) return {};
    size_t start = i;
    i += 9;
    bool inSubset = false;
    while (i < n) {
        char c = text[i];
        if (inSubset && at(i, "<!--")) {
            i += 4;
            if (!skipPast("-->")) return {};
        } else if (inSubset && at(i, "<?")) {
            i += 2;
            if (!skipPast("?>")) return {};
        } else if (c == '"' || c == '\'') {
            ++i;
            if (!skipPast(c == '"' ? "\"" : "'")) return {};
        } else if (inSubset) {
            if (c == ']') inSubset = false;
            ++i;
        } else if (c == '[') {
            inSubset = true;
            ++i;
        } else if (c == '>') {
            std::string declaration = text.substr(start, i + 1 - start);
            for (size_t k = start; k <= i; ++k)
                if (text[k] != '\n' && text[k] != '\r') text[k] = ' ';
            if (nodesBefore) *nodesBefore = before;
            return declaration;
        } else {
            ++i;
        }
    }
    return {};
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

namespace vexa::tinyxml {

namespace {

// The references TinyXML decodes; any other "&" it drops.
bool startsReference(const std::string& text, size_t at) {
    for (const char* name : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"})
        if (text.compare(at, std::strlen(name), name) == 0) return true;
    size_t i = at + 1;
    size_t n = text.size();
    if (i >= n || text[i] != '#') return false;
    ++i;
    bool hex = i < n && text[i] == 'x';
    if (hex) ++i;
    size_t digits = i;
    auto isDigit = [hex](char c) {
        return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    };
    while (i < n && isDigit(text[i])) ++i;
    return i > digits && i < n && text[i] == ';';
}

}  // namespace

TextCheck prepareForParse(std::string& text) {
    const char* p = text.data();
    const size_t size = text.size();
    // An edit with element -1 escapes the "&" at `at`; otherwise it wraps the
    // blank run [at, end) if its element turns out to hold other text.
    struct Edit {
        size_t at;
        size_t end;
        int32_t element;
    };
    std::vector<Edit> edits;
    std::vector<char> mixed;
    std::vector<int32_t> open;
    int32_t line = 1;
    size_t i = 0;
    // The markup just read ended an element (an end tag or an empty element).
    bool afterElement = false;
    auto startsWith = [&](const char* prefix) {
        size_t n = std::char_traits<char>::length(prefix);
        return size - i >= n && std::memcmp(p + i, prefix, n) == 0;
    };
    auto skipPast = [&](const char* terminator) {
        size_t n = std::char_traits<char>::length(terminator);
        while (i < size && !(size - i >= n && std::memcmp(p + i, terminator, n) == 0)) {
            if (p[i] == '\n') ++line;
            ++i;
        }
        i = i < size ? i + n : size;
    };
    auto isNameStart = [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 127;
    };
    while (i < size) {
        if (p[i] != '<') {
            size_t start = i;
            bool blank = true;
            for (; i < size && p[i] != '<'; ++i) {
                char c = p[i];
                if (c == '\n') {
                    ++line;
                } else if (c == '&') {
                    blank = false;
                    if (!startsReference(text, i)) edits.push_back({i, i, -1});
                } else if (!isXmlSpace(c)) {
                    blank = false;
                }
            }
            if (!open.empty()) {
                if (blank) {
                    edits.push_back({start, i, open.back()});
                    // A blank on one line between two elements separates
                    // inline elements ("<b>a</b> <i>b</i>"); layout between
                    // elements always breaks the line.
                    bool oneLine = std::memchr(p + start, '\n', i - start) == nullptr &&
                                   std::memchr(p + start, '\r', i - start) == nullptr;
                    if (oneLine && afterElement && i + 1 < size && isNameStart(static_cast<unsigned char>(p[i + 1])))
                        mixed[size_t(open.back())] = 1;
                } else {
                    mixed[size_t(open.back())] = 1;
                }
            }
            continue;
        }
        afterElement = false;
        if (startsWith("<!--")) {
            i += 4;
            skipPast("-->");
        } else if (startsWith("<![CDATA[")) {
            i += 9;
            skipPast("]]>");
        } else if (startsWith("</")) {
            if (!open.empty()) open.pop_back();
            skipPast(">");
            afterElement = true;
        } else if (i + 1 < size && isNameStart(static_cast<unsigned char>(p[i + 1]))) {
            int32_t tagLine = line;
            ++i;
            bool empty = false;
            int32_t attributes = 0;
            while (i < size && p[i] != '>') {
                if (p[i] == '/' && i + 1 < size && p[i + 1] == '>') {
                    empty = true;
                    ++i;
                    break;
                }
                if (p[i] == '\n') ++line;
                if (p[i] != '=') {
                    ++i;
                    continue;
                }
                if (++attributes > maxAttributes) return {TextCheck::tooManyAttributes, tagLine};
                ++i;
                while (i < size && isXmlSpace(p[i])) {
                    if (p[i] == '\n') ++line;
                    ++i;
                }
                if (i < size && (p[i] == '"' || p[i] == '\'')) {
                    char quote = p[i++];
                    for (; i < size && p[i] != quote; ++i) {
                        if (p[i] == '\n')
                            ++line;
                        else if (p[i] == '&' && !startsReference(text, i))
                            edits.push_back({i, i, -1});
                    }
                    if (i < size) ++i;
                }
            }
            if (i < size) ++i;
            afterElement = empty;
            if (!empty) {
                open.push_back(int32_t(mixed.size()));
                mixed.push_back(0);
                if (int32_t(open.size()) > maxNestingDepth) return {TextCheck::nestedTooDeeply, tagLine};
            }
        } else {
            ++i;
            skipPast(">");
        }
    }

    static const char keptSpaceOpen[] = {'<', '!', '[', 'C', 'D', 'A', 'T', 'A', '[', keptSpaceMark, '\0'};
    size_t extra = 0;
    for (const Edit& edit : edits) {
        if (edit.element < 0)
            extra += 4;
        else if (mixed[size_t(edit.element)])
            extra += std::strlen(keptSpaceOpen) + 3;
    }
    if (extra == 0) return {};
    std::string out;
    out.reserve(size + extra);
    size_t from = 0;
    for (const Edit& edit : edits) {
        if (edit.element < 0) {
            out.append(text, from, edit.at + 1 - from);
            out.append("amp;");
            from = edit.at + 1;
        } else if (mixed[size_t(edit.element)]) {
            out.append(text, from, edit.at - from);
            out.append(keptSpaceOpen);
            out.append(text, edit.at, edit.end - edit.at);
            out.append("]]>");
            from = edit.end;
        }
    }
    out.append(text, from, std::string::npos);
    text.swap(out);
    return {};
}

}  // namespace vexa::tinyxml
