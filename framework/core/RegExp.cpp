// Wraps PCRE2 behind an interface that takes PCRE-style option bits and UTF-16 or UTF-8 text.
// compile turns the options into PCRE2 settings and compiles a UTF-8 pattern. match stores the
// subject in both encodings and restarts the search. Each hasNextMatch call runs one pcre2_match
// from searchOffset and turns its ovector into CMatch groups in UTF-16 terms. nextMatch hands
// those groups out one at a time as clones, and the following search clears them.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "framework/core/RegExp.h"

#include <pcre2.h>

namespace regex {

namespace {

// PCRE2 numbers its compile errors from 100 up; callers know them without that base.
constexpr int32_t compileErrorBase = 100;
// The numbers the 8-bit library gave for option bits it did not accept.
constexpr int32_t errorUnknownOption = 17;
constexpr int32_t errorInconsistentNewline = 56;

// A nonzero error stops compile before PCRE2 is called; zero in newline or bsr leaves the library
// default.
struct CompileSettings {
    uint32_t options = 0;
    uint32_t newline = 0;  // 0: the library's default
    uint32_t bsr = 0;      // 0: the library's default
    int32_t error = 0;
};

// The one place where the 8-bit PCRE option values become PCRE2 settings.
// UTF-8 and Unicode properties are always on; bit 7 and bits 30 and 31 are
// dropped; options that only matching knows fail as they always did.
CompileSettings translateOptions(uint32_t given) {
    // These bits are removed before the unknown-bit check, so passing them is never an error.
    constexpr uint32_t dropped = 0x00000080u | 0xC0000000u;
    constexpr uint32_t newlineBits = 0x00700000u;
    struct Flag {
        uint32_t pcre8;
        uint32_t pcre2;
    };
    static constexpr Flag flags[] = {
        {options::caseless, PCRE2_CASELESS},
        {options::multiline, PCRE2_MULTILINE},
        {options::dotAll, PCRE2_DOTALL},
        {options::extended, PCRE2_EXTENDED},
        {options::anchored, PCRE2_ANCHORED},
        {options::dollarEndOnly, PCRE2_DOLLAR_ENDONLY},
        {options::extra, 0},  // unknown escapes are always errors in PCRE2
        {options::ungreedy, PCRE2_UNGREEDY},
        {options::utf8, PCRE2_UTF},
        {options::noAutoCapture, PCRE2_NO_AUTO_CAPTURE},
        {options::noUTF8Check, 0},  // the pattern is always checked
        {options::autoCallout, PCRE2_AUTO_CALLOUT},
        {options::neverUTF, PCRE2_NEVER_UTF},
        {options::noAutoPossess, PCRE2_NO_AUTO_POSSESS},
        {options::firstLine, PCRE2_FIRSTLINE},
        {options::dupNames, PCRE2_DUPNAMES},
        {options::bsrAnyCRLF, 0},
        {options::bsrUnicode, 0},
        {options::javaScriptCompat, PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_MATCH_UNSET_BACKREF},
        {options::noStartOptimize, PCRE2_NO_START_OPTIMIZE},
        {options::ucp, PCRE2_UCP},
    };

    CompileSettings settings;
    // UTF-8 and Unicode properties are forced on whatever the caller passed.
    uint32_t bits = (given | options::utf8 | options::ucp) & ~dropped;
    // The newline field counts as known here because the switch below interprets it as a whole.
    uint32_t known = newlineBits;
    for (const Flag& flag : flags) {
        known |= flag.pcre8;
        // Entries whose PCRE2 value is 0 are accepted but set nothing; the two bsr entries are
        // handled after the switch.
        if (bits & flag.pcre8) settings.options |= flag.pcre2;
    }
    if (bits & ~known) settings.error = errorUnknownOption;

    // The newline field is one value, not independent flags, so any combination other than the
    // five listed is inconsistent.
    switch (bits & newlineBits) {
        case 0:
            break;
        case options::newlineCR:
            settings.newline = PCRE2_NEWLINE_CR;
            break;
        case options::newlineLF:
            settings.newline = PCRE2_NEWLINE_LF;
            break;
        case options::newlineCRLF:
            settings.newline = PCRE2_NEWLINE_CRLF;
            break;
        case options::newlineAny:
            settings.newline = PCRE2_NEWLINE_ANY;
            break;
        case options::newlineAnyCRLF:
            settings.newline = PCRE2_NEWLINE_ANYCRLF;
            break;
        default:
            settings.error = errorInconsistentNewline;
            break;
    }
    // Only one of the two bsr conventions may be requested.
    if ((bits & options::bsrAnyCRLF) && (bits & options::bsrUnicode)) settings.error = errorInconsistentNewline;
    if (bits & options::bsrAnyCRLF) settings.bsr = PCRE2_BSR_ANYCRLF;
    if (bits & options::bsrUnicode) settings.bsr = PCRE2_BSR_UNICODE;
    return settings;
}

// Example: U+20AC becomes 0xE2 0x82 0xAC.
void appendUTF8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Example: U+1F600 becomes the pair 0xD83D 0xDE00.
void appendUTF16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += char16_t(c);
    } else {
        out += char16_t(0xD800 + ((c - 0x10000) >> 10));
        out += char16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
}

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD, one unit as three bytes.
// When `unitOffsets` is given it receives, for every byte offset of the
// result (and its end), the UTF-16 offset of the character it belongs to.
std::string toUTF8(const std::u16string& text, std::vector<int32_t>* unitOffsets) {
    std::string out;
    out.reserve(text.size());
    if (unitOffsets) unitOffsets->clear();
    for (size_t i = 0; i < text.size();) {
        char32_t c = text[i];
        size_t units = 1;
        // A high surrogate is combined only when a low surrogate follows it; any other surrogate
        // unit falls to the branch below.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            units = 2;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        size_t before = out.size();
        appendUTF8(out, c);
        // Example: for "a" followed by a surrogate pair, the offsets are 0, then 1 four times,
        // then 3 for the end. Every UTF-8 byte thus maps back to the start of its UTF-16
        // character.
        if (unitOffsets) unitOffsets->insert(unitOffsets->end(), out.size() - before, int32_t(i));
        i += units;
    }
    if (unitOffsets) unitOffsets->push_back(int32_t(text.size()));
    return out;
}

// Strict UTF-8 (no overlong forms, surrogates or values above U+10FFFF), as
// PCRE2 checks it; false for anything else.
bool fromUTF8(const std::string& text, std::u16string& out) {
    out.clear();
    out.reserve(text.size());
    auto byte = [&](size_t at) { return uint8_t(text[at]); };
    for (size_t i = 0; i < text.size();) {
        uint8_t lead = byte(i);
        size_t length = lead < 0x80             ? 1
                        : (lead & 0xE0) == 0xC0 ? 2
                        : (lead & 0xF0) == 0xE0 ? 3
                        : (lead & 0xF8) == 0xF0 ? 4
                                                : 0;
        // An invalid lead byte or a sequence cut off by the end rejects the whole text.
        if (length == 0 || i + length > text.size()) return false;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (size_t k = 1; k < length; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80) return false;
            c = c << 6 | (byte(i + k) & 0x3F);
        }
        static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // The smallest table rejects overlong forms; for example, C0 80 decodes to 0, which is
        // below 0x80.
        if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        appendUTF16(out, c);
        i += length;
    }
    return true;
}

}  // namespace

