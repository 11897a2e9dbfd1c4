/*
 * Implements the empty enumeration, whose reads always raise CEndOfEnumError, and the helpers that
 * read the next element and narrow it to IString.
 */
#include "framework/core/Enum.h"

#include "framework/core/Errors.h"

namespace vexa {

PC<IBase> CEmptyEnum::nextConstElement() {
    throw CEndOfEnumError(this);
}

P<IBase> CEmptyEnum::nextElement() {
    throw CEndOfEnumError(this);
}

P<IEnum> createEmptyEnum() {
    P<IEnum> out;
    return createObjectAs<CEmptyEnum>(out);
}

P<IString> enumNextString(IConstEnum* enumeration) {
    PC<IBase> element = enumeration->nextConstElement();
    // A non-string element gives a null pointer, not an error; only the end of the enumeration
    // throws, from the read above.
    return P<IString>(interfaceCast<IString>(element.get()));
}

P<IString> nextString(IEnum* enumeration) {
    P<IBase> element = enumeration->nextElement();
    return P<IString>(interfaceCast<IString>(element.get()));
}

}  // namespace vexa
