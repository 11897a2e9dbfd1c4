/*
 * Implements the type-independent half of the frail array: the constructor creates a counted
 * holder of PFrail<IBase> entries, which the other methods append to, search linearly by address,
 * empty, or read by index after a range check.
 */
#include "framework/core/FrailArray.h"

#include "framework/core/Errors.h"
#include "framework/core/Number.h"

namespace vexa {

CFrailArrayTemplateBase::CFrailArrayTemplateBase() {
    createObject(entries, TSimpleArray<PFrail<IBase>>::defaultGrowStep);
}

void CFrailArrayTemplateBase::append(IBase* obj, bool owned) {
    entries->array.append(PFrail<IBase>(obj, owned));
}

bool CFrailArrayTemplateBase::removeObject(IBase* obj) {
    auto& list = entries->array;
    for (int32_t i = 0; i < list.getCount(); ++i) {
        if (list[i].get() == obj) {
            // Stops at the first match, so an object added twice keeps its later entry and needs a
            // second call to go.
            list.removeAt(i);
            return true;
        }
    }
    return false;
}

void CFrailArrayTemplateBase::clear() {
    entries->array.clear();
}

IBase* CFrailArrayTemplateBase::objectAt(int32_t index) {
    auto& list = entries->array;
    // An index of -1 is rejected like any other out-of-range value, and an empty list rejects
    // every index.
    if (index < 0 || index >= list.getCount())
        throw CInvalidArgError(String("index ") + intToString(index) + " (count " + intToString(list.getCount()) + ")",
                               String("TFrailArray::getAt"), this);
    return list[index].get();
}

}  // namespace vexa