namespace pcre {

std::string& CMatch::getUTF8Text(std::string& out) const {
    return out = toUTF8(text, nullptr);
}

CRegEx::~CRegEx() {
    clearGroups();
    // The PCRE2 free functions accept null, so an expression that never compiled is destroyed the
    // same way.
    pcre2_match_data_free(matchData);
    pcre2_code_free(code);
}

void CRegEx::clearGroups() {
    for (IMatch* group : groups) group->release();
    groups.clear();
    nextGroup = 0;
}

bool CRegEx::compile(const std::u16string& pattern, uint32_t givenOptions) {
    return compile(toUTF8(pattern, nullptr), givenOptions);
}

// A narrow pattern is UTF-8, like every narrow text of this layer.
bool CRegEx::compile(const std::string& pattern, uint32_t givenOptions) {
    // The old code is dropped first, so after a failed compile code is null and every search finds
    // nothing.
    pcre2_code_free(code);
    code = nullptr;
    CompileSettings settings = translateOptions(givenOptions);
    if (settings.error != 0) {
        errorCode = settings.error;
        return false;
    }
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    // The context is used only for compilation and is freed right after it.
    if (settings.newline) pcre2_set_newline(context, settings.newline);
    if (settings.bsr) pcre2_set_bsr(context, settings.bsr);
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), settings.options, &error,
                         &errorOffset, context);
    pcre2_compile_context_free(context);
    // PCRE2 compile errors are reported without their base of 100; for example, 101 becomes 1.
    errorCode = code ? 0 : (error >= compileErrorBase ? error - compileErrorBase : error);
    // The match data is created once, with room for maxGroups groups, and is kept across later
    // compiles.
    if (code && !matchData) matchData = pcre2_match_data_create(maxGroups, nullptr);
    return errorCode == 0;
}

bool CRegEx::restart() {
    // Drops groups not yet handed out, so nextMatch never returns groups from an earlier subject.
    clearGroups();
    searchOffset = 0;
    return hasNextMatch();
}

bool CRegEx::match(const std::u16string& text) {
    subject = text;
    // unitOffsets maps every UTF-8 byte offset PCRE2 reports back to a UTF-16 offset.
    subjectUTF8 = toUTF8(text, &unitOffsets);
    narrowSubject = false;
    subjectValid = true;
    return restart();
}

