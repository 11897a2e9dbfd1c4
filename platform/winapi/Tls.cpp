#include "platform/winapi/WinApi.h"

#include <climits>

namespace {

// Indexes are pthread keys; refusing those outside the key range keeps a wrong
// index from reaching the C library.
bool isKey(DWORD index) {
    return index < PTHREAD_KEYS_MAX;
}

}  // namespace

DWORD TlsAlloc() {
    pthread_key_t key;
    // No destructor: values stored in a slot belong to the caller.
    if (pthread_key_create(&key, nullptr) != 0 || !isKey(key)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return TLS_OUT_OF_INDEXES;
    }
    return static_cast<DWORD>(key);
}

BOOL TlsFree(DWORD index) {
    if (!isKey(index) || pthread_key_delete(static_cast<pthread_key_t>(index)) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

LPVOID TlsGetValue(DWORD index) {
    if (!isKey(index)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Cleared so that a caller can tell a stored null from a failure.
    SetLastError(ERROR_SUCCESS);
    return pthread_getspecific(static_cast<pthread_key_t>(index));
}

BOOL TlsSetValue(DWORD index, LPVOID value) {
    if (!isKey(index) || pthread_setspecific(static_cast<pthread_key_t>(index), value) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
