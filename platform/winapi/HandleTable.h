// The objects behind the handles of one family of find and list functions,
// so that a handle that was never handed out, or was closed, is refused
// instead of followed.
#pragma once

#include <memory>
#include <mutex>
#include <set>

namespace plv::winapi {

template <class T>
class HandleTable {
public:
    void* add(std::unique_ptr<T> object) {
        std::lock_guard<std::mutex> lock(mutex);
        return *live.insert(object.release()).first;
    }
    // Null for a handle that is not live.
    T* find(void* handle) {
        std::lock_guard<std::mutex> lock(mutex);
        auto found = live.find(static_cast<T*>(handle));
        return found == live.end() ? nullptr : *found;
    }
    // The object, no longer live; null for a handle that is not live.
    std::unique_ptr<T> take(void* handle) {
        std::lock_guard<std::mutex> lock(mutex);
        auto found = live.find(static_cast<T*>(handle));
        if (found == live.end()) return nullptr;
        std::unique_ptr<T> object(*found);
        live.erase(found);
        return object;
    }

private:
    std::mutex mutex;
    std::set<T*> live;
};

}  // namespace plv::winapi
