// Variant trees into JSON text, compact or indented.
#pragma once

#include <string>

#include "framework/services/Variant.h"

namespace vexa {

// Compact output has no white space at all; pretty output puts every member
// on its own line, indented by one TAB per level. Object members come in the
// map's key order. A printer serves one print at a time.
class CJsonPrinter : public CObject {
public:
    explicit CJsonPrinter(bool pretty);

    // A variant of a kind JSON has no form for prints as nothing.
    String print(IVariant* value);

private:
    void printValue(IVariant* value, std::u16string& out);
    void printMembers(IVariant* container, std::u16string& out);

    bool pretty;
    std::u16string indentation;
};

}  // namespace vexa
