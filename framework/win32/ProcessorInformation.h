// The processor the program runs on, read once when the object is made.
#pragma once

#include <cstdint>
#include <functional>

#include "framework/core/SystemInformation.h"
#include "platform/winapi/WinApi.h"

namespace vexa::win32 {

// Where the identification comes from; a test answers for a processor of
// its choosing.
struct ProcessorQueries {
    // EAX, EBX, ECX and EDX of the identification leaf and sub-leaf; zeros
    // for a leaf the processor does not have.
    std::function<void(uint32_t leaf, uint32_t subLeaf, uint32_t registers[4])> identify;
    std::function<void(SYSTEM_INFO* info)> systemInfo;
    std::function<void(SYSTEM_INFO* info)> nativeSystemInfo;

    // The processor and the system the program runs on.
    static ProcessorQueries platform();
};

class CProcessorInformation : public CObject, public virtual IProcessorInformation {
public:
    CProcessorInformation();
    explicit CProcessorInformation(const ProcessorQueries& queries);

    String getVendor() override { return vendor; }
    String getBrand() override { return brand; }
    uint32_t getStepping() override { return stepping; }
    uint32_t getModel() override { return model; }
    uint32_t getFamily() override { return family; }
    uint32_t getArchitecture() override { return architecture; }
    uint32_t getProcessorType() override { return processorType; }
    uint32_t getExtendedModel() override { return extendedModel; }
    uint32_t getExtendedFamily() override { return extendedFamily; }
    uint32_t getBrandIndex() override { return brandIndex; }
    uint32_t getL2CacheLineSize() override { return l2CacheLineSize; }
    uint32_t getL2CacheAssociativity() override { return l2CacheAssociativity; }
    uint32_t getL2CacheSize() override { return l2CacheSize; }
    uint32_t getNumberOfProcessors() override { return numberOfProcessors; }
    uint32_t getCoresPerPackage() override { return coresPerPackage; }

private:
    void identify(const ProcessorQueries& queries);

    String vendor;
    String brand;
    uint32_t stepping = 0;
    uint32_t model = 0;
    uint32_t family = 0;
    uint32_t processorType = 0;
    uint32_t extendedModel = 0;
    uint32_t extendedFamily = 0;
    uint32_t brandIndex = 0;
    uint32_t l2CacheLineSize = 0;
    uint32_t l2CacheAssociativity = 0;
    uint32_t l2CacheSize = 0;
    uint32_t numberOfProcessors = 0;
    uint32_t coresPerPackage = 0;
    uint32_t architecture = 0;
};

P<IProcessorInformation> createProcessorInformation();

}  // namespace vexa::win32
