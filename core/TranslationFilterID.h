// The identifier filter: a tree of identifier prefixes split at a separator.
// A group node accepts the entries whose identifier begins with its prefix
// (which ends with the joiner); a leaf accepts the one identifier it stands
// for. A group and a leaf of the same label are two nodes, so the tree does
// not depend on the order in which the identifiers arrive.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/TranslationFilterBase.h"

namespace plv::filter {

class CTranslationFilterID : public CTranslationFilterBase {
public:
    // A root: counts as a folder for its descendants; empty prefix.
    CTranslationFilterID(const wxString& label, const wxString& separator, const vexa::P<vexa::IGUID>& identifier);
    // A node below a root; inserts `pendingId` (the rest of an identifier)
    // below itself when it is not empty.
    CTranslationFilterID(const wxString& separator, const wxString& label, const wxString& prefix,
                         const wxString& pendingId);
    // A bare filter without label or icon, whose children are moved elsewhere.
    explicit CTranslationFilterID(const wxString& separator);
    ~CTranslationFilterID() override;

    // A group (and a root) accepts the entries whose identifier begins with
    // the prefix, a leaf the entries whose identifier is its prefix.
    bool matches(const vexa::P<core::ITranslation>& translation) override;
    void setLabel(const wxString& label) override;

    // Inserts the identifier into the tree below this node.
    void addID(const std::u16string& id);

    const std::u16string& getPrefix() const { return prefix; }
    bool isLeaf() const { return leaf; }

private:
    struct Node {};

public:
    // A node made by addID, in the entries' own text form (only this class
    // can name the tag).
    CTranslationFilterID(Node, bool leaf, const std::u16string& separator, std::u16string_view label,
                         std::u16string prefix, std::u16string_view pendingId);

protected:
    // Nodes of one label sort as the leaf, the group split at the separator,
    // then the group split at "#".
    int getSortRank() override;

private:
    void insert(std::u16string_view id);
    // The identifier child of that label and sort rank.
    CTranslationFilterID* findIdChild(std::u16string_view label, int rank);
    void appendIdChild(std::u16string_view label, const vexa::P<CTranslationFilterID>& child);
    void rebuildChildIndex();

    std::u16string separator;
    std::u16string prefix;
    bool leaf = false;
    vexa::P<vexa::IGUID> identifier;
    // Hash of a label → the identifier children of that label, first child
    // first, so that inserting an identifier does not scan every child of a
    // level (a flat file of 100,000 identifiers would otherwise take
    // quadratic time). Found children are checked against their label.
    // Rebuilt when the children changed other than through addID or one of
    // them was relabelled.
    struct IndexedChild {
        size_t position;
        CTranslationFilterID* child;
    };
    std::unordered_multimap<uint64_t, IndexedChild> childIndex;
    uint64_t indexedVersion = ~uint64_t(0);
};

}  // namespace plv::filter
