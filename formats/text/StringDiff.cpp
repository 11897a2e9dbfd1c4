#include "formats/text/StringDiff.h"

namespace plv {

CStringDiff::CStringDiff(const vexa::String& previous, const vexa::String& current)
    : oldTokens(vexa::makeObject<CStringTokenizerEnum>(previous, u' ')),
      newTokens(vexa::makeObject<CStringTokenizerEnum>(current, u' ')) {}

// Greedy, in one pass: each earlier word takes the first equal current word
// after the previous match, so a word can never match backwards and the
// unchanged words keep their order in both texts.
void CStringDiff::match() {
    int32_t start = 0;
    while (oldTokens->hasMoreElements()) {
        const std::u16string_view word = oldTokens->nextTokenView();
        const vexa::P<CStringTokenizerEnum::CMarker> marker = newTokens->createMarker();
        int32_t j = start;
        bool found = false;
        while (!found) {
            if (!newTokens->hasMoreElements()) {
                matchTable.push_back(-1);
                newTokens->setMarker(marker.get());
                break;
            }
            if (newTokens->nextTokenView() == word) {
                matchTable.push_back(j);
                found = true;
                start = j + 1;
            }
            ++j;
        }
    }
}

int32_t CStringDiff::advance() {
    ++matchIndex;
    const auto size = int32_t(matchTable.size());
    while (matchIndex < size && oldTokens->hasMoreElements() && matchTable[size_t(matchIndex)] == -1) {
        add(oldTokens->nextTokenView(), kindRemoved);
        ++matchIndex;
    }
    return matchIndex < size ? matchTable[size_t(matchIndex)] : -1;
}

void CStringDiff::compute() {
    match();
    oldTokens->reset();
    int32_t next = advance();
    newTokens->reset();
    for (int32_t i = 0; newTokens->hasMoreElements(); ++i) {
        if (i == next) {
            add(newTokens->nextTokenView(), kindUnchanged);
            if (oldTokens->hasMoreElements()) oldTokens->nextTokenView();
            next = advance();
        } else {
            add(newTokens->nextTokenView(), kindInserted);
        }
    }
    // Whatever the earlier text has after its last matched word was removed.
    advance();
}

void CStringDiff::add(std::u16string_view token, int32_t kind) {
    if (!results.empty()) {
        CDiffResult& last = *results.back();
        if (last.kind == kind || (last.kind == kindChanged && kind == kindInserted)) {
            last.text += u' ';
            last.text += token;
            return;
        }
        if (last.kind == kindRemoved && kind == kindInserted) kind = kindChanged;
    }
    results.push_back(vexa::makeObject<CDiffResult>(token, kind));
}

}  // namespace plv
