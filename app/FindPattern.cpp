/*
 * Compiles the find text of the toolkit's find dialog into one regular expression and uses it to
 * test translations and to rewrite them. The constructor wraps the text for whole-word search,
 * picks case-insensitive compilation from the flags, and records whether compiling succeeded.
 * `matches` and `replace` both check that flag before touching the expression. `replace` gets
 * every match as one flat list of group results, splits it into matches, copies the text between
 * matches, and expands the `$` escapes of the replacement once for each match.
 */
#include "app/FindPattern.h"

#include <wx/fdrepdlg.h>

#include <vector>

#include "framework/core/RegExp.h"

namespace plv {

// The unique_ptr frees the expression through its own release method, never through delete.
void CFindPattern::Release::operator()(regex::IRegEx* expression) const {
    expression->release();
}

CFindPattern::CFindPattern(const std::u16string& text, int flags) : text(text), flags(flags) {
    // For "cat" the source becomes "\bcat\b". The text is put in as a pattern and not escaped, so
    // any regex syntax in the find text keeps its meaning.
    const std::u16string source = (flags & wxFR_WHOLEWORD) ? u"\\b" + text + u"\\b" : text;
    uint32_t options = regex::options::utf8 | regex::options::ucp | regex::options::javaScriptCompat;
    if (!(flags & wxFR_MATCHCASE)) options |= regex::options::caseless;
    expression.reset(regex::pcre::createRegEx(source, options));
    // Only an error code of 0 counts as valid.
    valid = expression->getError() == 0;
}

CFindPattern::~CFindPattern() = default;

bool CFindPattern::matches(const std::u16string& subject) {
    return valid && expression->match(subject);
}

namespace {

// The groups of one match: the whole match first, then its captures.
struct Match {
    const std::vector<regex::IMatch*>* groups;
    size_t first;
    size_t end;

    std::u16string_view group(const std::u16string& subject, size_t index) const {
        // An index past this match's groups gives empty text; "$5" on a match with two captures
        // inserts nothing.
        if (first + index >= end) return {};
        const regex::IMatch* found = (*groups)[first + index];
        // A negative start marks a group that took no part in the match; it expands to nothing.
        if (found->getStart() < 0) return {};
        return std::u16string_view(subject).substr(size_t(found->getStart()), size_t(found->getLength()));
    }
};

void expand(const std::u16string& replacement, const std::u16string& subject, const Match& match,
            std::u16string& out) {
    const regex::IMatch* whole = (*match.groups)[match.first];
    const size_t start = size_t(whole->getStart());
    const size_t end = start + size_t(whole->getLength());
    for (size_t i = 0; i < replacement.size(); ++i) {
        const char16_t c = replacement[i];
        // A `$` at the very end of the replacement has no escape letter after it and is copied as
        // it is.
        if (c != u'$' || i + 1 == replacement.size()) {
            out += c;
            continue;
        }
        const char16_t next = replacement[i + 1];
        if (next == u'$') {
            out += u'$';
        } else if (next == u'&') {
            out.append(subject, start, end - start);
        } else if (next == u'`') {
            out.append(subject, 0, start);
        } else if (next == u'\'') {
            out.append(subject, end);
        } else if (next >= u'1' && next <= u'9') {
            out.append(match.group(subject, size_t(next - u'0')));
        } else {
            // For an unknown escape such as "$x", only the `$` is copied, and the next pass copies
            // "x" as ordinary text.
            out += c;
            continue;
        }
        // Skips the escape letter that was just consumed.
        ++i;
    }
}

}  // namespace

std::u16string CFindPattern::replace(const std::u16string& subject, const std::u16string& replacement) {
    if (!valid) return subject;
    std::vector<regex::IMatch*> groups;
    if (!expression->matchAll(subject, groups)) return subject;
    std::u16string out;
    size_t copied = 0;
    for (size_t i = 0; i < groups.size();) {
        // A result with group index 0 starts the next match. For indexes [0,1,2,0,1] the matches
        // are [0,3) and [3,5).
        size_t next = i + 1;
        while (next < groups.size() && groups[next]->getIndex() != 0) ++next;
        const Match match{&groups, i, next};
        const size_t start = size_t(groups[i]->getStart());
        // Copies the text between the end of the previous match and the start of this one.
        out.append(subject, copied, start - copied);
        expand(replacement, subject, match, out);
        copied = start + size_t(groups[i]->getLength());
        i = next;
    }
    out.append(subject, copied);
    for (regex::IMatch* group : groups) group->release();
    return out;
}

}  // namespace plv
