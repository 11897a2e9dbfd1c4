// Word-by-word difference of an earlier and a current text, from which the
// editor shows a changed default text with the changed words marked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/text/StringTokenizerEnum.h"
#include "framework/core/Create.h"
#include "framework/core/String.h"

namespace plv {

// Words are cut at U+0020 only: tabs and line breaks belong to the words, and
// an empty word between two blanks keeps a run of blanks in the result. The
// parts follow the current text; removed words stand where they were dropped,
// before the inserted words of the same gap.
class CStringDiff : public vexa::CObject {
public:
    enum EKind : int32_t {
        kindUnchanged = 0,
        kindInserted = 1,
        kindRemoved = 2,
        // Inserted words right after removed ones, which they replace.
        kindChanged = 3,
    };

    // Consecutive words of one kind, joined by single blanks.
    class CDiffResult : public vexa::CObject {
    public:
        CDiffResult(std::u16string_view text, int32_t kind) : text(text), kind(kind) {}
        vexa::String getText() const { return vexa::String::fromU16(text); }
        int32_t getKind() const { return kind; }
        // In UTF-16 units.
        int32_t getLength() const { return int32_t(text.size()); }

    private:
        friend class CStringDiff;
        std::u16string text;
        int32_t kind;
    };

    CStringDiff(const vexa::String& previous, const vexa::String& current);

    // Fills the results; once per object.
    void compute();
    int32_t getResultCount() const { return int32_t(results.size()); }
    // 0 <= index < getResultCount().
    vexa::P<CDiffResult> getResultAt(int32_t index) const { return results[size_t(index)]; }

private:
    void match();
    int32_t advance();
    void add(std::u16string_view token, int32_t kind);

    std::vector<vexa::P<CDiffResult>> results;
    vexa::P<CStringTokenizerEnum> oldTokens;
    vexa::P<CStringTokenizerEnum> newTokens;
    int32_t matchIndex = -1;
    // Per word of the earlier text: the index of the current word it matched, or -1.
    std::vector<int32_t> matchTable;
};

}  // namespace plv
