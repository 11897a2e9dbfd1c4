// The text filter of the search panel.
#pragma once

#include <string>

#include "core/GuidConstant.h"
#include "core/TranslationFilterBase.h"

namespace plv::filter {

class CTranslationFilterText : public CTranslationFilterBase {
public:
    static inline constinit core::CGuidConstant kind{"E00BA06B-0627-4c90-B0AA-1630488F55BD"};

    // Searches nothing until the options are set.
    CTranslationFilterText();

    // Accepts an entry when the search text occurs in one of the searched
    // fields, tried in the order default text, translation, identifier,
    // comment.
    bool matches(const vexa::P<core::ITranslation>& translation) override;

    void setSearchText(const wxString& text);
    void setSearchDefaultText(bool on) { searchDefaultText = on; }
    void setSearchTranslation(bool on) { searchTranslation = on; }
    void setSearchId(bool on) { searchId = on; }
    void setSearchComment(bool on) { searchComment = on; }
    void setMatchCase(bool on) { matchCase = on; }
    void setMatchWholeWord(bool on) { matchWholeWord = on; }

private:
    bool isSeparator(char16_t c) const;
    bool hits(const std::u16string& field) const;

    wxString searchText;
    // The characters that end a word for the whole-word test.
    std::u16string separators;
    bool searchDefaultText = false;
    bool searchTranslation = false;
    bool searchId = false;
    bool searchComment = false;
    bool matchCase = false;
    bool matchWholeWord = false;
    // The search text as the entries' texts are kept, and in upper case,
    // made once rather than for every entry.
    std::u16string search;
    std::u16string upperSearch;
};

}  // namespace plv::filter
