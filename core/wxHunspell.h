// A hunspell dictionary (a .dic word list with its .aff affix file) as a
// spell checker. It is read-only: addWord stores nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SpellChecker.h"

class wxMBConv;
struct Hunhandle;

namespace plv::components {

class CwxHunspell : public vexa::CObject, public virtual core::ISpellChecker {
public:
    // Full paths; the dictionary is opened at once.
    CwxHunspell(const std::u16string& affixPath, const std::u16string& dictionaryPath);
    ~CwxHunspell() override;
    CwxHunspell(const CwxHunspell&) = delete;
    CwxHunspell& operator=(const CwxHunspell&) = delete;

    bool isCorrect(const std::u16string& word) override;
    std::vector<std::u16string> getSuggestions(const std::u16string& word) override;
    bool addWord(const std::u16string& word) override { return false; }

    // The encoding the affix file declares, as the converter uses it.
    const std::string& getDictionaryEncoding() const { return encoding; }

private:
    // Empty when the dictionary's encoding cannot hold the word.
    std::optional<std::string> toDictionaryEncoding(const std::u16string& word) const;
    std::u16string fromDictionaryEncoding(const char* text) const;

    Hunhandle* handle = nullptr;
    std::u16string affixPath;
    std::u16string dictionaryPath;
    std::string encoding;
    bool utf8 = false;
    std::unique_ptr<wxMBConv> converter;
};

}  // namespace plv::components
