/*
 * Checks CTranslationFilterID, which turns identifiers into a tree of prefix nodes. Each addID
 * splits an identifier at "#" first and then at the separator, reuses a child found by label, and
 * creates missing nodes. Groups carry a prefix ending in the separator, leaves carry the full
 * identifier, and "id:" identifiers go under one "wxWidgets" node. dump renders a tree as
 * "label[prefix](children)" so whole trees can be compared as strings. The tests cover building,
 * matching by prefix, lookup after sorting or outside edits, large and deep inputs, and an
 * order-independent sorted result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/TranslationFilterFolder.h"
#include "core/TranslationFilterID.h"
#include "core/tests/FakeTranslation.h"
#include "framework/core/GlobalObjFactory.h"

using namespace plv;
using filter::CTranslationFilterID;
using test::makeEntry;
using vexa::P;

namespace {

P<CTranslationFilterID> rootWith(const char* separator, std::initializer_list<std::u16string> ids) {
    // A root labelled "ID" with the given separator and a null third argument, fed the identifiers
    // in list order.
    P<CTranslationFilterID> root = vexa::makeObject<CTranslationFilterID>(wxString("ID"), wxString(separator), nullptr);
    for (const auto& id : ids) root->addID(id);
    return root;
}

// The tree as "label[prefix](children...)", children in list order.
std::string dump(core::ITranslationFilter* node) {
    std::string out;
    for (int32_t i = 0; i < node->getChildCount(); ++i) {
        P<core::ITranslationFilter> child = node->getChild(i);
        // Every child is assumed to be an ID node; any other kind would make idNode null.
        auto* idNode = dynamic_cast<CTranslationFilterID*>(child.get());
        if (!out.empty()) out += " ";
        // Siblings are separated by one space, and a node's subtree follows it in parentheses only
        // when it has children.
        out += child->getLabel().utf8_string() + "[" + vexa::String::fromU16(idNode->getPrefix()).toUTF8() + "]";
        std::string below = dump(child.get());
        if (!below.empty()) out += "(" + below + ")";
    }
    return out;
}

// Follows child indices from the node; for example {0, 0} is the first child of the first child.
CTranslationFilterID* childAt(core::ITranslationFilter* node, std::initializer_list<int> path) {
    P<core::ITranslationFilter> at = node;
    for (int index : path) at = at->getChild(index);
    return dynamic_cast<CTranslationFilterID*>(at.get());
}

}  // namespace

TEST(TranslationFilterID, BuildsTreeOfPrefixes) {
    vexa::CPrivateObjFactoryScope scope;
    struct Case {
        const char* separator;
        std::initializer_list<std::u16string> ids;
        const char* tree;
    };
    // Take "a.b.c" then "a.d": group a gets prefix "a.", group b below it "a.b.", and leaf c the
    // whole "a.b.c". d joins group a as a leaf. With "/" as separator, "." no longer splits, so
    // "a.b" stays one leaf.
    const Case cases[] = {
        {".", {u"a.b.c", u"a.d"}, "a[a.](b[a.b.](c[a.b.c]) d[a.d])"},
        {".", {u"a.b", u"a.b"}, "a[a.](b[a.b])"},
        {".", {u"a#b.c"}, "a[a#](b[a#b.](c[a#b.c]))"},
        {".", {u"x.a#b"}, "x.a[x.a#](b[x.a#b])"},  // "#" splits first, wherever it stands
        {".", {u"id:Open", u"id:Close"}, "wxWidgets[id:]"},
        {".", {u"a.id:Open"}, "a[a.](wxWidgets[id:])"},
        {"/", {u"menu/file/open"}, "menu[menu/](file[menu/file/](open[menu/file/open]))"},
        {"/", {u"a.b"}, "a.b[a.b]"},
        {".", {u"a.", u"a.x"}, "a[a.](x[a.x])"},  // a new node takes an empty rest nowhere
        // An identifier that is also the beginning of others gets a leaf of
        // its own beside their group, whichever comes first.
        {".", {u"a", u"a.x"}, "a[a] a[a.](x[a.x])"},
        {".", {u"a.x", u"a"}, "a[a.](x[a.x]) a[a]"},
        {".",
         {u"dialog.title", u"dialog.title.tip"},
         "dialog[dialog.](title[dialog.title] title[dialog.title.](tip[dialog.title.tip]))"},
        {".", {u"b", u"a"}, "b[b] a[a]"},  // insertion order until sortChildren
    };
    for (const Case& c : cases) {
        std::string ids;
        for (const auto& id : c.ids) ids += vexa::String::fromU16(id).toUTF8() + " ";
        SCOPED_TRACE(ids);
        // Each row builds a fresh root, so rows do not share nodes.
        EXPECT_EQ(dump(rootWith(c.separator, c.ids).get()), c.tree);
    }
}

TEST(TranslationFilterID, RootNodeAndBareFilter) {
    vexa::CPrivateObjFactoryScope scope;
    P<CTranslationFilterID> root = rootWith(".", {u"a.b"});
    EXPECT_EQ(root->getLabel(), "ID");
    // The root carries the folder kind and so rejects entries as a folder would; the nodes below
    // it do not.
    EXPECT_TRUE(root->getGUID()->equals(filter::CTranslationFilterFolder::kind.get()));
    EXPECT_FALSE(root->getChild(0)->getGUID()->equals(filter::CTranslationFilterFolder::kind.get()));

    // With the separator alone, the node has an empty label and no icon but still builds a tree.
    P<CTranslationFilterID> bare = vexa::makeObject<CTranslationFilterID>(wxString("/"));
    bare->addID(u"x/y");
    EXPECT_TRUE(bare->getLabel().empty());
    EXPECT_EQ(bare->getIcon(), nullptr);
    EXPECT_EQ(dump(bare.get()), "x[x/](y[x/y])");

    P<CTranslationFilterID> node =
        vexa::makeObject<CTranslationFilterID>(wxString("."), wxString("n"), wxString("n."), wxString("p.q"));
    EXPECT_EQ(dump(node.get()), "p[n.p.](q[n.p.q])");
}

TEST(TranslationFilterID, NodesAcceptIdentifiersByPrefix) {
    vexa::CPrivateObjFactoryScope scope;
    P<CTranslationFilterID> root = rootWith("/", {u"menu/file/open", u"menu/edit"});
    auto open = makeEntry(u"menu/file/open");
    auto edit = makeEntry(u"menu/edit");
    auto other = makeEntry(u"dialog/ok");
    auto longer = makeEntry(u"menu/file/opened");

    CTranslationFilterID* menu = childAt(root.get(), {0});
    CTranslationFilterID* file = childAt(root.get(), {0, 0});
    CTranslationFilterID* leaf = childAt(root.get(), {0, 0, 0});
    for (core::ITranslationFilter* node :
         {static_cast<core::ITranslationFilter*>(root.get()), static_cast<core::ITranslationFilter*>(menu),
          static_cast<core::ITranslationFilter*>(file), static_cast<core::ITranslationFilter*>(leaf)})
        EXPECT_TRUE(node->matches(open)) << node->getLabel();
    // The root accepts "dialog/ok" even though no node of its tree covers it.
    EXPECT_TRUE(root->matches(other));
    // Group menu has prefix "menu/", which "dialog/ok" lacks, while "menu/edit" starts with it.
    EXPECT_FALSE(menu->matches(other));
    EXPECT_TRUE(menu->matches(edit));
    EXPECT_FALSE(file->matches(edit));
    // A leaf stands for its one identifier; its group takes the longer one.
    EXPECT_FALSE(leaf->matches(longer));
    EXPECT_TRUE(file->matches(longer));
    EXPECT_FALSE(leaf->matches(nullptr));

    auto hidden = makeEntry(u"menu/file/open");
    hidden->visible = false;
    leaf->addFlags(core::ITranslationFilter::includeHidden);
    EXPECT_FALSE(leaf->matches(hidden));  // its parent node has no include-hidden bit
}

TEST(TranslationFilterID, FindsChildrenAfterSortingAndMoving) {
    vexa::CPrivateObjFactoryScope scope;
    P<CTranslationFilterID> root = rootWith(".", {u"b.x", u"a.y", u"c"});
    // After sorting, addID still finds "b" by label, so "b.z" joins the b group, and a second
    // "a.y" adds nothing.
    root->sortChildren();
    root->addID(u"b.z");
    root->addID(u"a.y");
    EXPECT_EQ(dump(root.get()), "a[a.](y[a.y]) b[b.](x[b.x] z[b.z]) c[c]");

    // A child relabelled from outside is found by its new label.
    childAt(root.get(), {2})->setLabel("d");
    // "d" finds the relabelled node by its label and adds nothing, though that node's prefix is
    // still "c"; "c" then matches no label and gets a new leaf.
    root->addID(u"d");
    root->addID(u"c");
    EXPECT_EQ(dump(root.get()), "a[a.](y[a.y]) b[b.](x[b.x] z[b.z]) d[c] c[c]");

    // Children added by hand are found too.
    root->addChild(vexa::makeObject<CTranslationFilterID>(wxString("."), wxString("e"), wxString("e."), wxString()));
    // The hand-made group e is found by label, so "e.f" lands under it instead of making a sixth
    // child.
    root->addID(u"e.f");
    EXPECT_EQ(childAt(root.get(), {4})->getChildCount(), 1);
    EXPECT_EQ(root->getChildCount(), 5);

    root->removeAllChildren();
    // After clearing, the tree is rebuilt from nothing, with no memory of the earlier nodes.
    root->addID(u"a");
    EXPECT_EQ(dump(root.get()), "a[a]");
}

TEST(TranslationFilterID, ManyFlatAndDeepIdentifiers) {
    vexa::CPrivateObjFactoryScope scope;
    P<CTranslationFilterID> root = rootWith(".", {});
    // 20000 adds over 10000 distinct keys: every repeat finds its leaf, leaving exactly 10000
    // children.
    for (int i = 0; i < 20000; ++i) root->addID(u"key" + vexa::String::fromUTF8(std::to_string(i % 10000)).toU16());
    EXPECT_EQ(root->getChildCount(), 10000);

    std::u16string deep;
    // 2000 "x." segments make 2000 nested groups, and "end" one leaf below them; counting steps
    // down to a childless node gives 2001.
    for (int i = 0; i < 2000; ++i) deep += u"x.";
    deep += u"end";
    P<CTranslationFilterID> tall = rootWith(".", {deep});
    int depth = 0;
    for (P<core::ITranslationFilter> node = tall; node->getChildCount() > 0; node = node->getChild(0)) ++depth;
    EXPECT_EQ(depth, 2001);
}

// Whatever order the identifiers come in, the sorted tree is the same and
// every entry is accepted by exactly the nodes on its own path.
TEST(TranslationFilterID, TreeDoesNotDependOnInsertionOrder) {
    vexa::CPrivateObjFactoryScope scope;
    std::vector<std::u16string> ids = {u"a", u"a.b", u"a.b.c", u"a.bc", u"a#x", u"b"};
    // Starting from the sorted order lets next_permutation visit all 720 orders of the six
    // identifiers.
    std::sort(ids.begin(), ids.end());
    std::string first;
    do {
        P<CTranslationFilterID> root = rootWith(".", {});
        for (const auto& id : ids) root->addID(id);
        // Insertion order shows until sorting, so only the sorted dump is compared.
        root->sortChildren();
        std::string tree = dump(root.get());
        if (first.empty()) first = tree;
        EXPECT_EQ(tree, first);
    } while (std::next_permutation(ids.begin(), ids.end()));
    // Three top nodes are labelled "a": the leaf "a", the group "a." and the group "a#". Sorting
    // puts them in this order whatever the insertion order was.
    EXPECT_EQ(first, "a[a] a[a.](b[a.b] b[a.b.](c[a.b.c]) bc[a.bc]) a[a#](x[a#x]) b[b]");

    P<CTranslationFilterID> root = rootWith(".", {u"a.b.c", u"a.b", u"a"});
    using Path = std::vector<int>;
    auto nodeAt = [&](const Path& path) {
        P<core::ITranslationFilter> at = root;
        for (int index : path) at = at->getChild(index);
        return at;
    };
    // Sorted tree: 0 "a" leaf, 1 "a." group with 0 "b" leaf and 1 "b." group with 0 "c" leaf.
    root->sortChildren();
    // Paths of every node below the root, matching the sorted layout described above.
    const std::vector<Path> nodes = {{0}, {1}, {1, 0}, {1, 1}, {1, 1, 0}};
    struct Case {
        std::u16string id;
        std::vector<Path> acceptedBy;
    };
    // "a.b.cd" is taken by groups "a." and "a.b." but not by leaf "a.b.c", which needs an exact
    // match. "ab" fits no prefix, not even "a", because the leaf wants all of "a" and the group
    // wants "a.".
    const Case cases[] = {
        {u"a", {{0}}}, {u"a.b", {{1}, {1, 0}}}, {u"a.b.c", {{1}, {1, 1}, {1, 1, 0}}}, {u"a.b.cd", {{1}, {1, 1}}},
        {u"ab", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(vexa::String::fromU16(c.id).toUTF8());
        auto entry = makeEntry(c.id);
        for (const Path& path : nodes) {
            bool expected = std::find(c.acceptedBy.begin(), c.acceptedBy.end(), path) != c.acceptedBy.end();
            EXPECT_EQ(nodeAt(path)->matches(entry), expected) << nodeAt(path)->getLabel();
        }
    }
}
