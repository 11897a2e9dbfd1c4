// Gives a translation to the untranslated entries whose default text is
// exactly the same, and notes on each where the translation came from.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/core/IProject.h"
#include "framework/core/Object.h"

namespace plv {

class CToolTranslateDuplicates : public vexa::CObject {
public:
    // The project is not counted: the caller keeps it alive.
    explicit CToolTranslateDuplicates(core::IProject* project) : project(project) {}

    // Not counted either; valid for the following execute.
    void setSourceTranslation(core::ITranslation* source) { this->source = source; }
    // Fills the visible, untranslated entries with the source's default text;
    // true when this call filled one.
    bool execute();
    // One pass over the project: every group of entries with the same default
    // text gets the translation of its first visible translated entry.
    // `progress` is told each entry's number from 1 and stops the pass by
    // answering false. True when an entry was filled.
    bool executeAll(const std::function<bool(int)>& progress = {});
    std::vector<vexa::P<core::ITranslation>> getModifiedTranslations() const { return modified; }

private:
    // Entries by default text, so that a source finds its duplicates without
    // a walk over the whole project.
    const std::vector<int32_t>* duplicatesOf(const std::u16string& defaultText);

    core::IProject* project;
    core::ITranslation* source = nullptr;
    std::vector<vexa::P<core::ITranslation>> modified;
    std::unordered_map<std::u16string, std::vector<int32_t>> index;
    int32_t indexedCount = -1;
};

}  // namespace plv
