#include "core/wxHunspell.h"

#include <hunspell.h>

#include <wx/strconv.h>
#include <wx/string.h>

#include <algorithm>

#include "framework/core/CharEncoding.h"
#include "wxutil/src/wxutil/WxString.h"

namespace plv::components {

namespace {

std::string asciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

std::u16string withSlashes(std::u16string path) {
    std::replace(path.begin(), path.end(), u'\\', u'/');
    return path;
}

}  // namespace

CwxHunspell::CwxHunspell(const std::u16string& affix, const std::u16string& dictionary)
    : affixPath(withSlashes(affix)), dictionaryPath(withSlashes(dictionary)) {
    // File names on this system are bytes, which the program always writes as
    // UTF-8; the process locale must not decide whether a folder with an
    // umlaut can be opened.
    handle = Hunspell_create(vexa::wideToUTF8StdString(affixPath).c_str(),
                             vexa::wideToUTF8StdString(dictionaryPath).c_str());
    const char* declared = handle ? Hunspell_get_dic_encoding(handle) : nullptr;
    encoding = declared ? declared : "";
    if (asciiLower(encoding) == "microsoft-cp1251") encoding = "cp1251";
    utf8 = encoding == "UTF-8";
    if (!utf8) converter = std::make_unique<wxCSConv>(wxString::FromUTF8(encoding));
}

CwxHunspell::~CwxHunspell() {
    if (handle) Hunspell_destroy(handle);
}

std::optional<std::string> CwxHunspell::toDictionaryEncoding(const std::u16string& word) const {
    if (utf8) return vexa::wideToUTF8StdString(word);
    const wxString text = vexa::toWxString(vexa::String::fromU16(word));
    const wxWCharBuffer wide = text.wc_str();
    const size_t length = converter->FromWChar(nullptr, 0, wide.data(), wide.length());
    if (length == wxCONV_FAILED) return std::nullopt;
    std::string bytes(length, '\0');
    if (converter->FromWChar(bytes.data(), bytes.size(), wide.data(), wide.length()) == wxCONV_FAILED)
        return std::nullopt;
    return bytes;
}

std::u16string CwxHunspell::fromDictionaryEncoding(const char* text) const {
    if (utf8) return vexa::utf8ToWideStdString(text);
    // An entry that does not decode becomes an empty text.
    const wxString decoded(text, *converter);
    return vexa::fromWxString(decoded).toU16();
}

bool CwxHunspell::isCorrect(const std::u16string& word) {
    if (!handle) return false;
    // A word the dictionary cannot even write down is not in it; asking the
    // library with a damaged or empty text would risk a wrong "correct".
    std::optional<std::string> bytes = toDictionaryEncoding(word);
    if (!bytes || bytes->empty()) return false;
    return Hunspell_spell(handle, bytes->c_str()) != 0;
}

std::vector<std::u16string> CwxHunspell::getSuggestions(const std::u16string& word) {
    std::vector<std::u16string> result;
    if (!handle) return result;
    std::optional<std::string> bytes = toDictionaryEncoding(word);
    if (!bytes || bytes->empty()) return result;
    char** list = nullptr;
    const int count = Hunspell_suggest(handle, &list, bytes->c_str());
    for (int i = 0; i < count; ++i) result.push_back(fromDictionaryEncoding(list[i]));
    Hunspell_free_list(handle, &list, count);
    return result;
}

}  // namespace plv::components
