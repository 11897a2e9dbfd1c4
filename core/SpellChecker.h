// One dictionary that answers whether a word is spelled correctly.
#pragma once

#include <string>
#include <vector>

#include "framework/core/Object.h"

namespace plv::core {

class ISpellChecker : public virtual vexa::IBase {
public:
    virtual bool isCorrect(const std::u16string& word) = 0;
    // Proposed corrections, possibly none.
    virtual std::vector<std::u16string> getSuggestions(const std::u16string& word) = 0;
    // True only when the word was stored, in memory and on disk.
    virtual bool addWord(const std::u16string& word) = 0;
};

}  // namespace plv::core
