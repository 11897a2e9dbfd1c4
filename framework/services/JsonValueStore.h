// The value store over a JSON file: the file holds one object, the store keeps
// it in memory and sub-stores are the nested objects. The file is written
// only by flush.
#pragma once

#include <cstdint>

#include "framework/services/ValueStoreManager.h"
#include "framework/services/Variant.h"

namespace vexa {

// The file is UTF-8 without a byte-order mark (a file in the code page still
// reads). Value reads other than getString need READ, changes and flush
// need WRITE; structure queries need neither. A sub-store shares its map with
// its parent, so a change through either is one change.
class CJsonValueStore : public CObject, public virtual IValueStore {
public:
    // Reads an existing file at once, whatever the flags, so that a store
    // opened only for writing keeps what the file held. Text that is not JSON
    // raises the reader's error; a top-level value that is no object gives an
    // empty store.
    CJsonValueStore(IURI* uri, int32_t flags);

    // A store over an existing map, without a file; only openSubStore makes one.
    static P<CJsonValueStore> constructSubStore(CVariantMap* map, int32_t flags);

    // Replaces the content with the JSON read from the stream and detaches
    // the store from its file, so flush writes nothing after it. Text that is
    // not JSON leaves the store as it was.
    void load(IInStream* in) override;
    // The JSON text of the content as UTF-8, then the stream's flush.
    void store(IOutStream* out) override;
    int32_t getFlags() override { return flags; }

    void setString(const String& name, const String& value) override;
    void setInt(const String& name, int32_t value) override;
    void setInt64(const String& name, int64_t value) override;
    void setBool(const String& name, bool value) override;
    void setDouble(const String& name, double value) override;
    void setBinary(const String& name, const P<IMemoryBlock>& value) override;
    void setBinaryBytes(const String& name, const void* bytes, int32_t count) override;

    // Getters give the default for an entry of another kind, except that
    // getDouble also reads whole numbers (a double that is whole is written
    // as one) and getBool also reads the string "true".
    String getString(const String& name, const String& defaultValue, bool* found = nullptr) override;
    // A number outside the 32-bit range gives the default.
    int32_t getInt(const String& name, int32_t defaultValue, bool* found = nullptr) override;
    int64_t getInt64(const String& name, int64_t defaultValue, bool* found = nullptr) override;
    bool getBool(const String& name, bool defaultValue, bool* found = nullptr) override;
    double getDouble(const String& name, double defaultValue, bool* found = nullptr) override;
    P<IMemoryBlock> loadBinary(const String& name, const P<IMemoryBlock>& defaultValue, bool* found = nullptr) override;

    // An entry of another kind is replaced by an empty object when the
    // sub-store is created.
    P<IValueStore> openSubStore(const String& name, int32_t flags) override;
    // True for an entry of any kind, sub-stores included.
    bool hasValue(const String& name) override;
    bool hasSubStore(const String& name) override;
    // Every key in key order, sub-store names included.
    P<IConstEnum> getValueNames() override;
    P<IConstEnum> getSubStoreNames() override;
    // Both remove the entry whatever its kind.
    void deleteValue(const String& name) override;
    void deleteSubStore(const String& name) override;

    // Rewrites the whole file.
    void flush() override;
    // Reads the file again; a file that is gone gives an empty store, one that
    // does not parse leaves the store as it was.
    void prepare() override;
    // Unsigned numbers arrive as signed ones; null and array entries are skipped.
    void assignTo(IValueStore* target) override;

private:
    CJsonValueStore(CVariantMap* map, int32_t flags);

    void checkAccess(int32_t needed, const char* message);
    template <class Kind>
    Kind* entry(const String& name);

    // Indented output, so that people can read and edit the file.
    bool prettyPrint = true;
    int32_t flags;
    P<IURI> uri;
    P<CVariantMap> map;
};

class CJsonValueStoreFactory : public CObject, public virtual IValueStoreFactory {
public:
    // "file" URIs whose extension is ".json", in any letter case.
    P<IValueStore> createValueStore(IURI* uri, int32_t flags) override;
};

}  // namespace vexa
