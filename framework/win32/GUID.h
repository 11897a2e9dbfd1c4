// The platform's GUID value and the factory that makes GUIDs.
#pragma once

#include "framework/core/GUID.h"
#include "platform/winapi/WinApi.h"

namespace vexa::win32 {

// The Windows view of a GUID: its 16-byte record.
class IWin32GUID : public virtual IBase {
public:
    virtual GUID getGUID() = 0;
};

class CGUID : public CObject, public virtual IGUID, public virtual IWin32GUID {
public:
    // A new random GUID (version 4, from the system's random source); raises
    // CException "Error create GUID" when the source fails.
    CGUID();
    explicit CGUID(const GUID& record);
    // Raises CException "Error create GUID" for text that is not a GUID.
    explicit CGUID(const String& text);

    String toString() override;
    String& toString(String& out) override;
    bool equals(IGUID* other) override;
    P<IGUID>& parse(P<IGUID>& out, const String& text) override;
    GUID getGUID() override { return record; }

private:
    GUID record;
};

class CGUIDFactory : public CObject, public virtual IGUIDFactory {
public:
    P<IGUID>& createGUID(P<IGUID>& out) override;
    P<IGUID>& createGUIDFromString(P<IGUID>& out, const String& text) override;
};

}  // namespace vexa::win32
