// The value boxes: one mutable number or flag as a counted object, so that it
// can be stored in value lists and arrays.
#pragma once

#include <cstdint>

#include "framework/core/Object.h"

namespace vexa {

// Each instance is its own interface: a value list asks for IInt, IInt64,
// IFloat, IDouble and IBool separately.
template <class T>
class IValueBox : public virtual IBase {
public:
    virtual void setValue(T value) = 0;
    virtual T getValue() = 0;
};

using IBool = IValueBox<bool>;
using IInt = IValueBox<int32_t>;
using IInt64 = IValueBox<int64_t>;
using IFloat = IValueBox<float>;
using IDouble = IValueBox<double>;

template <class T>
class TValueBox : public CObject, public IValueBox<T> {
public:
    explicit TValueBox(T value = T()) : value(value) {}
    void setValue(T newValue) override { value = newValue; }
    T getValue() override { return value; }

private:
    T value;
};

class CBool : public TValueBox<bool> {
public:
    using TValueBox::TValueBox;
};

class CInt : public TValueBox<int32_t> {
public:
    using TValueBox::TValueBox;
};

class CInt64 : public TValueBox<int64_t> {
public:
    using TValueBox::TValueBox;
};

class CFloat : public TValueBox<float> {
public:
    using TValueBox::TValueBox;
};

class CDouble : public TValueBox<double> {
public:
    using TValueBox::TValueBox;
};

}  // namespace vexa
