/*
 * Keeps a user's word list in a UTF-16 little-endian text file, one word per line, and answers
 * spelling queries against it. In memory the words are bucketed by their first UTF-16 unit, so
 * contains searches only one bucket, while getSuggestions scans every bucket by edit distance.
 * addWord builds the whole list sorted and saves it before it changes anything in memory. The
 * loaded file object stays the source of the lines for the next save.
 */
#include "core/PersonalDictionary.h"

#include <algorithm>
#include <exception>

#include "core/EditDistance.h"
#include "framework/core/Create.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::components {

namespace {

wxString toWx(const std::u16string& text) {
    return vexa::toWxString(vexa::String::fromU16(text));
}

}  // namespace

CPersonalDictionary::CPersonalDictionary(const std::u16string& path)
    : wordExtractor(vexa::makeObject<CWordExtractor>(false)), wordFile(vexa::makeObject<CTextFile>()), path(path) {
    // If the file cannot be loaded, the dictionary starts empty, and the path is still kept for
    // addWord.
    if (!wordFile->load(toWx(path), CTextFile::encodingUTF16LittleEndian)) return;
    const int32_t count = wordFile->getLineCount();
    for (int32_t i = 0; i < count; ++i) {
        std::u16string word = vexa::fromWxString(wordFile->getLine(i)).toU16();
        // An empty line is filed under the null unit, the same key contains uses for an empty
        // word.
        const char16_t first = word.empty() ? u'\0' : word[0];
        vexa::P<CCharData>& data = index[first];
        if (!data) data = vexa::makeObject<CCharData>();
        data->words.push_back(std::move(word));
    }
}

bool CPersonalDictionary::contains(const std::u16string& word) const {
    const auto found = index.find(word.empty() ? u'\0' : word[0]);
    if (found == index.end()) return false;
    const std::vector<std::u16string>& words = found->second->words;
    return std::find(words.begin(), words.end(), word) != words.end();
}

bool CPersonalDictionary::isCorrect(const std::u16string& word) {
    wordExtractor->setText(word);
    // A text in which the extractor finds no word is never correct, even if the list holds it.
    if (!wordExtractor->nextWord()) return false;
    return contains(word);
}

std::vector<std::u16string> CPersonalDictionary::getSuggestions(const std::u16string& word) {
    std::vector<std::u16string> result;
    // The limits grow with the word. For "cat" (3 units) lengthLimit is 5 and distanceLimit is 2,
    // so "cart" (distance 1) is offered but no word longer than 5 units is.
    const size_t lengthLimit = word.size() + 2;
    const int distanceLimit = int(lengthLimit / 2);
    for (const auto& [first, data] : index) {
        for (const std::u16string& stored : data->words) {
            if (stored.size() <= lengthLimit && core::editDistance(word, stored) <= distanceLimit)
                result.push_back(stored);
        }
    }
    return result;
}

bool CPersonalDictionary::addWord(const std::u16string& word) {
    // A line break would split the word across lines of the file, and an empty word has no first
    // unit to index by.
    if (word.empty() || word.find_first_of(u"\r\n") != std::u16string::npos) return false;
    if (contains(word)) return false;

    // The new file is built aside and only taken over once it is on disk, so
    // that memory and file never disagree about what is stored.
    vexa::P<CTextFile> updated = vexa::makeObject<CTextFile>();
    const int32_t count = wordFile->getLineCount();
    for (int32_t i = 0; i < count; ++i) updated->addLine(wordFile->getLine(i));
    updated->addLine(toWx(word));
    // The file is kept sorted, but the bucket below only gets the word appended, so its order can
    // differ from the file's.
    updated->sortLines();
    try {
        updated->save(toWx(path), CTextFile::encodingUTF16LittleEndian);
    } catch (const std::exception&) {
        // A failed save returns false and leaves both the file object and the index untouched.
        return false;
    }
    wordFile = updated;
    vexa::P<CCharData>& data = index[word[0]];
    if (!data) data = vexa::makeObject<CCharData>();
    data->words.push_back(word);
    return true;
}

}  // namespace plv::components
