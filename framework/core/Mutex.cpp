#include "framework/core/Mutex.h"

namespace vexa {

IMutexFactory& getMutexFactory() {
    // Initialised once even when several threads ask at the same time; kept to
    // process exit.
    static P<IMutexFactory> factory = [] {
        P<IMutexFactory> made;
        createPlatformMutexFactory(made);
        return made;
    }();
    return *factory;
}

P<IMutex> createMutex() {
    P<IMutex> mutex;
    getMutexFactory().createMutex(mutex);
    return mutex;
}

}  // namespace vexa
