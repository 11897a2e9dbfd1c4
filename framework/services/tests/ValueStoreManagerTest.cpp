/*
 * Checks how CValueStoreManager picks a value store for a URI. The process-wide manager, reached
 * through get<IValueStoreManager>, must open XML and JSON files by extension and registry URIs. A
 * separate manager holding two CSchemeFactory instances shows that factories are asked in the
 * order they were added, that the first non-null answer wins, and that an exception from a factory
 * stops the search and reaches the caller.
 */
#include "framework/services/ValueStoreManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/Errors.h"
#include "framework/services/JsonValueStore.h"
#include "framework/services/XmlValueStore.h"
#include "framework/win32/RegistryValueStore.h"
#include "framework/win32/tests/TempFiles.h"

using namespace vexa;

namespace {

// Answers for one scheme with a store of its own, recording every request.
class CSchemeFactory : public CObject, public virtual IValueStoreFactory {
public:
    CSchemeFactory(const char16_t* scheme, std::vector<std::string>& asked) : scheme(scheme), asked(asked) {}
    // The scheme is logged before the failure check and the scheme test, so declined and failing
    // calls also appear in the log. lastFlags keeps the flags of the last call that was accepted.
    P<IValueStore> createValueStore(IURI* uri, int32_t flags) override {
        asked.push_back(String(scheme).toUTF8());
        if (failing) throw CError(String(u"factory failed"), String());
        if (!uri->isScheme(String(scheme))) return nullptr;
        lastFlags = flags;
        return makeObject<CJsonValueStore>(static_cast<IURI*>(nullptr), flags);
    }

    const char16_t* scheme;
    // Refers to the fixture's list, which must outlive the factory.
    std::vector<std::string>& asked;
    bool failing = false;
    int32_t lastFlags = -1;
};

class ValueStoreManagerTest : public test::TempFilesTest {
protected:
    P<IURI> uriOfText(const char16_t* text) { return createURIFromString(String(text)); }

    CPrivateObjFactoryScope scope;
    std::vector<std::string> asked;
};

}  // namespace

TEST_F(ValueStoreManagerTest, TheProcessManagerOpensXmlAndJsonFiles) {
    P<IValueStoreManager>& manager = get<IValueStoreManager>();
    ASSERT_TRUE(interfaceCast<CValueStoreManager>(manager.get()));
    enum Kind { none, xml, json };
    struct Case {
        std::string name;
        bool withScheme;
        Kind kind;
    } cases[] = {
        {"a.xml", true, xml},  {"b.XML", true, xml}, {"c.json", true, json}, {"d.Json", true, json},
        {"e.txt", true, none}, {"f", true, none},    {"g.xml", false, none},
    };
    for (const Case& c : cases) {
        // Rows with a scheme become file URIs in the temporary folder through uriOf. The others
        // stay scheme-less relative URIs, which the manager declines even for a .xml name.
        // Extensions match without case.
        P<IURI> uri = c.withScheme ? uriOf(c.name) : createURIFromString(String::fromUTF8(c.name));
        P<IValueStore> store = manager->createValueStore(uri.get(), EValueStoreFlags::READ);
        EXPECT_EQ(interfaceCast<CXmlValueStore>(store.get()) != nullptr, c.kind == xml) << c.name;
        EXPECT_EQ(interfaceCast<CJsonValueStore>(store.get()) != nullptr, c.kind == json) << c.name;
        // The flags passed in must reach the store that was made.
        if (store) EXPECT_EQ(store->getFlags(), EValueStoreFlags::READ) << c.name;
    }
    P<IURI> upperScheme = uriOfText(u"FILE:///tmp/plv-no-such-folder/settings.xml");
    // The scheme matches without case, and the file need not exist for a store to be made.
    EXPECT_TRUE(interfaceCast<CXmlValueStore>(manager->createValueStore(upperScheme.get(), 1).get()));
    // The registry comes first.
    P<IURI> registry = uriOfText(u"registry:HKEY_CURRENT_USER/Software/Parlavo");
    EXPECT_TRUE(interfaceCast<win32::CRegistryValueStore>(manager->createValueStore(registry.get(), 1).get()));
}

TEST_F(ValueStoreManagerTest, FactoriesAreAskedInOrderUntilOneAnswers) {
    P<CValueStoreManager> manager = makeObject<CValueStoreManager>();
    P<CSchemeFactory> first = makeObject<CSchemeFactory>(u"a", asked);
    P<CSchemeFactory> second = makeObject<CSchemeFactory>(u"b", asked);
    manager->addFactory(first.get());
    manager->addFactory(second.get());

    EXPECT_TRUE(manager->createValueStore(uriOfText(u"a:x").get(), 3));
    EXPECT_EQ(first->lastFlags, 3);
    EXPECT_TRUE(manager->createValueStore(uriOfText(u"b:x").get(), 1));
    EXPECT_EQ(manager->createValueStore(uriOfText(u"c:x").get(), 1), nullptr);
    // Each request walks from the first factory: a:x stops at a, b:x asks a then b, and c:x asks
    // both and gets null.
    EXPECT_EQ(asked, (std::vector<std::string>{"a", "a", "b", "a", "b"}));

    // A factory's error reaches the caller and ends the walk.
    asked.clear();
    // The failing factory throws before it looks at the scheme, so b:x never reaches the second
    // factory.
    first->failing = true;
    EXPECT_THROW(manager->createValueStore(uriOfText(u"b:x").get(), 1), CError);
    EXPECT_EQ(asked, std::vector<std::string>{"a"});

    // Removing a factory twice has no further effect. Afterwards b:x goes straight to the second
    // factory, and with no factories left the result is null.
    manager->removeFactory(first.get());
    manager->removeFactory(first.get());
    EXPECT_TRUE(manager->createValueStore(uriOfText(u"b:x").get(), 1));
    manager->removeFactory(second.get());
    EXPECT_EQ(manager->createValueStore(uriOfText(u"b:x").get(), 1), nullptr);
}
