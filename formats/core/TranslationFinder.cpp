/*
 * Finds a project entry by identifier through a map from each identifier to the position of its
 * first entry. find rebuilds the map whenever the project's entry count differs from the count it
 * was built for. It rebuilds once more when lookup reports the map stale because a mapped position
 * is out of range or now holds an entry with another identifier. An identifier the map does not
 * hold is a plain miss and causes no rebuild.
 */
#include "formats/core/TranslationFinder.h"

namespace plv::components {

vexa::P<core::ITranslation> CTranslationFinder::find(core::ITranslation* translation) {
    if (!project || !translation) return nullptr;
    const int32_t count = project->getTranslationCount();
    if (count <= 0) return nullptr;
    const std::u16string id = translation->getId();
    // An indexedCount of -1 never equals a positive count, so the first search always builds the
    // index.
    if (count != indexedCount) buildIndex(count);
    if (vexa::P<core::ITranslation> found = lookup(id, count)) return found;
    if (!stale) return nullptr;
    buildIndex(count);
    return lookup(id, count);
}

void CTranslationFinder::buildIndex(int32_t count) {
    index.clear();
    index.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        // try_emplace leaves an existing key alone, so with duplicates the lowest position wins;
        // null entries are skipped.
        if (vexa::P<core::ITranslation> entry = project->getTranslationAt(i)) index.try_emplace(entry->getId(), i);
    }
    indexedCount = count;
    stale = false;
}

vexa::P<core::ITranslation> CTranslationFinder::lookup(const std::u16string& id, int32_t count) {
    const auto found = index.find(id);
    if (found == index.end()) return nullptr;
    if (found->second < count) {
        vexa::P<core::ITranslation> entry = project->getTranslationAt(found->second);
        if (entry && entry->getId() == id) return entry;
    }
    // Reached when the position is past the end or its entry's identifier changed, so find
    // rebuilds and retries once.
    stale = true;
    return nullptr;
}

}  // namespace plv::components
