// The value store over an XML file: values are the attributes of the store's
// element and sub-stores its child elements. Every change is written to the
// file at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/services/URI.h"
#include "framework/services/ValueStoreManager.h"

class TiXmlDocument;
class TiXmlElement;

namespace vexa {

// The file: a UTF-8 byte-order mark, then the root element ("valuestore" in a
// file the store makes) printed with a TAB per level and LF line ends. Value
// reads need READ and changes WRITE, so a store opened for reading never
// writes; structure queries need neither.
class CXmlValueStore : public CObject, public virtual IValueStore {
public:
    // The root store of a file; an existing file is read at once, a missing
    // one is not created before the first change. A file that is not
    // well-formed XML raises CParseError.
    CXmlValueStore(IURI* uri, int32_t flags);
    ~CXmlValueStore() override;

    // A sub-store on the first child element of that escaped name under the
    // parent's element; only openSubStore makes one.
    static P<CXmlValueStore> constructChild(CXmlValueStore* parent, const std::string& element, int32_t flags);

    void load(IInStream* in) override;
    void store(IOutStream* out) override;
    int32_t getFlags() override { return flags; }

    void setString(const String& name, const String& value) override;
    void setInt(const String& name, int32_t value) override;
    void setInt64(const String& name, int64_t value) override;
    void setBool(const String& name, bool value) override;
    void setDouble(const String& name, double value) override;
    void setBinary(const String& name, const P<IMemoryBlock>& value) override;
    void setBinaryBytes(const String& name, const void* bytes, int32_t count) override;

    String getString(const String& name, const String& defaultValue, bool* found = nullptr) override;
    // An empty text reads as 0; a text that is not a number raises CParseError.
    int32_t getInt(const String& name, int32_t defaultValue, bool* found = nullptr) override;
    int64_t getInt64(const String& name, int64_t defaultValue, bool* found = nullptr) override;
    // True exactly for the text "true".
    bool getBool(const String& name, bool defaultValue, bool* found = nullptr) override;
    double getDouble(const String& name, double defaultValue, bool* found = nullptr) override;
    P<IMemoryBlock> loadBinary(const String& name, const P<IMemoryBlock>& defaultValue, bool* found = nullptr) override;

    P<IValueStore> openSubStore(const String& name, int32_t flags) override;
    bool hasValue(const String& name) override;
    bool hasSubStore(const String& name) override;
    P<IConstEnum> getValueNames() override;
    P<IConstEnum> getSubStoreNames() override;
    void deleteValue(const String& name) override;
    // Removes the first sub-store of that name with everything under it.
    void deleteSubStore(const String& name) override;

    // Writes the whole file once anything has changed since the store was made.
    void flush() override;
    // Reads the file again when it exists; when it does not parse, the store
    // keeps what it held.
    void prepare() override;
    void assignTo(IValueStore* target) override;

    // Names as they stand in the file. A name that does not begin with a
    // letter or "_" gets "__L__" in front; a blank becomes "__32__", and any
    // other character that XML does not allow in a name "__" + its decimal
    // code + "__", so that every name gives a file that reads back.
    static std::string escapeName(const String& name);
    // Removes every "__L__", then turns the codes that escaping makes back
    // into their characters.
    static String unescapeName(const std::string& name);

private:
    CXmlValueStore(CXmlValueStore* parent, const std::string& element, int32_t flags);

    // Null for a sub-store whose element has been deleted since it was opened.
    TiXmlElement* element();
    TiXmlElement* elementForReading();
    TiXmlElement* elementForWriting();
    CXmlValueStore& root();
    void checkAccess(int32_t needed, const char* message);
    void recordChange();

    std::unique_ptr<TiXmlDocument> ownedDocument;
    P<CXmlValueStore> parent;
    // The escaped name of this sub-store's element; empty in the root.
    std::string elementName;
    CURI uri;
    bool modified = false;
    int32_t flags;
};

class CXmlValueStoreFactory : public CObject, public virtual IValueStoreFactory {
public:
    // "file" URIs whose extension is ".xml", in any letter case.
    P<IValueStore> createValueStore(IURI* uri, int32_t flags) override;
};

}  // namespace vexa
