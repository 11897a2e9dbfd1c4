// Hierarchical stores of typed settings: a store holds named values and named
// sub-stores, each of which is a store again. Value names and sub-store names
// are separate, so a store may hold a value and a sub-store of one name.
#pragma once

#include <cstdint>

#include "framework/core/Enum.h"
#include "framework/core/String.h"
#include "framework/services/MemoryBlock.h"
#include "framework/services/Stream.h"

namespace vexa {

// The access flags of a store, given when it is made and to openSubStore. A
// sub-store never has more access than the store it was opened from.
struct EValueStoreFlags {
    enum : int32_t { READ = 1, WRITE = 2 };
};

// Setters create a value or replace it, whatever type it had. Getters return
// the default for an absent value and set a non-null found indicator to
// whether the value was there. Back ends that do not offer an operation raise
// CMethodNotImplementedError from it; missing access raises
// CFileAccessDeniedError.
class IValueStore : public virtual IBase {
public:
    // Replaces the store's content with the content read from the stream.
    virtual void load(IInStream* in) = 0;
    // Writes the store's whole content to the stream.
    virtual void store(IOutStream* out) = 0;
    virtual int32_t getFlags() = 0;

    virtual void setString(const String& name, const String& value) = 0;
    virtual void setInt(const String& name, int32_t value) = 0;
    virtual void setInt64(const String& name, int64_t value) = 0;
    virtual void setBool(const String& name, bool value) = 0;
    virtual void setDouble(const String& name, double value) = 0;
    virtual void setBinary(const String& name, const P<IMemoryBlock>& value) = 0;
    virtual void setBinaryBytes(const String& name, const void* bytes, int32_t count) = 0;

    virtual String getString(const String& name, const String& defaultValue, bool* found = nullptr) = 0;
    virtual int32_t getInt(const String& name, int32_t defaultValue, bool* found = nullptr) = 0;
    virtual int64_t getInt64(const String& name, int64_t defaultValue, bool* found = nullptr) = 0;
    virtual bool getBool(const String& name, bool defaultValue, bool* found = nullptr) = 0;
    virtual double getDouble(const String& name, double defaultValue, bool* found = nullptr) = 0;
    // The default block may be null.
    virtual P<IMemoryBlock> loadBinary(const String& name, const P<IMemoryBlock>& defaultValue,
                                       bool* found = nullptr) = 0;

    // The named sub-store as a new store object on the same data. A missing
    // one is created when the flags include WRITE; otherwise the answer is null.
    virtual P<IValueStore> openSubStore(const String& name, int32_t flags) = 0;
    virtual bool hasValue(const String& name) = 0;
    virtual bool hasSubStore(const String& name) = 0;
    // The names as strings.
    virtual P<IConstEnum> getValueNames() = 0;
    virtual P<IConstEnum> getSubStoreNames() = 0;
    virtual void deleteValue(const String& name) = 0;
    virtual void deleteSubStore(const String& name) = 0;

    // Brings the back end up to date with the store's content.
    virtual void flush() = 0;
    // (Re)reads the content from the back end.
    virtual void prepare() = 0;
    // Copies this store's values and sub-stores into the target.
    virtual void assignTo(IValueStore* target) = 0;
};

}  // namespace vexa
