// Splits a text into the words that spell checking looks at, with the
// placeholders of the entry masked so that their letters are never checked.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/text/IPlaceholder.h"
#include "framework/core/Object.h"
#include "framework/core/RegExp.h"

namespace plv::core {
class ITranslation;
}

namespace plv::components {

class CWordExtractor : public vexa::CObject {
public:
    // With `useUTF8Positions` starts and lengths count bytes of the text's
    // UTF-8 form (as the text editor counts), otherwise UTF-16 units.
    explicit CWordExtractor(bool useUTF8Positions);
    ~CWordExtractor() override;
    CWordExtractor(const CWordExtractor&) = delete;
    CWordExtractor& operator=(const CWordExtractor&) = delete;

    // Keeps the entry's placeholders for masking in later setText calls.
    void setTranslation(core::ITranslation* translation);
    // Restarts the search at the beginning of the text.
    void setText(const std::u16string& text);
    // False when no word is left; the current word then stays as it was.
    bool nextWord();

    const std::u16string& getWord() const { return word; }
    int32_t getWordStart() const { return wordStart; }
    int32_t getWordLength() const { return wordLength; }
    // The first word found so far whose range holds the position (its end
    // included); empty when none does.
    std::u16string getWordAt(int32_t position);

    // The texts of the kept placeholders, in the entry's order.
    const std::vector<std::u16string>& getPlaceholderTexts() const { return placeholderTexts; }

private:
    struct MatchDeleter {
        void operator()(regex::IMatch* match) const { match->release(); }
    };
    using Match = std::unique_ptr<regex::IMatch, MatchDeleter>;

    // The last text, placeholders masked, in the form that is matched.
    std::u16string text;
    std::string textUTF8;
    std::u16string word;
    int32_t wordStart = 0;
    int32_t wordLength = 0;
    bool useUTF8Positions;
    std::unique_ptr<regex::pcre::CRegEx> expression;
    std::vector<std::u16string> placeholderTexts;
    std::vector<Match> matches;
};

}  // namespace plv::components
