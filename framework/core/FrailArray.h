// The list that managers keep of their listeners, handlers and workers. An
// entry either owns its object (holds a reference) or is frail (holds none, so
// a listener can register itself without keeping itself alive; it removes
// itself before it goes away).
#pragma once

#include <cstdint>

#include "framework/core/SimpleArray.h"

namespace vexa {

// The part of every frail array that does not depend on the listener type.
// No lock of its own: the owner serialises the calls.
class CFrailArrayTemplateBase : public CObject {
public:
    using Entries = TCleaningSimpleArray<PFrail<IBase>>;

    CFrailArrayTemplateBase();
    // A copy would share the entries with its source.
    CFrailArrayTemplateBase(const CFrailArrayTemplateBase&) = delete;
    CFrailArrayTemplateBase& operator=(const CFrailArrayTemplateBase&) = delete;

    int32_t getCount() const { return entries->array.getCount(); }
    // Removes the first entry of the object, owned or not.
    bool removeObject(IBase* obj);
    // Drops every entry, releasing the owned ones.
    void clear();

protected:
    void append(IBase* obj, bool owned);
    // Raises CInvalidArgError outside 0 to count - 1.
    IBase* objectAt(int32_t index);

    P<Entries> entries;
};

template <class T>
class TFrailArray : public CFrailArrayTemplateBase {
public:
    // Keeps obj alive until it is removed or the list is destroyed; a null obj
    // appends an empty entry.
    void add(T* obj) { append(asBase(obj), true); }
    // Takes no reference: obj must remove itself before it is destroyed.
    void addFrail(T* obj) { append(asBase(obj), false); }
    bool remove(T* obj) { return removeObject(asBase(obj)); }
    // The entry's object with a reference added; null when the entry is empty
    // or its object is not a T.
    PFrail<T> getAt(int32_t index) { return PFrail<T>(dynamic_cast<T*>(objectAt(index)), true); }

private:
    static IBase* asBase(T* obj) { return obj ? static_cast<IBase*>(obj) : nullptr; }
};

}  // namespace vexa
