/*
 * Tests the string and string-array resources made by CResourceFactory: their kinds, emptiness,
 * properties and locations, how the array keeps the elements given, and how clone and cloneEmpty
 * copy each part. Helpers build single texts and arrays whose elements get numbered ids.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/resource/ResourceFactory.h"
#include "formats/resource/ResourceLocation.h"
#include "formats/resource/StringArrayResource.h"
#include "formats/resource/StringResource.h"
#include "framework/core/Exception.h"
#include "framework/core/GlobalObjFactory.h"

using namespace parlavo::resource;
using vexa::P;
using vexa::String;

namespace {

P<IStringResource> text(const char* id, const char* value, const char* comment = "") {
    return vexa::get<CResourceFactory>()->createStringResource(String::fromUTF8(id), String::fromUTF8(value),
                                                               String(comment));
}

// Element ids are the array id plus a digit counted from '0', such as "b0" and "b1". Every array
// gets the comment "note".
P<IStringArrayResource> array(const char* id, const std::vector<const char*>& values) {
    auto elements = vexa::makeObject<vexa::CArray>(10);
    int n = 0;
    for (const char* value : values) elements->add(text((std::string(id) + char('0' + n++)).c_str(), value).get());
    return vexa::get<CResourceFactory>()->createStringArrayResource(String(id), elements.get(), String("note"));
}

std::vector<std::string> textsOf(IStringArrayResource* resource) {
    std::vector<std::string> texts;
    // Relies on every element being a string resource, since getAt gives null otherwise.
    for (int32_t i = 0; i < resource->getCount(); ++i) texts.push_back(resource->getAt(i)->getString().toUTF8());
    return texts;
}

}  // namespace

// An array counts as empty only when one element has empty text, so an array without elements does
// not. Every resource gives an empty property map and location list when first asked.
TEST(Resource, KindsAndEmptiness) {
    struct Case {
        const char* name;
        P<IResource> resource;
        int32_t kind;
        bool empty;
    } cases[] = {
        {"text", text("a", "Open"), ResourceKindString, false},
        {"empty text", text("a", ""), ResourceKindString, true},
        {"array without elements", array("b", {}), ResourceKindStringArray, false},
        {"filled array", array("b", {"x", "y"}), ResourceKindStringArray, false},
        {"array with one empty element", array("b", {"x", "", "y"}), ResourceKindStringArray, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.resource->getKind(), c.kind);
        EXPECT_EQ(c.resource->isEmpty(), c.empty);
        EXPECT_TRUE(c.resource->getProperties()->getKeys()->isEmpty());
        EXPECT_EQ(c.resource->getLocations()->getCount(), 0);
    }
}

// The resource holds the given CArray itself, so an element added later counts. Positions 2 and -1
// give null, and a null array gives a resource without elements.
TEST(Resource, ArrayKeepsTheElementsGiven) {
    auto elements = vexa::makeObject<vexa::CArray>(10);
    P<IStringResource> first = text("b0", "x");
    elements->add(first.get());
    P<IStringArrayResource> resource =
        vexa::get<CResourceFactory>()->createStringArrayResource(String("b"), elements.get(), String());
    EXPECT_EQ(resource->getAt(0), first.get());
    elements->add(text("b1", "y").get());
    EXPECT_EQ(resource->getCount(), 2);
    EXPECT_EQ(resource->getAt(2), nullptr);
    EXPECT_EQ(resource->getAt(-1), nullptr);

    P<IStringArrayResource> without =
        vexa::get<CResourceFactory>()->createStringArrayResource(String("c"), nullptr, String());
    EXPECT_EQ(without->getCount(), 0);
}

// Clone copies id, comment, text and properties into state of its own. Its location list is new
// but holds the same location object.
TEST(Resource, ClonesAreDeepButShareLocations) {
    P<IStringResource> original = text("a", "Open", "menu");
    original->getProperties()->setBoolean(String(visibleProperty), false);
    P<CResourceLocation> where = vexa::makeObject<CResourceLocation>();
    original->getLocations()->add(where.get());

    P<IStringResource> copy = vexa::interfaceCast<IStringResource>(original->clone().get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getId(), String("a"));
    EXPECT_EQ(copy->getComment(), String("menu"));
    EXPECT_EQ(copy->getString(), String("Open"));
    EXPECT_FALSE(copy->getProperties()->getBoolean(String(visibleProperty), true));
    EXPECT_NE(copy->getLocations(), original->getLocations());
    EXPECT_EQ(copy->getLocations()->getAt(0), where.get());

    copy->setString(String("Close"));
    copy->setComment(String("other"));
    copy->getProperties()->setBoolean(String(visibleProperty), true);
    EXPECT_EQ(original->getString(), String("Open"));
    EXPECT_EQ(original->getComment(), String("menu"));
    EXPECT_FALSE(original->getProperties()->getBoolean(String(visibleProperty), true));

    // cloneEmpty clears only the text: the comment stays and the original keeps "Open".
    P<IResource> empty = original->cloneEmpty();
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(empty->getComment(), String("menu"));
    EXPECT_EQ(original->getString(), String("Open"));
}

TEST(Resource, ArrayClonesCopyEveryElement) {
    P<IStringArrayResource> original = array("b", {"x", "y"});
    original->getProperties()->setBoolean(String(arrayRevisitProperty), true);

    // Every element is cloned into a distinct object with the same id and text, and the array's
    // property comes along.
    P<IStringArrayResource> copy = vexa::interfaceCast<IStringArrayResource>(original->clone().get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(textsOf(copy.get()), (std::vector<std::string>{"x", "y"}));
    EXPECT_NE(copy->getAt(0), original->getAt(0));
    EXPECT_EQ(copy->getAt(1)->getId(), String("b1"));
    EXPECT_EQ(copy->getComment(), String("note"));
    EXPECT_TRUE(copy->getProperties()->getBoolean(String(arrayRevisitProperty), false));
    copy->getAt(0)->setString(String("changed"));
    EXPECT_EQ(textsOf(original.get()), (std::vector<std::string>{"x", "y"}));

    // cloneEmpty empties every element's text while the element ids stay, and the original's texts
    // are unchanged.
    P<IStringArrayResource> empty = vexa::interfaceCast<IStringArrayResource>(original->cloneEmpty().get());
    EXPECT_EQ(textsOf(empty.get()), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(empty->getAt(1)->getId(), String("b1"));
    EXPECT_EQ(textsOf(original.get()), (std::vector<std::string>{"x", "y"}));
}

// A location object among the elements is accepted at creation, but clone's element cast raises
// CCastError.
TEST(Resource, ArrayCloneRefusesAnElementThatIsNoText) {
    auto elements = vexa::makeObject<vexa::CArray>(10);
    elements->add(vexa::makeObject<CResourceLocation>().get());
    P<IStringArrayResource> resource =
        vexa::get<CResourceFactory>()->createStringArrayResource(String("b"), elements.get(), String());
    EXPECT_THROW(resource->clone(), vexa::CCastError);
}
