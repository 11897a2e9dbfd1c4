/*
 * Keeps the top-level object of a JSON settings file in memory as a variant map. The constructor
 * reads the file through prepare, and only flush writes it back, rewriting the whole file through
 * win32::saveFile and store. Sub-stores are further CJsonValueStore objects built over nested maps
 * of the same tree, so a change made through any of them lands in the one map that the root store
 * flushes. Setters and most getters check the flags first, then look the entry up by kind with
 * entry<Kind> and fall back to the caller's default. assignTo walks the keys and copies them into
 * any other IValueStore, going down into nested objects.
 */
#include "framework/services/JsonValueStore.h"

#include <limits>
#include <string>

#include "framework/core/Array.h"
#include "framework/core/Errors.h"
#include "framework/core/System.h"
#include "framework/core/URIErrors.h"
#include "framework/services/JsonParser.h"
#include "framework/services/JsonPrinter.h"
#include "framework/services/StringLocalizer.h"
#include "framework/services/TextFile.h"
#include "framework/services/URI.h"
#include "framework/win32/SafeSave.h"

namespace vexa {

namespace {

// Far beyond any settings the program writes; a larger file is refused by
// its size before it is read.
constexpr int64_t largestSettingsFile = int64_t(64) << 20;

// 64 << 20 is 67,108,864 bytes. A size equal to that passes; one byte more throws CFileError
// naming the URI.
void checkSize(int64_t size, IURI* uri) {
    if (size > largestSettingsFile)
        throw CFileError(localize(String("vexa.CJsonValueStore.TooLarge"),
                                  String("The settings file '%URI%' is too large (more than 64 MB).")),
                         uri);
}

// Any parsed top-level value that does not cast to a map, such as an array, a number or null,
// gives a new empty map. The store therefore always has an object to work on.
P<CVariantMap> objectOrEmpty(const P<IVariant>& parsed) {
    P<CVariantMap> object(castToVariantMap(parsed.get()));
    return object ? object : createVariantMap();
}

}  // namespace

// ---- creation -----------------------------------------------------------------------------

CJsonValueStore::CJsonValueStore(IURI* uri, int32_t flags)
    : flags(flags), uri(uri ? uri->clone() : nullptr), map(createVariantMap()) {
    // The map starts empty, so a store made with a null URI stays empty and prepare returns at
    // once.
    prepare();
}

// A store made this way has no URI, so flush returns without writing, and its access errors name
// no file.
CJsonValueStore::CJsonValueStore(CVariantMap* map, int32_t flags) : flags(flags), map(map) {}

P<CJsonValueStore> CJsonValueStore::constructSubStore(CVariantMap* map, int32_t flags) {
    P<CJsonValueStore> store;
    store.attach(new CJsonValueStore(map, flags));
    return store;
}

// The needed bit must be present in this store's flags. For example, a store opened with READ
// alone throws CFileAccessDeniedError with the given message on any setter.
void CJsonValueStore::checkAccess(int32_t needed, const char* message) {
    if ((flags & needed) == 0) throw CFileAccessDeniedError(String(message), uri.get());
}

template <class Kind>
Kind* CJsonValueStore::entry(const String& name) {
    // Gives null both for a missing key and for an entry of another kind. A string stored under
    // "width" therefore reads through entry<CVariantInt64> as absent.
    return interfaceCast<Kind>(map->find(name).get());
}

// ---- the file -------------------------------------------------------------------------------

void CJsonValueStore::prepare() {
    if (!uri) return;
    // Read whatever the flags say: a store that may only write must still
    // keep the entries it was not asked to change when it writes the file.
    if (!get<ISystem>()->fileExists(uri.get())) {
        // When prepare runs again after the file is gone, this also drops whatever the store held
        // before.
        map = createVariantMap();
        return;
    }
    // The size is checked before any byte is parsed. A parse error thrown on the next line leaves
    // the old map in place, because the assignment never happens.
    checkSize(int64_t(get<ISystem>()->getFileSize(uri.get())), uri.get());
    // UTF-8, as the store writes; bytes that are not UTF-8 come from an editor
    // that wrote the code page, and are read so.
    map = objectOrEmpty(CJsonParser().parseURI(uri.get()));
}

void CJsonValueStore::load(IInStream* in) {
    if (!in) throw CInvalidArgError(String("in"), String("CJsonValueStore::load"));
    // A negative size is taken as unknown and skips the check. Only the bytes left after the
    // current position count: with a size of 100 and a position of 40, 60 bytes are checked.
    int64_t size = in->size();
    if (size >= 0) checkSize(size - in->position(), in->uri().get());
    // The parse comes before the URI and map change, so a failure leaves both as they were. Once
    // the URI is reset, flush writes nothing.
    P<CVariantMap> loaded = objectOrEmpty(CJsonParser().parseBytes(in, textEncodingUTF8OrCodePage));
    uri.reset();
    map = loaded;
}

void CJsonValueStore::store(IOutStream* out) {
    if (!out) throw CInvalidArgError(String("out"), String("CJsonValueStore::store"));
    // prettyPrint is always true here, so the output is indented with one TAB per level.
    CJsonPrinter printer(prettyPrint);
    std::string text = printer.print(map.get()).toUTF8();
    out->write(text.data(), int32_t(text.size()));
    out->flush();
}

void CJsonValueStore::flush() {
    // The access check comes before the URI check. A sub-store without WRITE throws even though it
    // has no file. A writable sub-store returns quietly, and its changes reach disk only through
    // the root store's flush.
    checkAccess(EValueStoreFlags::WRITE, "No write access");
    if (!uri) return;
    win32::saveFile(uri.get(), [this](IOutStream& out) { store(&out); });
}

// ---- values ---------------------------------------------------------------------------------

void CJsonValueStore::setString(const String& name, const String& value) {
    checkAccess(EValueStoreFlags::WRITE, "No write access");
    map->setString(name, value);
}

void CJsonValueStore::setInt(const String& name, int32_t value) {
    checkAccess(EValueStoreFlags::WRITE, "No write access");
    // Stored as a 64-bit integer, so both getInt64 and, while the value stays in range, getInt
    // read it back.
    map->setInt64(name, int64_t(value));
}

void CJsonValueStore::setInt64(const String& name, int64_t value) {
    checkAccess(EValueStoreFlags::WRITE, "No write access");
    map->setInt64(name, value);
}

void CJsonValueStore::setBool(const String& name, bool value) {
    checkAccess(EValueStoreFlags::WRITE, "No write access");
    map->setBoolean(name, value);
}

void CJsonValueStore::setDouble(const String& name, double value) {
    checkAccess(EValueStoreFlags::WRITE, "No write access");
    map->setDouble(name, value);
}

void CJsonValueStore::setBinary(const String&, const P<IMemoryBlock>&) {
    checkAccess(EValueStoreFlags::WRITE, "No write access");
    throw CException(String("Not implemented"), String());
}

void CJsonValueStore::setBinaryBytes(const String&, const void*, int32_t) {
    checkAccess(EValueStoreFlags::WRITE, "No write access");
    throw CException(String("Not implemented"), String());
}

// No READ check here, unlike the other getters. Any entry that is not a string gives the default,
// with found set to false.
String CJsonValueStore::getString(const String& name, const String& defaultValue, bool* found) {
    CVariantString* value = entry<CVariantString>(name);
    if (found) *found = value != nullptr;
    return value ? value->getValue() : defaultValue;
}

int32_t CJsonValueStore::getInt(const String& name, int32_t defaultValue, bool* found) {
    checkAccess(EValueStoreFlags::READ, "No read access");
    CVariantInt64* value = entry<CVariantInt64>(name);
    // 3,000,000,000 is a valid int64 entry but falls outside the int32_t range, so fits is false,
    // found is false and the default is returned.
    bool fits = value && value->getValue() >= std::numeric_limits<int32_t>::min() &&
                value->getValue() <= std::numeric_limits<int32_t>::max();
    if (found) *found = fits;
    return fits ? int32_t(value->getValue()) : defaultValue;
}

int64_t CJsonValueStore::getInt64(const String& name, int64_t defaultValue, bool* found) {
    checkAccess(EValueStoreFlags::READ, "No read access");
    CVariantInt64* value = entry<CVariantInt64>(name);
    if (found) *found = value != nullptr;
    return value ? int64_t(value->getValue()) : defaultValue;
}

bool CJsonValueStore::getBool(const String& name, bool defaultValue, bool* found) {
    checkAccess(EValueStoreFlags::READ, "No read access");
    if (CVariantBoolean* value = entry<CVariantBoolean>(name)) {
        if (found) *found = true;
        return value->getValue();
    }
    if (CVariantString* text = entry<CVariantString>(name)) {
        if (found) *found = true;
        // Only the exact string "true" gives true. "True", "1" or "yes" give false, with found
        // still set to true.
        return text->getValue() == String(u"true");
    }
    if (found) *found = false;
    return defaultValue;
}

double CJsonValueStore::getDouble(const String& name, double defaultValue, bool* found) {
    checkAccess(EValueStoreFlags::READ, "No read access");
    // found is set to true at the start and cleared below only when none of the three numeric
    // kinds matches.
    if (found) *found = true;
    if (CVariantDouble* value = entry<CVariantDouble>(name)) return value->getValue();
    // The reader turns a number without a fraction worth keeping into an
    // integer, so a double that was whole when it was written comes back so.
    if (CVariantInt64* value = entry<CVariantInt64>(name)) return double(value->getValue());
    // Unsigned entries are converted too. Values above 2^53 lose precision in the double.
    if (CVariantUInt64* value = entry<CVariantUInt64>(name)) return double(value->getValue());
    if (found) *found = false;
    return defaultValue;
}

P<IMemoryBlock> CJsonValueStore::loadBinary(const String&, const P<IMemoryBlock>&, bool*) {
    checkAccess(EValueStoreFlags::READ, "No read access");
    throw CMethodNotImplementedError(String("CJsonValueStore::loadBinary"));
}

bool CJsonValueStore::hasValue(const String& name) {
    return map->contains(name);
}

void CJsonValueStore::deleteValue(const String& name) {
    checkAccess(EValueStoreFlags::WRITE, "No write access");
    map->remove(name);
}

P<IConstEnum> CJsonValueStore::getValueNames() {
    return arrayToConstEnum(map->getKeys());
}

// ---- sub-stores ------------------------------------------------------------------------------

P<IValueStore> CJsonValueStore::openSubStore(const String& name, int32_t requested) {
    // The lookup yields null both for a missing name and for an entry that is not an object.
    // Either case takes the creating branch below.
    P<CVariantMap> child = map->getMap(name, nullptr);
    if (child) {
        // An existing child needs READ in the requested flags, whatever this store's own flags
        // are.
        if (!(requested & EValueStoreFlags::READ)) throw CFileAccessDeniedError(String("No read access"), uri.get());
    } else {
        // Without WRITE requested, nothing is created and the caller gets null. With it, this
        // store itself must hold WRITE before the entry is replaced by an empty object.
        if (!(requested & EValueStoreFlags::WRITE)) return nullptr;
        checkAccess(EValueStoreFlags::WRITE, "No write access");
        child = createVariantMap();
        map->set(name, child.get());
    }
    // A sub-store never has more access than this store.
    return constructSubStore(child.get(), requested & flags);
}

bool CJsonValueStore::hasSubStore(const String& name) {
    return entry<CVariantMap>(name) != nullptr;
}

P<IConstEnum> CJsonValueStore::getSubStoreNames() {
    // 10 is only the starting room of the name list.
    P<IArray> names = makeObject<CArray>(10);
    P<IArray> keys = map->getKeys();
    for (int32_t i = 0; i < keys->getCount(); ++i) {
        IBase* key = keys->get(i);
        // Keys are filtered through hasSubStore, so only entries holding an object are listed, in
        // key order.
        if (hasSubStore(String(interfaceCast<IString>(key)))) names->add(key);
    }
    return arrayToConstEnum(names);
}

void CJsonValueStore::deleteSubStore(const String& name) {
    checkAccess(EValueStoreFlags::WRITE, "No write access");
    // Identical to deleteValue; the entry goes whatever its kind.
    map->remove(name);
}

// ---- copying ---------------------------------------------------------------------------------

void CJsonValueStore::assignTo(IValueStore* target) {
    if (!target) throw CInvalidArgError(String("target"), String("CJsonValueStore::assignTo"));
    P<IArray> keys = map->getKeys();
    for (int32_t i = 0; i < keys->getCount(); ++i) {
        String name(interfaceCast<IString>(keys->get(i)));
        P<IVariant> value = map->find(name);
        // The unsigned kind is tested before the signed one, and both are written with setInt64.
        if (auto* number = interfaceCast<CVariantUInt64>(value.get())) {
            target->setInt64(name, int64_t(number->getValue()));
        } else if (auto* signedNumber = interfaceCast<CVariantInt64>(value.get())) {
            target->setInt64(name, int64_t(signedNumber->getValue()));
        } else if (auto* text = interfaceCast<CVariantString>(value.get())) {
            target->setString(name, text->getValue());
        } else if (auto* real = interfaceCast<CVariantDouble>(value.get())) {
            target->setDouble(name, real->getValue());
        } else if (auto* flag = interfaceCast<CVariantBoolean>(value.get())) {
            target->setBool(name, flag->getValue());
        } else if (auto* object = interfaceCast<CVariantMap>(value.get())) {
            // The source is a read-only view over the nested map. The target is asked for
            // READ|WRITE so that it creates the sub-store if it is missing. A null result skips
            // that subtree.
            P<CJsonValueStore> source = constructSubStore(object, EValueStoreFlags::READ);
            P<IValueStore> copy = target->openSubStore(name, EValueStoreFlags::READ | EValueStoreFlags::WRITE);
            if (copy) source->assignTo(copy.get());
        }
    }
}

// ---- the factory -----------------------------------------------------------------------------

P<IValueStore> CJsonValueStoreFactory::createValueStore(IURI* uri, int32_t flags) {
    // For any other URI, including a null one, this returns null rather than throwing.
    if (!uri || !uri->isScheme(String(u"file")) || !uri->isExtension(String(u".json"))) return nullptr;
    P<IValueStore> store;
    return createObjectAs<CJsonValueStore>(store, uri, flags);
}

}  // namespace vexa
