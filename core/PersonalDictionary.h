// The words a translator added for one language, kept in a ".pvdict" file:
// UTF-16LE with a byte-order mark, one word per line, CR LF after each line,
// sorted by UTF-16 code units and rewritten whole after every added word.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/SpellChecker.h"
#include "core/WordExtractor.h"
#include "formats/text/TextFile.h"

namespace plv::components {

class CPersonalDictionary : public vexa::CObject, public virtual core::ISpellChecker {
public:
    // The words beginning with one UTF-16 code unit, in the order they were
    // loaded or added.
    class CCharData : public vexa::CObject {
    public:
        std::vector<std::u16string> words;
    };

    // Loads the file at once; a missing or unreadable file gives an empty
    // dictionary, and the first stored word creates it.
    explicit CPersonalDictionary(const std::u16string& path);

    // Case-sensitive, whole word; false for a text without any word.
    bool isCorrect(const std::u16string& word) override;
    // Stored words of at most two more units than the word and within an
    // edit distance of half that length.
    std::vector<std::u16string> getSuggestions(const std::u16string& word) override;
    // False, with nothing changed, for a word already stored, an empty word,
    // a word with a line break (it would come back as several words), and
    // when the file cannot be written.
    bool addWord(const std::u16string& word) override;

private:
    bool contains(const std::u16string& word) const;

    vexa::P<CWordExtractor> wordExtractor;
    std::map<char16_t, vexa::P<CCharData>> index;
    vexa::P<CTextFile> wordFile;
    std::u16string path;
};

}  // namespace plv::components
