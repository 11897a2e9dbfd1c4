/*
 * Tests processor identification against a scripted processor whose query leaves the test chooses.
 * `ScriptedProcessor` answers identification queries from a map keyed by leaf and sub-leaf, giving
 * zeros for any leaf it lacks. It fills both system-information callbacks with its processor
 * count, and gives them different architectures. `typicalProcessor` scripts one full set of
 * leaves. The tests then lower the highest reported leaves to show that fields from leaves beyond
 * them stay zero or empty. A final test runs the default constructor on the real machine.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "framework/win32/ProcessorInformation.h"

using namespace vexa;
using namespace vexa::win32;

namespace {

using Registers = std::array<uint32_t, 4>;

// A processor of the test's choosing: the leaves it answers; any other
// leaf gives zeros, as a processor without it would.
struct ScriptedProcessor {
    // Keys are (leaf, sub-leaf) pairs, so different sub-leaves of one leaf can answer differently.
    std::map<std::pair<uint32_t, uint32_t>, Registers> leaves;
    DWORD processors = 8;
    WORD architecture = PROCESSOR_ARCHITECTURE_AMD64;

    // A repeated call for the same pair replaces the earlier registers, which is how the tests
    // lower a leaf's answer.
    void leaf(uint32_t number, Registers registers, uint32_t subLeaf = 0) { leaves[{number, subLeaf}] = registers; }
    // A text spread over the registers as the processor reports it.
    static Registers text(const char* sixteen) {
        Registers registers{};
        // Exactly sixteen bytes are copied in memory order, so every argument must have at least
        // sixteen characters. Each brand piece below has exactly sixteen.
        std::memcpy(registers.data(), sixteen, 16);
        return registers;
    }
    // Each call builds a fresh object from the scripted answers. The lambdas capture this and read
    // the map as it is when they are called.
    P<CProcessorInformation> identify() const {
        ProcessorQueries queries;
        queries.identify = [this](uint32_t leaf, uint32_t subLeaf, uint32_t registers[4]) {
            auto found = leaves.find({leaf, subLeaf});
            // A leaf that was never scripted fills all four registers with zero.
            for (int i = 0; i < 4; ++i) registers[i] = found == leaves.end() ? 0 : found->second[size_t(i)];
        };
        queries.systemInfo = [this](SYSTEM_INFO* info) {
            info->dwNumberOfProcessors = processors;
            // A 32-bit program on a 64-bit system sees the emulated processor here.
            info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_INTEL;
        };
        // Only this callback reports the architecture the test sets. The architecture test below
        // expects the result to follow this one rather than the emulated one.
        queries.nativeSystemInfo = [this](SYSTEM_INFO* info) {
            info->dwNumberOfProcessors = processors;
            info->wProcessorArchitecture = architecture;
        };
        return makeObject<CProcessorInformation>(queries);
    }
};

// Vendor "GenuineIntel": EBX "Genu", EDX "ineI", ECX "ntel".
constexpr uint32_t genu = 0x756E6547, inei = 0x49656E69, ntel = 0x6C65746E;

ScriptedProcessor typicalProcessor() {
    ScriptedProcessor cpu;
    // The first register is the highest standard leaf the processor claims. The test with 0x3
    // shows that leaf 4, past that limit, is then ignored.
    cpu.leaf(0, {0x16, genu, ntel, inei});
    // Stepping 10, model 14, family 6, type 0, extended model 9, extended
    // family 0; brand index 0x21; leaf 1 claims 16 logical processors.
    cpu.leaf(1, {0x000906EA, 0x00100821, 0, 0});
    // The test expects 8 cores per package to come from this leaf.
    cpu.leaf(4, {0x1C004121, 0, 0, 0});
    // The highest extended leaf is 0x80000008, which covers the brand leaves and leaf 0x80000006.
    cpu.leaf(0x80000000, {0x80000008, 0, 0, 0});
    // The brand starts with six spaces and the last piece ends with three. The test expects both
    // runs to be dropped.
    cpu.leaf(0x80000002, ScriptedProcessor::text("      Intel(R) C"));
    cpu.leaf(0x80000003, ScriptedProcessor::text("ore(TM) i7-8700 "));
    cpu.leaf(0x80000004, ScriptedProcessor::text("CPU @ 3.20GHz   "));
    // 64-byte lines, associativity code 6, 256 KB.
    cpu.leaf(0x80000006, {0, 0, 0x01006040, 0});
    return cpu;
}

TEST(ProcessorInformation, DecodesTheIdentificationLeaves) {
    P<CProcessorInformation> info = typicalProcessor().identify();
    EXPECT_EQ(info->getVendor(), String("GenuineIntel"));
    EXPECT_EQ(info->getBrand(), String("Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz")) << "without the padding";
    const std::pair<const char*, uint32_t> fields[] = {
        {"stepping", info->getStepping()},
        {"model", info->getModel()},
        {"family", info->getFamily()},
        {"processor type", info->getProcessorType()},
        {"extended model", info->getExtendedModel()},
        {"extended family", info->getExtendedFamily()},
        {"brand index", info->getBrandIndex()},
        {"L2 line size", info->getL2CacheLineSize()},
        {"L2 associativity", info->getL2CacheAssociativity()},
        {"L2 size", info->getL2CacheSize()},
        {"cores per package", info->getCoresPerPackage()},
        {"processors", info->getNumberOfProcessors()},
        {"architecture", info->getArchitecture()},
    };
    // The processor count of 8 comes from the system-information callbacks, not from the 16 that
    // leaf 1 claims.
    const uint32_t expected[] = {10, 14, 6, 0, 9, 0, 0x21, 64, 6, 256, 8, 8, processorArchitectureX64};
    for (size_t i = 0; i < std::size(fields); ++i) EXPECT_EQ(fields[i].second, expected[i]) << fields[i].first;
}

TEST(ProcessorInformation, LeavesTheProcessorLacksLeaveTheirFieldsEmpty) {
    ScriptedProcessor older = typicalProcessor();
    // With the highest extended leaf at 0x80000003, leaf 0x80000004 is out of range. The brand
    // comes out empty even though its first two pieces are still scripted, and the L2 fields read
    // zero.
    older.leaf(0x80000000, {0x80000003, 0, 0, 0});
    older.leaf(0, {0x3, genu, ntel, inei});
    P<CProcessorInformation> info = older.identify();
    EXPECT_EQ(info->getBrand(), String(""));
    EXPECT_EQ(info->getL2CacheLineSize(), 0u);
    EXPECT_EQ(info->getL2CacheSize(), 0u);
    EXPECT_EQ(info->getCoresPerPackage(), 0u) << "leaf 4 is past the highest leaf";
    // Leaf 1 is below the new standard limit of 3, so the family is still decoded.
    EXPECT_EQ(info->getFamily(), 6u);

    // With no leaves scripted, leaf 0 reports zero for both the highest leaf and the vendor words.
    // The vendor is then expected to be an empty string.
    P<CProcessorInformation> none = ScriptedProcessor().identify();
    EXPECT_EQ(none->getVendor(), String(""));
    EXPECT_EQ(none->getBrand(), String(""));
    EXPECT_EQ(none->getStepping(), 0u);
}

TEST(ProcessorInformation, TheArchitectureIsTheNativeOne) {
    const std::pair<WORD, uint32_t> cases[] = {
        {PROCESSOR_ARCHITECTURE_AMD64, processorArchitectureX64},
        {PROCESSOR_ARCHITECTURE_INTEL, processorArchitectureX86},
        {PROCESSOR_ARCHITECTURE_ARM, processorArchitectureARM},
        {PROCESSOR_ARCHITECTURE_ARM64, 0},
        {PROCESSOR_ARCHITECTURE_UNKNOWN, 0},
    };
    for (const auto& [native, expected] : cases) {
        ScriptedProcessor cpu = typicalProcessor();
        cpu.architecture = native;
        EXPECT_EQ(cpu.identify()->getArchitecture(), expected) << native;
    }
}

TEST(ProcessorInformation, OfThisMachine) {
    P<IProcessorInformation> info = makeObject<CProcessorInformation>();
    // The count must agree with the online processor count from sysconf.
    EXPECT_EQ(info->getNumberOfProcessors(), uint32_t(sysconf(_SC_NPROCESSORS_ONLN)));
#if defined(__x86_64__)
    // Only on x86-64 is a twelve-character vendor and the x64 architecture expected.
    EXPECT_EQ(info->getVendor()->length(), 12);
    EXPECT_EQ(info->getArchitecture(), uint32_t(processorArchitectureX64));
    EXPECT_GT(info->getFamily(), 0u);
#endif
    const String brand = info->getBrand();
    // Whatever the brand on this machine, it must carry no leading or trailing space.
    EXPECT_FALSE(brand->startsWith(" ") || brand->endsWith(" "));
}

}  // namespace
