#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "framework/core/GlobalObjFactory.h"
#include "framework/core/Random.h"

using namespace vexa;

TEST(Random, UnseededGeneratorGivesTheReferenceSequence) {
    CMersenneTwisterRandomNumberGenerator generator{CMersenneTwisterRandomNumberGenerator::Unseeded{}};
    const uint32_t reference[] = {3499211612u, 581869302u, 3890346734u, 3586334585u, 545404204u};
    for (uint32_t expected : reference) EXPECT_EQ(generator.nextUInt32(), expected);
    for (int i = 5; i < 9999; ++i) generator.nextUInt32();
    EXPECT_EQ(generator.nextUInt32(), 4123659995u);  // the 10000th output
}

// Seeded from the system's random source, two generators do not repeat each
// other the way two generators seeded in the same millisecond would.
TEST(Random, GeneratorsAreNotSeededFromTheClock) {
    std::set<uint32_t> firsts;
    for (int i = 0; i < 8; ++i) firsts.insert(makeObject<CMersenneTwisterRandomNumberGenerator>()->nextUInt32());
    EXPECT_GT(firsts.size(), 6u);
}

TEST(Random, SharedGeneratorServesManyThreads) {
    CPrivateObjFactoryScope scope;
    auto& generator = get<CMersenneTwisterRandomNumberGenerator>();
    std::vector<std::thread> threads;
    std::vector<std::vector<uint32_t>> drawn(4);
    for (auto& out : drawn)
        threads.emplace_back([&generator, &out] {
            for (int i = 0; i < 2000; ++i) out.push_back(generator->nextUInt32());
        });
    for (auto& thread : threads) thread.join();
    std::set<uint32_t> all;
    for (auto& out : drawn) all.insert(out.begin(), out.end());
    EXPECT_GT(all.size(), 7990u);  // no output handed to two threads
}
