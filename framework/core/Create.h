// The one way framework objects are made.
#pragma once

#include <utility>

#include "framework/core/Object.h"

namespace vexa {

// Constructs a T (count 1) and hands its reference to `out` without adding one.
// A constructor that throws leaves `out` null and frees the storage.
template <class T, class... Args>
P<T>& createObject(P<T>& out, Args&&... args) {
    out.reset();
    out.attach(new T(std::forward<Args>(args)...));
    return out;
}

// Makes an object of class C and hands it over as the pointer type T.
template <class C, class T, class... Args>
P<T>& createObjectAs(P<T>& out, Args&&... args) {
    P<C> made;
    createObject(made, std::forward<Args>(args)...);
    out = std::move(made);
    return out;
}

template <class T, class... Args>
P<T> makeObject(Args&&... args) {
    P<T> out;
    createObject(out, std::forward<Args>(args)...);
    return out;
}

}  // namespace vexa
