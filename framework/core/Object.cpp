/*
 * Holds the out-of-line parts of the object model: deletion when the last reference is released,
 * type names for messages, and the walk behind interface casts. A cast first asks the object's
 * queryInterface. It then follows a named delegate, or tries the object itself and after that its
 * aggregated parts in list order. castToIBase follows delegates only.
 */
#include "framework/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "framework/core/Exception.h"
#include "framework/core/String.h"

namespace vexa {

void CReferencable::release() {
    // atomicDecrement is false only for the release that takes the count to zero, so exactly one
    // caller goes on to delete.
    if (atomicDecrement(count)) return;
    // While the destructor runs, a temporary counted pointer to this object must
    // not reach zero a second time.
    count = deadCount;
    deleteThis();
}

// Virtual, so a class can change how it frees itself.
void CReferencable::deleteThis() {
    delete this;
}

String& CObject::toString(String& out) {
    out = String::fromCPText((typeNameOf(this) + " object").c_str());
    return out;
}

std::string typeName(const std::type_info& type) {
    int status = 0;
    // The demangled buffer is allocated with malloc and freed with std::free. If demangling fails,
    // the raw implementation name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    return "class " + name;
}

std::string typeNameOf(const IBase* object) {
    return object ? typeName(typeid(*object)) : std::string("class <null>");
}

namespace detail {

void* interfaceCastStep(IBase* object, const std::type_info& wanted, bool followDelegate, void* (*tryCast)(IBase*)) {
    if (!object) return nullptr;
    IBase* delegate = nullptr;
    PartEntry* parts = nullptr;
    if (!object->queryInterface(wanted, delegate, parts)) return nullptr;
    // A followed delegate answers in place of the object, and the object's own parts are then not
    // tried.
    if (delegate && followDelegate) return interfaceCastStep(delegate, wanted, true, tryCast);
    if (void* hit = tryCast(object)) return hit;
    for (PartEntry* entry = parts; entry; entry = entry->next) {
        // Parts are searched without following their delegates; the first part that yields the
        // interface wins.
        if (void* hit = interfaceCastStep(entry->part, wanted, false, tryCast)) return hit;
    }
    return nullptr;
}

void throwCastError(IBase* object, const std::type_info& wanted) {
    throw CCastError(object, wanted);
}

}  // namespace detail

IBase* castToIBase(IBase* object) {
    if (!object) return nullptr;
    IBase* current = object;
    // A delegate chain that loops back on itself would never end; it is a cast
    // that cannot succeed.
    for (int depth = 0; depth < 1024; ++depth) {
        IBase* delegate = nullptr;
        PartEntry* parts = nullptr;
        // A refusal anywhere on the chain breaks out to the CCastError below, just as running past
        // 1024 links does.
        if (!current->queryInterface(typeid(IBase), delegate, parts)) break;
        if (!delegate) return current;
        current = delegate;
    }
    throw CCastError(object, typeid(IBase));
}

}  // namespace vexa
