// The process-wide pseudo-random number generator (MT19937), obtained with
// vexa::get<CMersenneTwisterRandomNumberGenerator>().
#pragma once

#include <cstdint>

#include "framework/core/Mutex.h"

namespace vexa {

// Its users include unique names of temporary files, so it is seeded from the
// operating system's random source rather than from the clock, whose value
// anybody can guess. Calls are serialised: the one generator is shared by
// every thread.
class CMersenneTwisterRandomNumberGenerator : public CObject {
public:
    static constexpr int32_t stateSize = 624;
    // The state index of a generator that was never seeded.
    static constexpr int32_t unseeded = stateSize + 1;
    // The seed a generator used before any seeding takes.
    static constexpr uint32_t defaultSeed = 5489;

    CMersenneTwisterRandomNumberGenerator();
    struct Unseeded {};
    // A generator that seeds itself with the default seed on first use.
    explicit CMersenneTwisterRandomNumberGenerator(Unseeded);

    uint32_t nextUInt32();

private:
    void seed(uint32_t value);
    void generate();

    uint32_t state[stateSize] = {};
    int32_t index = unseeded;
    P<IMutex> mutex;
};

}  // namespace vexa
