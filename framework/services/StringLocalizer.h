// Lookup of user-visible texts by key. Every text in the code carries its
// English default beside its key; the table holds the texts of the loaded
// language packs, so the program runs in English when none is loaded.
#pragma once

#include "framework/core/GlobalObjFactory.h"
#include "framework/core/Mutex.h"
#include "framework/core/String.h"
#include "framework/core/ValueList.h"

namespace vexa {

class IStringLocalizer : public virtual IBase {
public:
    // Removes every text.
    virtual void clear() = 0;
    // The localiser asked for keys that this one has no text for; may be null.
    virtual void setParent(IStringLocalizer* parent) = 0;
    // Stores the text for the key, replacing an earlier one.
    virtual void set(const String& key, const String& text) = 0;
    // The text for the key (case-sensitive), else the parent's answer, else
    // the default. An empty text counts as found; a null text does not.
    virtual String get(const String& key, const String& defaultText) = 0;
};

template <>
struct Creator<IStringLocalizer> {
    using Type = IStringLocalizer;
    static P<IStringLocalizer>& create(P<IStringLocalizer>& out);
};

class CStringLocalizer : public CObject, public virtual IStringLocalizer {
public:
    CStringLocalizer();
    ~CStringLocalizer() override;

    void clear() override;
    void setParent(IStringLocalizer* parent) override;
    void set(const String& key, const String& text) override;
    String get(const String& key, const String& defaultText) override;

private:
    // Key to text, with case.
    CValueList table{true};
    P<IStringLocalizer> parent;
    P<IMutex> mutex;
};

// The text for the key from the process-wide localiser, else the default.
// Placeholders such as "%FILE%" stay in the text for the caller to replace.
String localizeText(const String& key, const String& defaultText);
String localize(const String& key, const String& defaultText);

}  // namespace vexa
