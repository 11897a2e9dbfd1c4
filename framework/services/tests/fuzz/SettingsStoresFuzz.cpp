// Arbitrary bytes as a settings file of each kind, XML and JSON. Whatever
// loads is walked down to its last value; a damaged file may raise the
// framework's errors, nothing else may happen.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/core/Exception.h"
#include "framework/services/JsonValueStore.h"
#include "framework/services/MemoryStream.h"
#include "framework/services/URI.h"
#include "framework/services/XmlValueStore.h"
#include "testsupport/FuzzTarget.h"

namespace {

using namespace vexa;

// One file per process, written anew for every input.
const std::filesystem::path& settingsPath() {
    static const struct Holder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("plv-fuzz-settings-" + std::to_string(::getpid()) + ".xml");
        ~Holder() { std::filesystem::remove(path); }
    } holder;
    return holder.path;
}

void walk(IValueStore* store, int depth) {
    P<IConstEnum> values = store->getValueNames();
    while (values->hasMoreElements()) {
        String name(enumNextString(values.get()));
        (void)store->getString(name, String());
        (void)store->getInt64(name, 0);
        (void)store->getDouble(name, 0.0);
        (void)store->getBool(name, false);
    }
    if (depth > 64) return;
    P<IConstEnum> subStores = store->getSubStoreNames();
    while (subStores->hasMoreElements()) {
        P<IValueStore> sub = store->openSubStore(String(enumNextString(subStores.get())), EValueStoreFlags::READ);
        if (sub) walk(sub.get(), depth + 1);
    }
}

}  // namespace

PLV_FUZZ_TARGET(SettingsStores) {
    {
        std::ofstream out(settingsPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    P<IURI> uri = createURIFromComponents(String("file"), String::fromUTF8(settingsPath().string()), String(),
                                          String(null), String(null), String(null), String(null));
    try {
        P<IValueStore> store;
        createObjectAs<CXmlValueStore>(store, uri.get(), EValueStoreFlags::READ);
        walk(store.get(), 0);
    } catch (const CException&) {
    }
    try {
        P<IValueStore> store;
        createObjectAs<CJsonValueStore>(store, uri.get(), EValueStoreFlags::READ);
        walk(store.get(), 0);
    } catch (const CException&) {
    }
    try {
        P<IValueStore> store;
        createObjectAs<CJsonValueStore>(store, static_cast<IURI*>(nullptr), EValueStoreFlags::READ);
        P<CMemoryIOStream> in = createMemoryIOStream(createMemoryBlock(int32_t(size), data).get());
        store->load(in.get());
        walk(store.get(), 0);
    } catch (const CException&) {
    }
}
