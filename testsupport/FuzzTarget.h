// A fuzz target is written once with PLV_FUZZ_TARGET(Name) { ... data, size ... }.
// In the normal test program it becomes a test that feeds every file of
// tests/data/fuzz/<Name>/ through the body; built by scripts/fuzz with
// PLV_FUZZING it becomes libFuzzer's entry point.
#pragma once

#include <cstddef>
#include <cstdint>

#ifdef PLV_FUZZING

// With PLV_FUZZING the macro forward-declares a static body function and defines libFuzzer's C
// entry point, which passes each input to that function and always returns 0. The macro ends with
// the body's signature, so the braces written after PLV_FUZZ_TARGET(Name) become that function's
// definition. The entry point has one fixed name, so only one target can be linked into each
// fuzzer program.
#define PLV_FUZZ_TARGET(Name)                                                   \
    static void plvFuzz##Name(const uint8_t* data, size_t size);                \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {   \
        plvFuzz##Name(data, size);                                              \
        return 0;                                                               \
    }                                                                           \
    static void plvFuzz##Name(const uint8_t* data, size_t size)

#else

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Without PLV_FUZZING the macro makes a GoogleTest test that reads each entry of
// PLV_TEST_DATA/fuzz/<Name> whole, in binary mode, and runs the body on its bytes. SCOPED_TRACE
// puts the file's path on any failure the body reports. A missing folder stops the test through
// ASSERT, and an empty folder fails the final check. Directory iteration has no fixed order, so
// the seeds run in no set sequence.
#define PLV_FUZZ_TARGET(Name)                                                             \
    static void plvFuzz##Name(const uint8_t* data, size_t size);                          \
    TEST(FuzzSeeds, Name) {                                                               \
        namespace fs = std::filesystem;                                                   \
        fs::path folder = fs::path(PLV_TEST_DATA) / "fuzz" / #Name;                       \
        ASSERT_TRUE(fs::is_directory(folder)) << folder;                                  \
        int seeds = 0;                                                                    \
        for (const auto& entry : fs::directory_iterator(folder)) {                        \
            std::ifstream in(entry.path(), std::ios::binary);                             \
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});            \
            SCOPED_TRACE(entry.path().string());                                          \
            plvFuzz##Name(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());  \
            ++seeds;                                                                      \
        }                                                                                 \
        EXPECT_GT(seeds, 0);                                                              \
    }                                                                                     \
    static void plvFuzz##Name(const uint8_t* data, size_t size)

#endif
