/*
 * Checks that the service-control layer opens a manager only for the local machine, finds no
 * service under any name, and fails every service call with ERROR_INVALID_HANDLE. Each check
 * clears or reads the last error, so the tests also pin down which error code every failure leaves
 * behind.
 */
#include <gtest/gtest.h>

#include "platform/winapi/WinApi.h"

namespace {

TEST(Services, TheManagerOpensButFindsNoService) {
    // Both the narrowest and the widest manager rights are tried, so neither opening nor the
    // missing services depend on the access asked for.
    for (DWORD access : {SC_MANAGER_CONNECT, SC_MANAGER_ALL_ACCESS}) {
        SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, access);
        ASSERT_NE(manager, nullptr);
        for (const char16_t* name : {u"Spooler", u"wuauserv", u""}) {
            // The error is cleared first, so the check below proves OpenServiceW set
            // ERROR_SERVICE_DOES_NOT_EXIST itself rather than leaving a stale code.
            SetLastError(0);
            EXPECT_EQ(OpenServiceW(manager, name, SERVICE_ALL_ACCESS), nullptr);
            EXPECT_EQ(GetLastError(), ERROR_SERVICE_DOES_NOT_EXIST);
        }
        EXPECT_TRUE(CloseServiceHandle(manager));
        // After the first close the handle is no longer valid, so a second close must fail and say
        // so.
        EXPECT_FALSE(CloseServiceHandle(manager));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
    // Only a null machine name, meaning the local one, is accepted; any named machine is refused
    // as a bad parameter.
    EXPECT_EQ(OpenSCManagerW(u"other-machine", nullptr, SC_MANAGER_CONNECT), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Services, NoCallOnAServiceSucceeds) {
    SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    SERVICE_STATUS_PROCESS status{};
    SERVICE_STATUS stopped{};
    DWORD needed = 0, count = 0;
    // A manager handle is not a service handle, so it must be refused exactly like null by every
    // service call.
    for (SC_HANDLE handle : {manager, static_cast<SC_HANDLE>(nullptr)}) {
        SetLastError(0);
        EXPECT_FALSE(QueryServiceStatusEx(handle, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status),
                                          sizeof status, &needed));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_FALSE(StartServiceW(handle, 0, nullptr));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_FALSE(ControlService(handle, SERVICE_CONTROL_STOP, &stopped));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_FALSE(EnumDependentServicesW(handle, SERVICE_ACTIVE, nullptr, 0, &needed, &count));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
    CloseServiceHandle(manager);
}

}  // namespace
