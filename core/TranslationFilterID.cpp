/*
 * Builds and queries a tree of identifier prefixes. insert splits an identifier at "#" first and
 * otherwise at the node's separator, finding or creating one group node per head and a leaf for
 * the last piece; matches compares an entry's identifier with the node's prefix once the base
 * class has asked the ancestors. Each node keeps a multimap from label hash to its identifier
 * children. The multimap is checked against the children version: appendIdChild keeps it current,
 * while other changes and relabels force a rebuild.
 */
#include "core/TranslationFilterID.h"

#include "core/EmptyGuid.h"
#include "core/TranslationFilterFolder.h"
#include "core/WxText.h"
#include "formats/core/ITranslation.h"
#include "framework/core/Create.h"

namespace plv::filter {

using vexa::P;

namespace {

// Gives a node an identifier object when none is passed in.
P<vexa::IGUID> newEmptyGuid() {
    P<vexa::IGUID> guid;
    vexa::createObjectAs<core::CEmptyGuid>(guid);
    return guid;
}

// FNV-1a over the characters, the same for a label in either text form.
class CLabelHash {
public:
    // Feeds the four bytes of the code point, low byte first, so 0x41 contributes 0x41, 0, 0, 0
    // and every character takes four rounds.
    void add(uint32_t code) {
        for (int shift = 0; shift < 32; shift += 8) {
            value ^= (code >> shift) & 0xFF;
            value *= 0x100000001B3ull;
        }
    }
    uint64_t get() const { return value; }

private:
    uint64_t value = 0xCBF29CE484222325ull;
};

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Calls `visit` with every character of the UTF-16 text (unpaired surrogates
// as they are), as the toolkit's text of it holds them.
template <class Visit>
void forEachCharacter(std::u16string_view text, Visit visit) {
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // For example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            visit(uint32_t(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00)));
            ++i;
        } else {
            visit(uint32_t(c));
        }
    }
}

uint64_t labelHash(std::u16string_view label) {
    CLabelHash hash;
    forEachCharacter(label, [&](uint32_t code) { hash.add(code); });
    return hash.get();
}

// Hashes each wchar_t unit of the toolkit text as one code point, without pairing surrogates.
uint64_t labelHash(const wxString& label) {
    CLabelHash hash;
    const wchar_t* chars = label.wc_str();
    for (size_t i = 0, n = label.length(); i < n; ++i) hash.add(uint32_t(chars[i]));
    return hash.get();
}

// Walks the code points of `text` against the units of `label`; a mismatch keeps `same` false, but
// counting goes on, so "ab" against "abc" ends with at 2 and n 3 and gives false.
bool sameText(const wxString& label, std::u16string_view text) {
    const wchar_t* chars = label.wc_str();
    size_t n = label.length();
    size_t at = 0;
    bool same = true;
    forEachCharacter(text, [&](uint32_t code) {
        same = same && at < n && uint32_t(chars[at]) == code;
        ++at;
    });
    return same && at == n;
}

// A leaf, a group split at the separator and a group split at "#" may share
// a label; each finds its own node, and they sort in this order.
constexpr int leafRank = 0;
constexpr int groupRank = 1;
constexpr int hashGroupRank = 2;

// Identifiers of the toolkit's own texts all go to one node of this label.
constexpr std::u16string_view toolkitIdPrefix = u"id:";
constexpr std::u16string_view toolkitLabel = u"wxWidgets";

}  // namespace

// The folder kind lets children of a root pass over it when they ask their ancestors; its prefix
// stays empty, so it accepts every visible entry itself.
CTranslationFilterID::CTranslationFilterID(const wxString& label, const wxString& separator,
                                           const P<vexa::IGUID>& identifier)
    : CTranslationFilterBase(CTranslationFilterFolder::kind.get()),
      separator(core::toU16(separator)),
      identifier(identifier ? identifier : newEmptyGuid()) {
    setLabel(label);
    setIconFile("16x16_filter_folder.png");
}

CTranslationFilterID::CTranslationFilterID(const wxString& separator, const wxString& label, const wxString& prefix,
                                           const wxString& pendingId)
    : CTranslationFilterID(Node{}, false, core::toU16(separator), core::toU16(label), core::toU16(prefix),
                           core::toU16(pendingId)) {}

// The base kind is left null here, so each node gets an empty GUID and counts as a non-folder that
// its descendants consult.
CTranslationFilterID::CTranslationFilterID(Node, bool leaf, const std::u16string& separator, std::u16string_view label,
                                           std::u16string prefix, std::u16string_view pendingId)
    : separator(separator), prefix(std::move(prefix)), leaf(leaf), identifier(newEmptyGuid()) {
    // The base setter is enough, because a node being built has no parent whose index could go
    // stale.
    CTranslationFilterBase::setLabel(core::toWx(label));
    setIconFile("16x16_filter_id.png");
    if (!pendingId.empty()) insert(pendingId);
}

// Leaf is false and prefix is empty, so this filter accepts what its ancestors and visibility
// accept.
CTranslationFilterID::CTranslationFilterID(const wxString& separator)
    : separator(core::toU16(separator)), identifier(newEmptyGuid()) {}

CTranslationFilterID::~CTranslationFilterID() = default;

bool CTranslationFilterID::matches(const P<core::ITranslation>& translation) {
    if (!CTranslationFilterBase::matches(translation)) return false;
    // Reached only after the base class accepted, which rules out a null entry.
    if (leaf) return translation->getId() == prefix;
    // Group prefix "a." accepts "a.b" and "a.c.d" but not "a".
    if (prefix.empty()) return true;
    return translation->getId().starts_with(prefix);
}

