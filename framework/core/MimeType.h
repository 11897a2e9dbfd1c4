// A MIME type, from its text or from a file extension.
#pragma once

#include "framework/core/Create.h"
#include "framework/core/String.h"

namespace vexa {

class CMimeType : public CObject {
public:
    CMimeType() = default;
    // "type/subtype", or a file extension such as ".png" looked up in the
    // extension table; anything without exactly two parts raises CException
    // "Incomplete Mimetype: " with the text.
    explicit CMimeType(const String& text);
    CMimeType(const CMimeType& other);
    CMimeType& operator=(const CMimeType& other);

    String getType() const { return type; }
    String getSubtype() const { return subtype; }
    // type + "/" + subtype.
    String& toString(String& out) override;

private:
    String type;
    String subtype;
};

}  // namespace vexa
