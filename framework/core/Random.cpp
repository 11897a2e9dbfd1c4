/*
 * Implements the MT19937 generator behind a mutex. seed fills the 624-word state, generate
 * regenerates all of it at once, and nextUInt32 hands out tempered words, regenerating whenever
 * the index passes the end. An index still at unseeded makes the first call seed with the default
 * seed before generating.
 */
#include "framework/core/Random.h"

#include <random>

namespace vexa {

CMersenneTwisterRandomNumberGenerator::CMersenneTwisterRandomNumberGenerator() : mutex(createMutex()) {
    // One 32-bit value from std::random_device is the whole seed.
    std::random_device source;
    seed(uint32_t(source()));
}

CMersenneTwisterRandomNumberGenerator::CMersenneTwisterRandomNumberGenerator(Unseeded) : mutex(createMutex()) {}

void CMersenneTwisterRandomNumberGenerator::seed(uint32_t value) {
    state[0] = value;
    for (int32_t i = 1; i < stateSize; ++i)
        state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + uint32_t(i);
    // Marks the state as used up, so the next call regenerates before it reads.
    index = stateSize;
}

void CMersenneTwisterRandomNumberGenerator::generate() {
    constexpr int32_t middle = 397;
    constexpr uint32_t matrix = 0x9908B0DFu;
    for (int32_t i = 0; i < stateSize; ++i) {
        uint32_t y = (state[i] & 0x80000000u) | (state[(i + 1) % stateSize] & 0x7FFFFFFFu);
        state[i] = state[(i + middle) % stateSize] ^ (y >> 1) ^ ((y & 1u) ? matrix : 0u);
    }
    index = 0;
}

uint32_t CMersenneTwisterRandomNumberGenerator::nextUInt32() {
    CMutexLock lock(mutex);
    // Both stateSize and unseeded pass this test; only unseeded also seeds first.
    if (index >= stateSize) {
        if (index == unseeded) seed(defaultSeed);
        generate();
    }
    // The tempering shifts and masks below scramble the raw state word before it is returned.
    uint32_t y = state[index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

}  // namespace vexa