void CTranslationFilterID::setLabel(const wxString& label) {
    CTranslationFilterBase::setLabel(label);
    P<core::ITranslationFilter> parent = getParent();
    // The all-ones value never matches the children version in practice, so the parent's next
    // findIdChild rebuilds its index under the new label.
    if (auto* idParent = dynamic_cast<CTranslationFilterID*>(parent.get())) idParent->indexedVersion = ~uint64_t(0);
}

int CTranslationFilterID::getSortRank() {
    if (leaf) return leafRank;
    // With separator "." a group of prefix "menu.file#" ranks 2 and one of prefix "menu." ranks 1.
    return prefix.ends_with(u'#') && separator != u"#" ? hashGroupRank : groupRank;
}

void CTranslationFilterID::addID(const std::u16string& id) {
    insert(id);
}

// Walks down level by level rather than recursing, so an identifier with very
// many separators cannot exhaust the stack.
void CTranslationFilterID::insert(std::u16string_view id) {
    CTranslationFilterID* node = this;
    std::u16string_view rest = id;
    while (true) {
        // The whole rest goes to one group with prefix "id:" and an empty separator; no deeper
        // node is made for it.
        if (rest.starts_with(toolkitIdPrefix)) {
            if (!node->findIdChild(toolkitLabel, groupRank)) {
                node->appendIdChild(toolkitLabel, vexa::makeObject<CTranslationFilterID>(
                                                      Node{}, false, std::u16string(), toolkitLabel,
                                                      std::u16string(toolkitIdPrefix), std::u16string_view()));
            }
            return;
        }
        // "#" wins over the separator: with separator ".", "menu.file#open" gives group
        // "menu.file" and then leaf "open" with prefix "menu.file#open".
        std::u16string_view joiner = u"#";
        size_t at = rest.find(joiner);
        if (at == std::u16string_view::npos && !node->separator.empty()) {
            joiner = node->separator;
            at = rest.find(joiner);
        }
        if (at == std::u16string_view::npos) {
            if (!node->findIdChild(rest, leafRank)) {
                node->appendIdChild(rest, vexa::makeObject<CTranslationFilterID>(Node{}, true, node->separator, rest,
                                                                                 node->prefix + std::u16string(rest),
                                                                                 std::u16string_view()));
            }
            return;
        }
        std::u16string_view head = rest.substr(0, at);
        std::u16string_view tail = rest.substr(at + joiner.size());
        // A split at "#" ranks as a "#" group only when "#" is not also the separator.
        int rank = joiner == u"#" && node->separator != u"#" ? hashGroupRank : groupRank;
        CTranslationFilterID* child = node->findIdChild(head, rank);
        if (!child) {
            std::u16string childPrefix = node->prefix;
            childPrefix.append(head).append(joiner);
            P<CTranslationFilterID> made = vexa::makeObject<CTranslationFilterID>(
                Node{}, false, node->separator, head, std::move(childPrefix), std::u16string_view());
            node->appendIdChild(head, made);
            // A new node takes the rest of the identifier only when there is one.
            if (tail.empty()) return;
            child = made.get();
        }
        node = child;
        rest = tail;
    }
}

CTranslationFilterID* CTranslationFilterID::findIdChild(std::u16string_view label, int rank) {
    if (indexedVersion != getChildrenVersion()) rebuildChildIndex();
    uint64_t hash = labelHash(label);
    // At most two passes: a second pass runs only after a rebuild, and it returns whatever it
    // finds.
    for (bool rebuilt = false;; rebuilt = true) {
        CTranslationFilterID* first = nullptr;
        size_t firstPosition = 0;
        bool stale = false;
        auto [from, to] = childIndex.equal_range(hash);
        for (auto at = from; at != to; ++at) {
            const IndexedChild& entry = at->second;
            // A child that sits in two trees may have been relabelled unseen.
            if (labelHash(entry.child->labelRef()) != hash) stale = true;
            if (entry.child->getSortRank() != rank || !sameText(entry.child->labelRef(), label)) continue;
            // When several children share label and rank, the earliest in the child list is taken.
            if (!first || entry.position < firstPosition) {
                first = entry.child;
                firstPosition = entry.position;
            }
        }
        if (!stale || rebuilt) return first;
        rebuildChildIndex();
    }
}

void CTranslationFilterID::rebuildChildIndex() {
    childIndex.clear();
    const auto& children = childList();
    for (size_t i = 0; i < children.size(); ++i) {
        // Positions are indexes into the full child list; children of other filter types are
        // skipped but still counted.
        if (auto* idChild = dynamic_cast<CTranslationFilterID*>(children[i].get()))
            childIndex.emplace(labelHash(idChild->labelRef()), IndexedChild{i, idChild});
    }
    indexedVersion = getChildrenVersion();
}

void CTranslationFilterID::appendIdChild(std::u16string_view label, const P<CTranslationFilterID>& child) {
    // findIdChild has just brought the index up to date.
    size_t position = size_t(getChildCount());
    addChild(child);
    childIndex.emplace(labelHash(label), IndexedChild{position, child.get()});
    // addChild has just advanced the version; recording it keeps the index counted as current, so
    // the next lookup does not rebuild it.
    indexedVersion = getChildrenVersion();
}

}  // namespace plv::filter
