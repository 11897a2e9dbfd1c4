/*
 * Checks TlsAlloc, TlsGetValue, TlsSetValue and TlsFree. A fresh slot reads null in every thread,
 * each thread keeps its own value, and an index outside the slots is refused.
 */
#include "platform/winapi/WinApi.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(Tls, SlotIsNullUntilSetAndSeparatePerThread) {
    const DWORD index = TlsAlloc();
    ASSERT_NE(index, TLS_OUT_OF_INDEXES);
    int mine = 0, theirs = 0;

    // A failure code is set first, so the check proves that TlsGetValue resets the error when it
    // reads a stored null.
    SetLastError(ERROR_GEN_FAILURE);
    EXPECT_EQ(TlsGetValue(index), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << "a stored null must read as success";

    ASSERT_TRUE(TlsSetValue(index, &mine));
    // The other thread sees null in the slot the main thread has set, and its own value does not
    // change the main thread's.
    std::thread other([&] {
        EXPECT_EQ(TlsGetValue(index), nullptr);
        EXPECT_TRUE(TlsSetValue(index, &theirs));
        EXPECT_EQ(TlsGetValue(index), &theirs);
    });
    other.join();
    EXPECT_EQ(TlsGetValue(index), &mine);
    EXPECT_TRUE(TlsFree(index));

    // A new slot (it may well reuse the index) starts empty in every thread.
    const DWORD again = TlsAlloc();
    ASSERT_NE(again, TLS_OUT_OF_INDEXES);
    EXPECT_EQ(TlsGetValue(again), nullptr);
    EXPECT_TRUE(TlsFree(again));
}

TEST(Tls, IndexOutsideTheSlotsIsRefused) {
    // TLS_OUT_OF_INDEXES is used as an index that can never be allocated.
    EXPECT_EQ(TlsGetValue(TLS_OUT_OF_INDEXES), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    int value = 0;
    EXPECT_FALSE(TlsSetValue(TLS_OUT_OF_INDEXES, &value));
    EXPECT_FALSE(TlsFree(TLS_OUT_OF_INDEXES));
}

}  // namespace