bool CRegEx::match(const std::string& text) {
    subjectUTF8 = text;
    unitOffsets.clear();
    narrowSubject = true;
    // Invalid UTF-8 marks the subject unusable, and hasNextMatch then refuses to search. Searching
    // is done with PCRE2_NO_UTF_CHECK, which needs valid text.
    subjectValid = fromUTF8(text, subject);
    return restart();
}

bool CRegEx::hasNextMatch() {
    // Groups of the current match still waiting for nextMatch keep it true without a new search.
    if (nextGroup < groups.size()) return true;
    clearGroups();
    // A searchOffset past the end marks a finished search; an offset equal to the end still allows
    // one empty match there.
    if (!code || !matchData || !subjectValid || searchOffset > subjectUTF8.size()) return false;

    int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(subjectUTF8.data()), subjectUTF8.size(), searchOffset,
                         PCRE2_NO_UTF_CHECK, matchData, nullptr);
    if (rc < 0) {
        // No match and any matching error both end the iteration for good, until the next restart.
        searchOffset = subjectUTF8.size() + 1;
        return false;
    }
    // 0: more groups were set than the match data holds; all it holds are set.
    int32_t count = rc == 0 ? maxGroups : rc;
    PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(matchData);
    for (int32_t i = 0; i < count; ++i) {
        PCRE2_SIZE start = ovector[2 * i];
        PCRE2_SIZE end = ovector[2 * i + 1];
        if (start == PCRE2_UNSET || end == PCRE2_UNSET) {
            // An unset group keeps its place in the numbering, with start -1 and length 0.
            groups.push_back(new CMatch(i, std::u16string(), -1, 0));
            continue;
        }
        // Clamped so that the length is never negative.
        if (end < start) end = start;
        if (narrowSubject) {
            std::u16string text;
            // A narrow subject reports byte offsets and lengths, with the group text decoded to
            // UTF-16.
            fromUTF8(subjectUTF8.substr(start, end - start), text);
            groups.push_back(new CMatch(i, std::move(text), int32_t(start), int32_t(end - start)));
        } else {
            // Example: in "a", a surrogate pair, "b", a match of "b" spans bytes 5 to 6, which map
            // to UTF-16 unit 3 with length 1.
            int32_t unitStart = unitOffsets[start];
            int32_t unitEnd = unitOffsets[end];
            groups.push_back(new CMatch(i, subject.substr(size_t(unitStart), size_t(unitEnd - unitStart)), unitStart,
                                        unitEnd - unitStart));
        }
    }
    // The next search starts where the whole match ended; after an empty match
    // one character further, so that it is not found again at the same place.
    // Empty captures inside a longer match do not move it.
    PCRE2_SIZE matchStart = ovector[0];
    PCRE2_SIZE matchEnd = ovector[1] < matchStart ? matchStart : ovector[1];
    searchOffset = matchEnd;
    if (matchEnd == matchStart) {
        // After the step, continuation bytes are skipped so the next search starts on a character
        // boundary, as PCRE2_NO_UTF_CHECK requires. Example: an empty match at byte 1 of that same
        // subject moves the offset to 5.
        ++searchOffset;
        while (searchOffset < subjectUTF8.size() && (uint8_t(subjectUTF8[searchOffset]) & 0xC0) == 0x80) ++searchOffset;
    }
    return !groups.empty();
}

IMatch* CRegEx::nextMatch() {
    if (nextGroup >= groups.size()) return nullptr;
    // Returns a clone; the stored group stays with the expression until the next search or restart
    // clears it.
    return groups[nextGroup++]->clone();
}

// Continues from the current position without restarting. It appends every remaining group of
// every remaining match, group 0 of each match coming before its captures.
void CRegEx::getMatches(std::vector<IMatch*>& out) {
    while (hasNextMatch()) out.push_back(nextMatch());
}

bool CRegEx::matchAllWith(std::vector<IMatch*>& out, bool found) {
    // When the first search found nothing, out is left empty.
    if (!found) return false;
    getMatches(out);
    return true;
}

bool CRegEx::matchAll(const std::u16string& text, std::vector<IMatch*>& out) {
    // The entries of out are released before it is cleared, since the vector holds references
    // returned by nextMatch.
    for (IMatch* old : out) old->release();
    out.clear();
    return matchAllWith(out, match(text));
}

bool CRegEx::matchAll(const std::string& text, std::vector<IMatch*>& out) {
    for (IMatch* old : out) old->release();
    out.clear();
    return matchAllWith(out, match(text));
}

IRegEx* createRegEx(const std::u16string& pattern, uint32_t givenOptions) {
    auto* expression = new CRegEx();
    // The expression is returned whether or not compilation succeeded; a failed one has no code,
    // so every search on it finds nothing.
    expression->compile(pattern, givenOptions);
    return expression;
}

}  // namespace pcre
}  // namespace regex
