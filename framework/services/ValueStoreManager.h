// Value stores opened by URI: the factories that make them and the
// process-wide manager that asks its factories in turn.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/GlobalObjFactory.h"
#include "framework/core/Mutex.h"
#include "framework/services/ValueStore.h"

namespace vexa {

class IURI;

class IValueStoreFactory : public virtual IBase {
public:
    // Null when the factory does not serve the URI; the flags go to the new
    // store unchanged.
    virtual P<IValueStore> createValueStore(IURI* uri, int32_t flags) = 0;
};

// The manager asks its factories in the order they were added; the first
// store wins. A factory's error reaches the caller unchanged.
class IValueStoreManager : public virtual IValueStoreFactory {
public:
    virtual void addFactory(IValueStoreFactory* factory) = 0;
    // Removes the first entry of that factory; nothing happens when it has none.
    virtual void removeFactory(IValueStoreFactory* factory) = 0;
};

template <>
struct Creator<IValueStoreManager> {
    using Type = IValueStoreManager;
    // A manager that already opens registry, XML and JSON stores.
    static P<IValueStoreManager>& create(P<IValueStoreManager>& out);
};

class CValueStoreManager : public CObject, public virtual IValueStoreManager {
public:
    CValueStoreManager();

    void addFactory(IValueStoreFactory* factory) override;
    void removeFactory(IValueStoreFactory* factory) override;
    P<IValueStore> createValueStore(IURI* uri, int32_t flags) override;

private:
    P<IMutex> mutex;
    std::vector<P<IValueStoreFactory>> factories;
};

}  // namespace vexa
