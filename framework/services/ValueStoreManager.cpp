#include "framework/services/ValueStoreManager.h"

#include "framework/services/JsonValueStore.h"
#include "framework/services/XmlValueStore.h"
#include "framework/win32/RegistryValueStore.h"

namespace vexa {

P<IValueStoreManager>& Creator<IValueStoreManager>::create(P<IValueStoreManager>& out) {
    P<IValueStoreManager> manager;
    createObjectAs<CValueStoreManager>(manager);
    // The registry comes first, so that every "registry" URI ends there.
    P<IValueStoreFactory> registry;
    createObjectAs<win32::CRegistryValueStoreFactory>(registry);
    manager->addFactory(registry.get());
    registry.reset();
    P<IValueStoreFactory> xml;
    createObjectAs<CXmlValueStoreFactory>(xml);
    manager->addFactory(xml.get());
    xml.reset();
    P<IValueStoreFactory> json;
    createObjectAs<CJsonValueStoreFactory>(json);
    manager->addFactory(json.get());
    json.reset();
    out = std::move(manager);
    return out;
}

CValueStoreManager::CValueStoreManager() : mutex(createMutex()) {}

void CValueStoreManager::addFactory(IValueStoreFactory* factory) {
    if (!factory) return;
    CMutexLock lock(mutex);
    factories.emplace_back(factory);
}

void CValueStoreManager::removeFactory(IValueStoreFactory* factory) {
    CMutexLock lock(mutex);
    for (auto it = factories.begin(); it != factories.end(); ++it) {
        if (it->get() == factory) {
            factories.erase(it);
            return;
        }
    }
}

P<IValueStore> CValueStoreManager::createValueStore(IURI* uri, int32_t flags) {
    CMutexLock lock(mutex);
    // The factories run with the manager locked and may change the list on
    // this thread; the walk goes over the list as it was.
    std::vector<P<IValueStoreFactory>> snapshot = factories;
    for (const P<IValueStoreFactory>& factory : snapshot)
        if (P<IValueStore> store = factory->createValueStore(uri, flags)) return store;
    return nullptr;
}

}  // namespace vexa
