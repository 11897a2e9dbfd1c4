// The find text of the find-and-replace dialog as a regular expression over
// translations, compiled once for every entry it is tried on.
#pragma once

#include <memory>
#include <string>

namespace regex {
class IRegEx;
}

namespace plv {

class CFindPattern {
public:
    // Flags as the toolkit's find dialog gives them: whole word puts "\b" on
    // both sides of the text; without match case the text is compiled
    // case-insensitively.
    CFindPattern(const std::u16string& text, int flags);
    ~CFindPattern();
    CFindPattern(const CFindPattern&) = delete;
    CFindPattern& operator=(const CFindPattern&) = delete;

    bool isFor(const std::u16string& otherText, int otherFlags) const {
        return text == otherText && flags == otherFlags;
    }
    // False when the text is no valid expression; nothing then matches.
    bool isValid() const { return valid; }
    bool matches(const std::u16string& subject);
    // Every match replaced by the replacement, in which "$&" stands for the
    // match, "$1" to "$9" for its groups, "$`" and "$'" for the text before
    // and after it, and "$$" for a dollar sign.
    std::u16string replace(const std::u16string& subject, const std::u16string& replacement);

private:
    struct Release {
        void operator()(regex::IRegEx* expression) const;
    };

    std::u16string text;
    int flags;
    bool valid = false;
    std::unique_ptr<regex::IRegEx, Release> expression;
};

}  // namespace plv
