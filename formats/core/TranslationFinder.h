// Finds, in one project, the entry with the same identifier as an entry of
// another project.
#pragma once

#include <string>
#include <unordered_map>

#include "formats/core/IProject.h"
#include "framework/core/Create.h"

namespace plv::components {

// Matching every entry of one project against another goes through an index
// of the searched project's identifiers, so it stays linear in the number of
// entries. The index is taken on the first search and taken again when the
// project's entry count changes or an indexed entry no longer carries its
// identifier.
class CTranslationFinder : public vexa::CObject {
public:
    // The project is not counted: the caller keeps it alive while it searches.
    explicit CTranslationFinder(core::IProject* project) : project(project) {}

    // The first entry of the project, in index order, whose identifier equals
    // the given entry's exactly (case-sensitive); null when there is none.
    vexa::P<core::ITranslation> find(core::ITranslation* translation);
    vexa::P<core::ITranslation> find(const vexa::P<core::ITranslation>& translation) { return find(translation.get()); }

private:
    void buildIndex(int32_t count);
    vexa::P<core::ITranslation> lookup(const std::u16string& id, int32_t count);

    core::IProject* project;
    // Identifier -> index of its first entry.
    std::unordered_map<std::u16string, int32_t> index;
    int32_t indexedCount = -1;
    bool stale = false;
};

}  // namespace plv::components
