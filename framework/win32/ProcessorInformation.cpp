/*
 * Reads the processor's identification leaves and the system information once, in the constructor,
 * and keeps the results in fields that the getters return. Every query goes through a
 * ProcessorQueries: the platform set calls the real identification and system-information
 * functions, and a test can supply its own answers. identify first asks leaf 0 for the highest
 * standard leaf and the vendor, and the extended base leaf for the highest extended leaf. Each
 * later leaf is read only when those limits include it, so the fields of an absent leaf keep their
 * zero.
 */
#include "framework/win32/ProcessorInformation.h"

#include <cstring>

namespace vexa::win32 {

namespace {

// Extracts bits first through last inclusive, shifted down to bit 0, with a mask of last-first+1
// ones. For EAX 0x000306C3, bits 0-3 give 3, bits 4-7 give 12 and bits 8-11 give 6. Every width
// used here is below 32.
uint32_t bits(uint32_t value, int first, int last) {
    return (value >> first) & ((1u << (last - first + 1)) - 1u);
}

// Leaves report texts as the bytes of their registers, in this order.
void appendText(char* text, const uint32_t* registers, std::initializer_list<int> order) {
    // Copies four bytes of each listed register in turn, as they lie in memory. The caller's
    // buffer must hold four bytes per entry and stay zeroed beyond them so that the text ends.
    for (int index : order) {
        std::memcpy(text, &registers[index], 4);
        text += 4;
    }
}

constexpr uint32_t eax = 0, ebx = 1, ecx = 2, edx = 3;
constexpr uint32_t firstExtendedLeaf = 0x80000000;

}  // namespace

ProcessorQueries ProcessorQueries::platform() {
    ProcessorQueries queries;
    queries.identify = [](uint32_t leaf, uint32_t subLeaf, uint32_t registers[4]) {
        plv::winapi::identifyProcessor(leaf, subLeaf, registers);
    };
    queries.systemInfo = [](SYSTEM_INFO* info) { GetSystemInfo(info); };
    queries.nativeSystemInfo = [](SYSTEM_INFO* info) { GetNativeSystemInfo(info); };
    return queries;
}

// Uses the real platform queries; the other constructor takes queries a test has chosen.
CProcessorInformation::CProcessorInformation() : CProcessorInformation(ProcessorQueries::platform()) {}

CProcessorInformation::CProcessorInformation(const ProcessorQueries& queries) {
    identify(queries);
}

void CProcessorInformation::identify(const ProcessorQueries& queries) {
    uint32_t registers[4] = {};

    queries.identify(0, 0, registers);
    const uint32_t highestLeaf = registers[eax];
    char vendorText[13] = {};
    // The twelve vendor bytes come from EBX, EDX and ECX in that order; the thirteenth byte stays
    // zero and ends the text.
    appendText(vendorText, registers, {ebx, edx, ecx});
    vendor = String::fromCPText(vendorText);

    if (highestLeaf >= 1) {
        queries.identify(1, 0, registers);
        stepping = bits(registers[eax], 0, 3);
        model = bits(registers[eax], 4, 7);
        family = bits(registers[eax], 8, 11);
        processorType = bits(registers[eax], 12, 13);
        extendedModel = bits(registers[eax], 16, 19);
        extendedFamily = bits(registers[eax], 20, 27);
        brandIndex = bits(registers[ebx], 0, 7);
    }

    queries.identify(firstExtendedLeaf, 0, registers);
    const uint32_t highestExtendedLeaf = registers[eax];
    // The brand needs all three of its leaves; the buffer stays zeroed
    // behind the 48 bytes, so the text always ends.
    char brandText[64] = {};
    if (highestExtendedLeaf >= 0x80000004) {
        for (uint32_t leaf = 0; leaf < 3; ++leaf) {
            queries.identify(0x80000002 + leaf, 0, registers);
            appendText(brandText + 16 * leaf, registers, {eax, ebx, ecx, edx});
        }
    }
    // Some processors pad their brand with leading spaces.
    brand = String::fromCPText(brandText)->trim(' ');
    if (highestExtendedLeaf >= 0x80000006) {
        queries.identify(0x80000006, 0, registers);
        l2CacheLineSize = bits(registers[ecx], 0, 7);
        l2CacheAssociativity = bits(registers[ecx], 12, 15);
        l2CacheSize = bits(registers[ecx], 16, 31);
    }

    // Leaf 4 describes the caches; its first sub-leaf also counts the cores.
    if (highestLeaf >= 4) {
        queries.identify(4, 0, registers);
        // The field holds the core count less one, so a value of 7 in bits 26-31 gives 8.
        coresPerPackage = bits(registers[eax], 26, 31) + 1;
    }

    // The processor count comes from GetSystemInfo, while the architecture comes from the native
    // call, which reports the machine's own architecture even to a 32-bit process on a 64-bit
    // system.
    SYSTEM_INFO info{};
    queries.systemInfo(&info);
    numberOfProcessors = info.dwNumberOfProcessors;

    SYSTEM_INFO native{};
    queries.nativeSystemInfo(&native);
    switch (native.wProcessorArchitecture) {
        case PROCESSOR_ARCHITECTURE_AMD64:
            architecture = processorArchitectureX64;
            break;
        case PROCESSOR_ARCHITECTURE_ARM:
            architecture = processorArchitectureARM;
            break;
        // Any value other than AMD64 and ARM, including an unknown one, is reported as x86.
        default:
            architecture = processorArchitectureX86;
            break;
    }
}

P<IProcessorInformation> createProcessorInformation() {
    return makeObject<CProcessorInformation>();
}

}  // namespace vexa::win32
