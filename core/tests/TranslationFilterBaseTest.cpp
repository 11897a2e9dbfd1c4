/*
 * Checks CTranslationFilterBase, the node of a filter tree: its flag word, label, GUID, parent
 * link, children, sorting and its matches rule. That rule demands a visible entry, or the node's
 * own include-hidden bit, and then asks the nearest ancestor that is not a folder, which in turn
 * asks its own ancestors. Folders, recognised by their kind GUID, reject every entry and are
 * skipped on the way up. CProbeFilter counts how often it is asked, so the tests can see how far a
 * match climbs. Also checked are CEmptyGuid, which equals nothing, and the kind constant, which is
 * one shared object equal to its parsed text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EmptyGuid.h"
#include "core/TranslationFilterBase.h"
#include "core/TranslationFilterFolder.h"
#include "core/tests/FakeTranslation.h"
#include "framework/core/Create.h"
#include "framework/core/GlobalObjFactory.h"
#include "wxutil/src/wxutil/WxString.h"

using namespace plv;
using filter::CTranslationFilterBase;
using filter::CTranslationFilterFolder;
using test::makeEntry;
using vexa::P;

namespace {

// A filter with a fixed answer of its own that counts how often it is asked.
struct CProbeFilter : CTranslationFilterBase {
    // The probe's own verdict, ANDed with the base rule; tests flip it to make an ancestor reject.
    bool answer = true;
    int asked = 0;
    explicit CProbeFilter(bool answer = true) : answer(answer) {}
    bool matches(const P<core::ITranslation>& translation) override {
        ++asked;
        // The count rises on every call, even when the base rule rejects first and answer is never
        // read.
        return CTranslationFilterBase::matches(translation) && answer;
    }
};

// A folder node with the given label, which the base class treats as a folder through its kind
// GUID.
P<CTranslationFilterFolder> folder(const char* label = "Folder") {
    return vexa::makeObject<CTranslationFilterFolder>(wxString(label), nullptr);
}

// Built with a null GUID; NewFilterState shows that it then reports the empty GUID.
P<CTranslationFilterBase> plain() { return vexa::makeObject<CTranslationFilterBase>(nullptr); }

P<CTranslationFilterBase> labelled(const wxString& label) {
    P<CTranslationFilterBase> node = plain();
    node->setLabel(label);
    return node;
}

// Labels in current child order, used to see what sortChildren did.
std::vector<std::string> labelsOf(core::ITranslationFilter* node) {
    std::vector<std::string> labels;
    for (int32_t i = 0; i < node->getChildCount(); ++i) labels.push_back(node->getChild(i)->getLabel().utf8_string());
    return labels;
}

}  // namespace

TEST(EmptyGuid, EqualsNothingAndMakesNothing) {
    vexa::CPrivateObjFactoryScope scope;
    P<core::CEmptyGuid> empty = vexa::makeObject<core::CEmptyGuid>();
    P<core::CEmptyGuid> other = vexa::makeObject<core::CEmptyGuid>();
    EXPECT_EQ(empty->toString().toUTF8(), "00000000-0000-0000-0000-000000000000");
    // Equality fails even against itself, so no filter with the empty GUID can pass for a folder
    // or any other kind.
    EXPECT_FALSE(empty->equals(other.get()));
    EXPECT_FALSE(empty->equals(empty.get()));
    EXPECT_FALSE(empty->equals(CTranslationFilterFolder::kind.get()));
    P<vexa::IGUID> made;
    // Parsing through the empty GUID yields no object, whatever the text.
    empty->parse(made, vexa::String("6D9BA7B4-CA99-4769-93C2-FC365EEA12BB"));
    EXPECT_TRUE(made.isNull());
}

TEST(GuidConstant, IsOneObjectEqualToItsText) {
    vexa::CPrivateObjFactoryScope scope;
    vexa::IGUID* kind = CTranslationFilterFolder::kind.get();
    // get hands out the same pointer every time, so a kind can also be compared by identity.
    EXPECT_EQ(kind, CTranslationFilterFolder::kind.get());
    P<vexa::IGUID> parsed;
    vexa::get<vexa::IGUIDFactory>()->createGUIDFromString(parsed, vexa::String("6d9ba7b4-ca99-4769-93c2-fc365eea12bb"));
    // Text parsed in lower case still equals the constant.
    EXPECT_TRUE(parsed->equals(kind));
    EXPECT_TRUE(CTranslationFilterFolder::kind.isGUIDOf(parsed.get()));
    EXPECT_FALSE(CTranslationFilterFolder::kind.isGUIDOf(vexa::makeObject<core::CEmptyGuid>().get()));
    EXPECT_FALSE(CTranslationFilterFolder::kind.isGUIDOf(nullptr));
}

TEST(TranslationFilterBase, NewFilterState) {
    vexa::CPrivateObjFactoryScope scope;
    P<CTranslationFilterBase> node = plain();
    EXPECT_EQ(node->getFlags(), 0u);
    EXPECT_TRUE(node->getLabel().empty());
    EXPECT_TRUE(node->isEnabled());
    EXPECT_EQ(node->getIcon(), nullptr);
    EXPECT_TRUE(node->getParent().isNull());
    EXPECT_EQ(node->getChildCount(), 0);
    ASSERT_FALSE(node->getGUID().isNull());
    // A null GUID given at construction is replaced by an empty GUID object, so getGUID never
    // returns null here.
    EXPECT_EQ(node->getGUID()->toString().toUTF8(), core::CEmptyGuid::text);

    P<vexa::IGUID> kind = CTranslationFilterFolder::kind.get();
    // A GUID given at construction comes back as the same object.
    EXPECT_EQ(vexa::makeObject<CTranslationFilterBase>(kind)->getGUID(), kind);
}

TEST(TranslationFilterBase, RootMatchesByVisibilityAndItsOwnFlag) {
    vexa::CPrivateObjFactoryScope scope;
    P<CTranslationFilterBase> root = plain();
    auto visible = makeEntry();
    auto hidden = makeEntry();
    hidden->visible = false;

    EXPECT_TRUE(root->matches(visible));
    EXPECT_FALSE(root->matches(hidden));
    // A null entry never matches, with or without the include-hidden bit (see also below).
    EXPECT_FALSE(root->matches(nullptr));

    root->addFlags(core::ITranslationFilter::includeHidden);
    EXPECT_TRUE(root->matches(hidden));
    EXPECT_FALSE(root->matches(nullptr));
    root->removeFlags(core::ITranslationFilter::includeHidden);
    EXPECT_FALSE(root->matches(hidden));
}

TEST(TranslationFilterBase, FlagWordIsKeptAsSetAndPerNode) {
    vexa::CPrivateObjFactoryScope scope;
    P<CTranslationFilterBase> parent = plain();
    P<CTranslationFilterBase> child = plain();
    parent->addChild(child);
    // Bit arithmetic: 0x80000005 | 2 = 0x80000007, then removing 0x80000001 leaves 6. The high bit
    // is kept like any other, and the child's word stays 0 because the base tree does not spread
    // flags.
    parent->setFlags(0x80000005u);
    parent->addFlags(2);
    EXPECT_EQ(parent->getFlags(), 0x80000007u);
    parent->removeFlags(0x80000001u);
    EXPECT_EQ(parent->getFlags(), 6u);
    EXPECT_EQ(child->getFlags(), 0u);
}

TEST(TranslationFilterBase, FolderRejectsEveryEntryAndIsSkippedByItsChildren) {
    vexa::CPrivateObjFactoryScope scope;
    auto entry = makeEntry();
    P<CTranslationFilterFolder> top = folder();
    // A folder rejects everything, even a visible entry with the include-hidden bit set.
    EXPECT_FALSE(top->matches(entry));
    EXPECT_FALSE(top->matches(nullptr));
    top->addFlags(core::ITranslationFilter::includeHidden);
    EXPECT_FALSE(top->matches(entry));
    EXPECT_TRUE(top->getGUID()->equals(CTranslationFilterFolder::kind.get()));

    // A chain of folders: the leaf is judged by its own test alone.
    P<CTranslationFilterFolder> inner = folder();
    P<CProbeFilter> leaf = vexa::makeObject<CProbeFilter>();
    top->addChild(inner);
    inner->addChild(leaf);
    // Both ancestors are folders and are skipped, so the leaf's base rule finds no ancestor to ask
    // and the probe is asked once, by this call.
    EXPECT_TRUE(leaf->matches(entry));
    EXPECT_EQ(leaf->asked, 1);
}

TEST(TranslationFilterBase, NonFolderAncestorNarrowsItsDescendants) {
    vexa::CPrivateObjFactoryScope scope;
    auto entry = makeEntry();
    P<CProbeFilter> grandparent = vexa::makeObject<CProbeFilter>();
    P<CTranslationFilterFolder> between = folder();
    P<CProbeFilter> parent = vexa::makeObject<CProbeFilter>();
    P<CTranslationFilterBase> child = plain();
    grandparent->addChild(between);
    between->addChild(parent);
    parent->addChild(child);

    // Tree: grandparent probe > folder > parent probe > plain child. The grandparent is reached
    // through the parent's own check, which climbs past the folder.
    EXPECT_TRUE(child->matches(entry));
    // Asked once, through the parent: the child stops at its nearest
    // non-folder ancestor once that one accepts.
    EXPECT_EQ(parent->asked, 1);
    EXPECT_EQ(grandparent->asked, 1);

    // A rejection from either non-folder ancestor rejects the child.
    grandparent->answer = false;
    EXPECT_FALSE(child->matches(entry));
    grandparent->answer = true;
    parent->answer = false;
    EXPECT_FALSE(child->matches(entry));
}

TEST(TranslationFilterBase, ChildFlagDoesNotOverrideParentVisibility) {
    vexa::CPrivateObjFactoryScope scope;
    auto hidden = makeEntry();
    hidden->visible = false;
    P<CTranslationFilterBase> parent = plain();
    P<CTranslationFilterBase> child = plain();
    parent->addChild(child);
    // The child's bit lets the hidden entry past its own check, but the parent, asked next, judges
    // visibility by its own word.
    child->addFlags(core::ITranslationFilter::includeHidden);
    EXPECT_FALSE(child->matches(hidden));
    parent->addFlags(core::ITranslationFilter::includeHidden);
    EXPECT_TRUE(child->matches(hidden));
}

TEST(TranslationFilterBase, AncestorWithEmptyGuidCountsAsNonFolder) {
    vexa::CPrivateObjFactoryScope scope;
    auto entry = makeEntry();
    // A probe has the empty GUID, which equals no folder kind, so it is asked as a non-folder
    // ancestor and its false answer decides.
    P<CProbeFilter> parent = vexa::makeObject<CProbeFilter>(false);
    P<CTranslationFilterBase> child = plain();
    parent->addChild(child);
    EXPECT_FALSE(child->matches(entry));
    EXPECT_EQ(parent->asked, 1);
}

TEST(TranslationFilterBase, TreeOperations) {
    vexa::CPrivateObjFactoryScope scope;
    P<CTranslationFilterBase> root = plain();
    P<CTranslationFilterBase> child = labelled("child");
    // Adding the same child twice is not deduplicated: the list holds two slots for one object.
    root->addChild(child);
    root->addChild(child);
    EXPECT_EQ(root->getChildCount(), 2);
    EXPECT_EQ(root->getChild(0), root->getChild(1));
    EXPECT_EQ(child->getParent().get(), static_cast<core::ITranslationFilter*>(root.get()));

    P<CTranslationFilterBase> grandchild = labelled("grandchild");
    child->addChild(grandchild);
    // Clearing the root also empties the child, so the removal goes down the whole subtree.
    root->removeAllChildren();
    EXPECT_EQ(root->getChildCount(), 0);
    EXPECT_EQ(child->getChildCount(), 0);
}

TEST(TranslationFilterBase, SortOrdersEveryLevelByUTF16Units) {
    vexa::CPrivateObjFactoryScope scope;
    P<CTranslationFilterBase> root = plain();
    P<CTranslationFilterBase> apple = labelled("apple");
    // The lower-case "apple" node is kept aside so it can get children of its own below.
    for (const char* label : {"b", "Zebra", "apple", "Apple"})
        root->addChild(std::string(label) == "apple" ? apple : labelled(label));
    for (const wxString& label :
         {wxString::FromUTF8("\xEF\xBC\xA1"), wxString::FromUTF8("\xF0\x90\x90\x80"), wxString("z"), wxString("")})
        apple->addChild(labelled(label));

    // Ordering is by raw UTF-16 code units: 'A' (0x41) and 'Z' (0x5A) come before 'a' (0x61) and
    // 'b', and the empty label comes first.
    root->sortChildren();
    EXPECT_EQ(labelsOf(root.get()), (std::vector<std::string>{"Apple", "Zebra", "apple", "b"}));
    // A supplementary character (U+10400) is a surrogate pair in UTF-16 and
    // sorts before U+FF21.
    EXPECT_EQ(labelsOf(apple.get()),
              (std::vector<std::string>{"", "z", "\xF0\x90\x90\x80", "\xEF\xBC\xA1"}));
}

// Children that outlive their tree become roots instead of asking a freed
// parent.
TEST(TranslationFilterBase, DetachedChildrenBecomeRoots) {
    vexa::CPrivateObjFactoryScope scope;
    auto entry = makeEntry();
    P<CTranslationFilterBase> kept = plain();
    {
        // While its parent lives and answers false, kept is rejected through that ancestor.
        P<CProbeFilter> parent = vexa::makeObject<CProbeFilter>(false);
        parent->addChild(kept);
        EXPECT_FALSE(kept->matches(entry));
    }
    EXPECT_TRUE(kept->getParent().isNull());
    // With no parent left, only kept's own rule applies, and the entry passes.
    EXPECT_TRUE(kept->matches(entry));

    P<CProbeFilter> parent = vexa::makeObject<CProbeFilter>(false);
    P<CTranslationFilterBase> removed = plain();
    P<CTranslationFilterFolder> elsewhere = folder();
    parent->addChild(removed);
    parent->addChild(kept);
    // kept now sits in both lists, and its parent link points to the folder elsewhere.
    elsewhere->addChild(kept);  // moved without detaching, as one format does
    // Clearing the list resets only the parent links that still point at this parent, so kept
    // keeps elsewhere as its parent.
    parent->removeAllChildren();
    EXPECT_TRUE(removed->getParent().isNull());
    EXPECT_EQ(kept->getParent().get(), static_cast<core::ITranslationFilter*>(elsewhere.get()));
}
