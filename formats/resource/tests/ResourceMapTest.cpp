/*
 * Tests CResourceMap: ordering and replacement on add, lookup in a large map and across string
 * encodings, refusal of empty ids, snapshot ids, assign, clone and clear. They also test
 * CResourceCollection's filing of maps by locale text and its cloning. The helpers build maps from
 * id and text pairs and read a map back as "id=text" in its order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/resource/ResourceCollection.h"
#include "formats/resource/ResourceException.h"
#include "formats/resource/ResourceFactory.h"
#include "formats/resource/ResourceMap.h"
#include "framework/core/Exception.h"
#include "framework/core/GlobalObjFactory.h"

using namespace parlavo::resource;
using vexa::P;
using vexa::String;

namespace {

// Resources come from the global CResourceFactory, so the maps are tested with the objects the
// factory makes.
P<IStringResource> text(const char* id, const char* value, const char* comment = "") {
    return vexa::get<CResourceFactory>()->createStringResource(String::fromUTF8(id), String::fromUTF8(value),
                                                               String(comment));
}

P<CResourceMap> mapOf(const char* locale, std::vector<std::pair<const char*, const char*>> entries = {}) {
    // The locale is parsed strictly and then copied by the map; the pairs are added in the order
    // given.
    auto map = vexa::makeObject<CResourceMap>(CLocale::fromString(String(locale)).get());
    for (auto [id, value] : entries) map->add(text(id, value).get());
    return map;
}

// "id=text" in the map's order.
std::vector<std::string> contentOf(CResourceMap* map) {
    // Reads the ids from getIds and looks each one up with get, so one result checks order and
    // lookup together. "?" marks an id whose resource is missing or is not a string resource.
    std::vector<std::string> content;
    P<vexa::IEnum> ids = map->getIds();
    while (ids->hasMoreElements()) {
        String id(vexa::nextString(ids.get()));
        P<IStringResource> resource = vexa::interfaceCast<IStringResource>(map->get(id).get());
        content.push_back(id.toUTF8() + "=" + (resource ? resource->getString().toUTF8() : "?"));
    }
    return content;
}

using Content = std::vector<std::string>;

}  // namespace

// Re-adding "b" keeps its first place but stores the replacement object itself; add(nullptr) is
// ignored, and lookup is case-sensitive.
TEST(ResourceMap, AddKeepsTheFirstPlaceAndTheLastObject) {
    P<CResourceMap> map = mapOf("de-DE", {{"b", "1"}, {"a", "2"}});
    P<IStringResource> replacement = text("b", "3");
    map->add(replacement.get());
    map->add(nullptr);
    EXPECT_EQ(contentOf(map.get()), (Content{"b=3", "a=2"}));
    EXPECT_EQ(map->get(String("b")).get(), static_cast<IResource*>(replacement.get()));
    EXPECT_FALSE(map->get(String("c")));
    EXPECT_FALSE(map->get(String("B")));
}

TEST(ResourceMap, FindsEveryIdOfALargeMapByTextAndPosition) {
    P<CResourceMap> map = mapOf("de-DE");
    map->reserve(3);  // far too little: the map grows as ids come
    const int count = 5000;
    // 5000 ids push the index through repeated doublings, ending at 16384 slots.
    for (int i = 0; i < count; ++i) map->add(text(("id." + std::to_string(i)).c_str(), std::to_string(i).c_str()).get());
    // A repeated id replaces its resource, so the count stays 5000 and "id.7" reads "again".
    map->add(text("id.7", "again").get());
    ASSERT_EQ(map->getCount(), count);
    for (int i : {0, 7, 1234, count - 1}) {
        std::string id = "id." + std::to_string(i);
        // The same id as UTF-8, UTF-16 and code-page text.
        for (const String& key : {String::fromUTF8(id), String::fromU16(std::u16string(id.begin(), id.end())),
                                  String(id.c_str())}) {
            // All three keys find the entry, because get converts each one to the wide form before
            // hashing.
            P<IStringResource> found = vexa::interfaceCast<IStringResource>(map->get(key).get());
            ASSERT_TRUE(found) << id;
            EXPECT_EQ(found->getString().toUTF8(), i == 7 ? "again" : std::to_string(i));
        }
        // Positions follow insertion order, so position i holds "id.i".
        EXPECT_EQ(map->getAt(i)->getId().toUTF8(), id);
    }
    EXPECT_FALSE(map->getAt(-1));
    EXPECT_FALSE(map->getAt(count));
    EXPECT_FALSE(map->get(String("id.5000")));
    // After clear the index is empty, so get returns null without probing.
    map->clear();
    EXPECT_EQ(map->getCount(), 0);
    EXPECT_FALSE(map->get(String("id.0")));
}

TEST(ResourceMap, RefusesAnEmptyId) {
    P<CResourceMap> map = mapOf("de-DE", {{"a", "1"}});
    try {
        // The empty id is refused before the map changes, so "a=1" is still all it holds. The
        // exception carries no name.
        map->add(text("", "x").get());
        FAIL() << "no error";
    } catch (const CResourceException& error) {
        EXPECT_EQ(error.getMessage().toUTF8(), "Empty id in resource. Could not add resource to map");
        EXPECT_EQ(error.getName().toUTF8(), "");
    }
    EXPECT_EQ(contentOf(map.get()), (Content{"a=1"}));
}

TEST(ResourceMap, IdsAreASnapshot) {
    P<CResourceMap> map = mapOf("de-DE", {{"a", "1"}});
    // The enumeration holds its own array, so the later add and clear do not show in it.
    P<vexa::IEnum> ids = map->getIds();
    map->add(text("b", "2").get());
    map->clear();
    ASSERT_TRUE(ids->hasMoreElements());
    EXPECT_EQ(String(vexa::nextString(ids.get())), String("a"));
    EXPECT_FALSE(ids->hasMoreElements());
}

// Each case assigns a map of another locale. The result takes the other's ids and order, keeps its
// own text where the id was already there, and keeps "de-DE". In the first case, "b" comes emptied
// from theirs and "a" keeps "A".
TEST(ResourceMap, AssignFollowsTheOtherMapsIds) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> mine;
        std::vector<std::pair<const char*, const char*>> theirs;
        Content result;
    } cases[] = {
        {"new ids come empty, kept ones keep their text", {{"a", "A"}}, {{"b", "x"}, {"a", "y"}}, {"b=", "a=A"}},
        {"ids the other lacks go", {{"a", "A"}, {"c", "C"}}, {{"a", "y"}}, {"a=A"}},
        {"an empty other empties", {{"a", "A"}}, {}, {}},
        {"an empty map takes every id", {}, {{"x", "1"}, {"y", "2"}}, {"x=", "y="}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P<CResourceMap> mine = mapOf("de-DE", c.mine);
        P<CResourceMap> theirs = mapOf("en-US", c.theirs);
        mine->assign(theirs.get());
        EXPECT_EQ(contentOf(mine.get()), c.result);
        EXPECT_EQ(mine->getLocale()->toString(), String("de-DE"));
    }
}

TEST(ResourceMap, AssignCopiesCommentsAndPropertiesAndKeepsCopies) {
    P<CResourceMap> mine = mapOf("de-DE", {{"a", "A"}});
    mine->getProperties()->setString(String("orvlang.format.comment"), String("mine"));
    P<IResource> oldA = mine->get(String("a"));
    P<CResourceMap> theirs = mapOf("en-US");
    P<IStringResource> b = text("b", "Open", "menu");
    b->getProperties()->setBoolean(String(revisitProperty), true);
    theirs->add(b.get());
    theirs->add(text("a", "y").get());

    // The new "b" is an empty-text copy carrying the other's comment and property, and the other's
    // "b" keeps "Open". The kept "a" is a copy, and the map's own properties stay.
    mine->assign(theirs.get());
    P<IResource> newB = mine->get(String("b"));
    EXPECT_NE(newB.get(), static_cast<IResource*>(b.get()));
    EXPECT_EQ(newB->getComment(), String("menu"));
    EXPECT_TRUE(newB->getProperties()->getBoolean(String(revisitProperty), false));
    EXPECT_EQ(b->getString(), String("Open"));
    // The kept entry is a copy: the old object is no longer in the map.
    EXPECT_NE(mine->get(String("a")).get(), oldA.get());
    EXPECT_EQ(mine->getProperties()->getString(String("orvlang.format.comment"), String()), String("mine"));

    // Assigning a map to itself returns at once, so the content left by the first assign stays.
    mine->assign(mine.get());
    EXPECT_EQ(contentOf(mine.get()), (Content{"b=", "a=A"}));
}

TEST(ResourceMap, CloneIsDeepAndClearKeepsLocaleAndProperties) {
    P<CResourceMap> map = mapOf("de-DE", {{"b", "1"}, {"a", "2"}});
    map->getProperties()->setString(String("k"), String("v"));
    // The clone gets an equal but distinct locale and an independent property map. Clearing the
    // original leaves its locale and properties, and leaves the clone whole.
    P<CResourceMap> copy = map->clone();
    EXPECT_EQ(contentOf(copy.get()), (Content{"b=1", "a=2"}));
    EXPECT_NE(copy->get(String("a")), map->get(String("a")));
    EXPECT_NE(copy->getLocale(), map->getLocale());
    EXPECT_TRUE(copy->getLocale()->equals(map->getLocale().get()));
    copy->getProperties()->setString(String("k"), String("w"));
    EXPECT_EQ(map->getProperties()->getString(String("k"), String()), String("v"));

    map->clear();
    EXPECT_EQ(contentOf(map.get()), Content{});
    EXPECT_EQ(map->getLocale()->toString(), String("de-DE"));
    EXPECT_EQ(map->getProperties()->getString(String("k"), String()), String("v"));
    EXPECT_EQ(contentOf(copy.get()), (Content{"b=1", "a=2"}));
}

TEST(ResourceMap, CopiesTheLocaleAndThePropertiesGiven) {
    P<CLocale> locale = CLocale::fromString(String("fr-FR"));
    P<vexa::CVariantMap> properties = vexa::createVariantMap();
    properties->setString(String("k"), String("v"));
    auto map = vexa::makeObject<CResourceMap>(locale.get(), properties.get());
    // Both constructor arguments are copied, as setLocale copies its argument.
    EXPECT_NE(map->getLocale(), locale);
    EXPECT_NE(map->getProperties(), properties);
    EXPECT_EQ(map->getProperties()->getString(String("k"), String()), String("v"));

    map->setLocale(CLocale::fromString(String("fr-CA")).get());
    EXPECT_EQ(map->getLocale()->toString(), String("fr-CA"));

    P<vexa::IVariant> notAMap = vexa::createVariantString(String("x"));
    // A variant that is not a map fails in the constructor with CCastError.
    EXPECT_THROW(vexa::makeObject<CResourceMap>(locale.get(), notAMap.get()), vexa::CCastError);
}

// A collection starts without maps. Adding null and a map without locale leaves the German map as
// the target once the lenient "DEU_de" is set, and the target locale is kept as a copy.
TEST(ResourceCollection, FilesMapsUnderTheirLocaleText) {
    auto collection = vexa::makeObject<CResourceCollection>();
    EXPECT_FALSE(collection->getSourceMap());
    EXPECT_FALSE(collection->getTargetMap());

    P<CResourceMap> german = mapOf("de-DE", {{"a", "1"}});
    collection->addMap(german.get());
    collection->addMap(nullptr);
    collection->addMap(vexa::makeObject<CResourceMap>(nullptr).get());
    P<CLocale> target = CLocale::fromStringLenient(String("DEU_de"));
    collection->setTargetLocale(target.get());
    EXPECT_NE(collection->getTargetLocale(), target);
    EXPECT_EQ(collection->getTargetMap(), german);
    EXPECT_FALSE(collection->getSourceMap());

    // A second map with the same text replaces the first.
    P<CResourceMap> replacement = mapOf("de-DE");
    collection->addMap(replacement.get());
    // Lookup goes by locale text, so a freshly parsed "de-DE" finds the replacement; a null locale
    // finds nothing.
    EXPECT_EQ(collection->getMap(CLocale::fromString(String("de-DE")).get()), replacement);
    EXPECT_FALSE(collection->getMap(nullptr));
}

TEST(ResourceCollection, CloneSharesNothing) {
    auto collection = vexa::makeObject<CResourceCollection>();
    collection->setSourceLocale(CLocale::fromString(String("en-US")).get());
    collection->setTargetLocale(CLocale::fromString(String("de-DE")).get());
    collection->addMap(mapOf("en-US", {{"a", "Open"}}).get());
    collection->addMap(mapOf("de-DE", {{"a", "Öffnen"}}).get());
    collection->getProperties()->setString(String("k"), String("v"));

    // The clone has its own maps, locales, resources and properties. Changing its text and
    // properties leaves the original as it was.
    P<CResourceCollection> copy = collection->clone();
    EXPECT_NE(copy->getSourceMap(), collection->getSourceMap());
    EXPECT_NE(copy->getTargetLocale(), collection->getTargetLocale());
    EXPECT_EQ(contentOf(copy->getTargetMap().get()), (Content{"a=Öffnen"}));
    EXPECT_EQ(copy->getProperties()->getString(String("k"), String()), String("v"));

    vexa::interfaceCast<IStringResource>(copy->getTargetMap()->get(String("a")).get())->setString(String("x"));
    copy->getProperties()->setString(String("k"), String("w"));
    EXPECT_EQ(contentOf(collection->getTargetMap().get()), (Content{"a=Öffnen"}));
    EXPECT_EQ(collection->getProperties()->getString(String("k"), String()), String("v"));
}
