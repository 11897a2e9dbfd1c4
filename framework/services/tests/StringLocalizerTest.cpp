/*
 * Tests of the string localizer, which maps exact keys to texts and gives the caller's default
 * when neither it nor its parent has the key. The same lookup is reached through localize and
 * localizeText via the process-wide instance. Each test makes its own localizer, except the one
 * that works on the process-wide instance inside a CPrivateObjFactoryScope.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "framework/services/StringLocalizer.h"

using namespace vexa;

namespace {

P<IStringLocalizer> newLocalizer() {
    P<IStringLocalizer> out;
    return createObjectAs<CStringLocalizer>(out);
}

TEST(StringLocalizer, KeysAreLookedUpExactlyWithTheDefaultAsFallBack) {
    P<IStringLocalizer> texts = newLocalizer();
    EXPECT_EQ(texts->get(String("a.b"), String("Default")), String("Default"));
    texts->set(String("a.b"), String("Text"));
    EXPECT_EQ(texts->get(String("a.b"), String("Default")), String("Text"));
    EXPECT_EQ(texts->get(String("A.B"), String("Default")), String("Default"));         // case counts
    EXPECT_EQ(texts->get(String::fromUTF8("a.b"), String("Default")), String("Text"));  // any encoding
    texts->set(String("a.b"), String("Newer"));
    EXPECT_EQ(texts->get(String("a.b"), String("Default")), String("Newer"));
    // A null default comes back as null for a missing key, and a null key gets its default.
    EXPECT_TRUE(texts->get(String("x"), String(null))->isNull());
    EXPECT_EQ(texts->get(String(null), String("D")), String("D"));
    // Placeholders stay for the caller to fill.
    texts->set(String("vexa.CFileNotFoundError.Desc"), String("The file '%FILE%' was not found."));
    EXPECT_EQ(texts->get(String("vexa.CFileNotFoundError.Desc"), String("")),
              String("The file '%FILE%' was not found."));
}

TEST(StringLocalizer, EmptyTextsAreTextsNullOnesAreNot) {
    P<IStringLocalizer> texts = newLocalizer();
    texts->set(String("k"), String(""));
    EXPECT_EQ(texts->get(String("k"), String("D")), String(""));
    texts->set(String("k"), String(null));
    // Setting null takes away the key's own text, so the default answers again, while an empty
    // string is kept as a real text.
    EXPECT_EQ(texts->get(String("k"), String("D")), String("D"));
}

TEST(StringLocalizer, ParentsAnswerWhatTheChildLacks) {
    P<IStringLocalizer> parent = newLocalizer();
    P<IStringLocalizer> child = newLocalizer();
    parent->set(String("k"), String("P"));
    child->setParent(parent.get());
    EXPECT_EQ(child->get(String("k"), String("D")), String("P"));
    child->set(String("k"), String("C"));
    EXPECT_EQ(child->get(String("k"), String("D")), String("C"));
    child->clear();
    // clear empties only the child's own texts; its parent link survives, so the parent answers
    // again until the link is set to null.
    EXPECT_EQ(child->get(String("k"), String("D")), String("P"));
    child->setParent(nullptr);
    EXPECT_EQ(child->get(String("k"), String("D")), String("D"));
}

TEST(StringLocalizer, LocalizeUsesTheProcessWideLocalizer) {
    CPrivateObjFactoryScope scope;
    EXPECT_EQ(localize(String("plv.CParlavoFrame.menu.file.open"), String("&Open...")), String("&Open..."));
    get<IStringLocalizer>()->set(String("plv.CParlavoFrame.menu.file.open"), String::fromUTF8("\u00d6&ffnen..."));
    EXPECT_EQ(localize(String("plv.CParlavoFrame.menu.file.open"), String("&Open...")),
              String::fromUTF8("\u00d6&ffnen..."));
    get<IStringLocalizer>()->clear();
    // After clear on the process-wide localizer, localizeText also falls back to its default.
    EXPECT_EQ(localizeText(String("plv.CParlavoFrame.menu.file.open"), String("&Open...")), String("&Open..."));
}

TEST(StringLocalizer, LookupsAndUpdatesFromSeveralThreads) {
    P<IStringLocalizer> texts = newLocalizer();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&texts, t] {
            for (int i = 0; i < 500; ++i) {
                String key = String::fromUTF8("k" + std::to_string(i % 20));
                // Odd threads write and even ones read, each cycling over twenty keys, so keys are
                // read and replaced at the same time from four threads.
                if (t % 2)
                    texts->set(key, String::fromUTF8("v" + std::to_string(i)));
                else
                    texts->get(key, String("D"));
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    // Both writer threads write k3, so at the end it must hold some written value rather than the
    // default; the test does not check which one.
    EXPECT_FALSE(texts->get(String("k3"), String("D")) == String("D"));
}

}  // namespace
