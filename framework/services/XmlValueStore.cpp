/*
 * Keeps settings in a TinyXML document. A root store owns the document read from its file. A
 * sub-store holds only its parent and the escaped name of a child element, which it looks up again
 * on every use. Caller names are escaped before each lookup and unescaped when names are listed.
 * Every change marks the store and all stores above it as modified, then flush passes up to the
 * root, which prints the whole document and saves it. Loading refuses files over 64 MB, drops a
 * byte-order mark, sends text that is not valid UTF-8 through a code-page fallback and rejects
 * deep nesting, all before TinyXML parses.
 */
#include "framework/services/XmlValueStore.h"

#include <tinyxml.h>

#include <vector>

#include "framework/core/Array.h"
#include "framework/core/ByteCodecs.h"
#include "framework/core/Errors.h"
#include "framework/core/Number.h"
#include "framework/core/URIErrors.h"
#include "framework/services/StreamManager.h"
#include "framework/services/StringLocalizer.h"
#include "framework/services/TextFile.h"
#include "framework/services/TinyXmlInput.h"
#include "framework/win32/Pathes.h"
#include "framework/win32/SafeSave.h"

namespace vexa {

namespace {

// Used only when the document has no root element, as in a new or empty file.
const char* const defaultRootName = "valuestore";
const char* const byteOrderMark = "\xEF\xBB\xBF";
// Put in front of names whose first byte cannot start an XML name; unescapeName removes every
// occurrence of it.
const std::string lineMarker = "__L__";

bool isNameStart(unsigned char c) {
    // Bytes of characters outside ASCII are accepted by the parser anywhere.
    return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isNameChar(unsigned char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

// The characters that escaping replaces by their codes.
bool isEscaped(int32_t code) {
    // Only these codes are turned back by unescapeName. For example, a space (32) is escaped, but
    // "__97__" stays literal text because 'a' is a name character.
    return code >= 0 && code < 0x80 && !isNameChar((unsigned char)code);
}

// A linear walk with exact byte comparison on the escaped name; the first match wins.
TiXmlAttribute* findAttribute(TiXmlElement* element, const std::string& name) {
    for (TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next())
        if (attribute->NameTStr() == name) return attribute;
    return nullptr;
}

// Unescapes each name, so callers see the names as they passed them to the setters.
P<IConstEnum> namesAsEnum(const std::vector<std::string>& names) {
    P<IConstArray> array = createConstArray();
    for (const std::string& name : names) {
        String text = CXmlValueStore::unescapeName(name);
        array->add(text.get());
    }
    return array->createConstEnum();
}

// The byte-order mark in front lets loadDocument recognise the file as UTF-8 and strip the mark
// again.
std::string printFile(TiXmlElement* rootElement) {
    TiXmlPrinter printer;
    printer.SetIndent("\t");
    printer.SetLineBreak("\n");
    rootElement->Accept(&printer);
    return byteOrderMark + printer.Str();
}

// Far beyond any settings the program writes; a larger file is refused by
// its size before it is read.
constexpr int64_t largestSettingsFile = int64_t(64) << 20;

[[noreturn]] void throwTooLarge(IURI* uri) {
    throw CFileError(localize(String("vexa.CXmlValueStore.TooLarge"),
                              String("The settings file '%URI%' is too large (more than 64 MB).")),
                     uri);
}

// Reads until the stream ends or a read gives nothing. The size is checked before each append, so
// the data never exceeds 64 MB. For example, 100 bytes below the limit plus a 65536-byte block
// throws.
std::string readAll(IInStream& in, IURI* uri) {
    std::string data;
    uint8_t buffer[65536];
    while (!in.isEnd()) {
        int32_t n = readForCopy(in, buffer, int32_t(sizeof buffer), nullptr);
        if (n == 0) break;
        // A stream may grow while it is read, or not know its size.
        if (int64_t(data.size()) + n > largestSettingsFile) throwTooLarge(uri);
        data.append(reinterpret_cast<const char*>(buffer), size_t(n));
    }
    return data;
}

std::unique_ptr<TiXmlDocument> loadDocument(IURI* uri) {
    P<IInStream> in = openInStream(uri, streamShareRead);
    // Refuses a large file by its reported size before any byte is read; readAll still checks the
    // actual count.
    if (in->size() - in->position() > largestSettingsFile) throwTooLarge(uri);
    std::string data = readAll(*in, uri);
    // The source URI is taken before the stream is closed, because the parse error message needs
    // the file name.
    P<IURI> source = in->uri();
    in->close();
    in.reset();

    // The store writes UTF-8 and nothing else; text without a byte-order mark
    // is read as UTF-8 too, so that character references outside ASCII come
    // back as the characters they stand for.
    if (data.compare(0, 3, byteOrderMark) == 0) data.erase(0, 3);
    // TinyXML must never see a broken sequence or a nesting deep enough to
    // exhaust its recursion; a damaged settings file is a parse error.
    if (!isValidUTF8(reinterpret_cast<const uint8_t*>(data.data()), data.size()))
        data = tinyxml::withCodePageFallback(data);
    // Zero when the nesting stays within the limit; otherwise the line where it is exceeded, and
    // TinyXML is not called at all.
    int32_t deepLine = tinyxml::lineOfExcessNesting(data.data(), data.size(), tinyxml::maxNestingDepth);
    auto document = std::make_unique<TiXmlDocument>();
    if (!deepLine) {
        tinyxml::WhiteSpaceSetting settings(true);
        document->Parse(data.c_str(), nullptr, TIXML_ENCODING_UTF8);
    }
    if (deepLine || document->Error()) {
        // Reports the nesting line or TinyXML's error row; a row of 0 or less is shown as "?".
        int row = deepLine ? deepLine : document->ErrorRow();
        String message = localize(String("vexa.gui.CGUIBuilder.XMLParseError"),
                                  String("XML Parse Error in file '%FILE%', line %LINE%."));
        message = message.replace(String("%LINE%"), row > 0 ? intToString(row) : String("?"));
        message = message.replace(String("%FILE%"), source ? source->getFileName() : String("?"));
        throw CParseError(message);
    }
    return document;
}

}  // namespace

// ---- names -----------------------------------------------------------------------------

std::string CXmlValueStore::escapeName(const String& name) {
    // Works on UTF-8 bytes, and bytes at or above 0x80 pass through unchanged. For example, "1 x"
    // has a first byte that cannot start a name, so it gets the marker; the space becomes
    // "__32__"; the result is "__L__1__32__x". An empty name becomes just "__L__".
    std::string text = name.toUTF8();
    std::string escaped;
    if (text.empty() || !isNameStart((unsigned char)text[0])) escaped = lineMarker;
    for (unsigned char c : text) {
        if (isNameChar(c))
            escaped += char(c);
        else
            escaped += "__" + std::to_string(int(c)) + "__";
    }
    return escaped;
}

String CXmlValueStore::unescapeName(const std::string& name) {
    std::string text = name;
    // Markers are removed before the scan, so "__L__1__32__x" becomes "1__32__x" and then "1 x".
    for (size_t at = text.find(lineMarker); at != std::string::npos; at = text.find(lineMarker, at))
        text.erase(at, lineMarker.size());
    std::string plain;
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "__") == 0) {
            size_t digits = i + 2;
            while (digits < text.size() && digits < i + 5 && text[digits] >= '0' && text[digits] <= '9') ++digits;
            if (digits > i + 2 && text.compare(digits, 2, "__") == 0) {
                int code = std::stoi(text.substr(i + 2, digits - i - 2));
                // A code that escaping would never produce is copied as plain text, one byte at a
                // time.
                if (isEscaped(code)) {
                    plain += char(code);
                    i = digits + 2;
                    continue;
                }
            }
        }
        plain += text[i++];
    }
    return String::fromUTF8(plain);
}

// ---- creation ---------------------------------------------------------------------------

CXmlValueStore::CXmlValueStore(IURI* uri, int32_t flags)
    : ownedDocument(std::make_unique<TiXmlDocument>()), uri(uri), flags(flags) {
    // Reads an existing file at once; a parse failure propagates out of the constructor.
    prepare();
}

// A sub-store has no document and no URI of its own; its parent pointer keeps every store above
// it, up to the root, alive.
CXmlValueStore::CXmlValueStore(CXmlValueStore* parent, const std::string& element, int32_t flags)
    : parent(parent), elementName(element), flags(flags) {}

CXmlValueStore::~CXmlValueStore() = default;

P<CXmlValueStore> CXmlValueStore::constructChild(CXmlValueStore* parent, const std::string& element, int32_t flags) {
    P<CXmlValueStore> child;
    child.attach(new CXmlValueStore(parent, element, flags));
    return child;
}

// ---- the element -------------------------------------------------------------------------

CXmlValueStore& CXmlValueStore::root() {
    CXmlValueStore* store = this;
    while (store->parent) store = store->parent.get();
    return *store;
}

// A sub-store finds its element again on every use, so that one whose
// element was deleted meanwhile never reaches it.
TiXmlElement* CXmlValueStore::element() {
    // The root's element is the document's first child element. A sub-store looks up the first
    // child of its name under its parent's element, and gets null as soon as any level above it is
    // missing.
    if (!parent) return ownedDocument->FirstChildElement();
    TiXmlElement* above = parent->element();
    return above ? above->FirstChildElement(elementName) : nullptr;
}

void CXmlValueStore::checkAccess(int32_t needed, const char* message) {
    if ((flags & needed) == 0) {
        // Errors always report the root's file, or no location when the root has no URI.
        CURI& location = root().uri;
        throw CFileAccessDeniedError(String(message), location.isEmpty() ? nullptr : &location);
    }
}

TiXmlElement* CXmlValueStore::elementForReading() {
    checkAccess(EValueStoreFlags::READ, "No read access");
    return element();
}

TiXmlElement* CXmlValueStore::elementForWriting() {
    checkAccess(EValueStoreFlags::WRITE, "No write access");
    TiXmlElement* found = element();
    // Reads tolerate a vanished element, but writes need one, so they throw instead.
    if (!found) throw CInvalidObjectStateError(String("The value store was deleted."), this);
    return found;
}

void CXmlValueStore::recordChange() {
    // Marks the whole chain up to the root, because only the root decides in flush whether to
    // write.
    for (CXmlValueStore* store = this; store; store = store->parent.get()) store->modified = true;
    flush();
}

// ---- operations that the store does not offer ---------------------------------------------

void CXmlValueStore::load(IInStream*) {
    throw CMethodNotImplementedError(String("CXmlValueStore::load"));
}

void CXmlValueStore::store(IOutStream*) {
    throw CMethodNotImplementedError(String("CXmlValueStore::store"));
}

void CXmlValueStore::assignTo(IValueStore*) {
    throw CMethodNotImplementedError(String("CXmlValueStore::assignTo"));
}

void CXmlValueStore::setBinary(const String&, const P<IMemoryBlock>&) {
    throw CMethodNotImplementedError(String());
}

// ---- values --------------------------------------------------------------------------------

void CXmlValueStore::setString(const String& name, const String& value) {
    // Each setter writes the whole file through recordChange; a batch of N values saves N times.
    elementForWriting()->SetAttribute(escapeName(name), value.toUTF8());
    recordChange();
}

void CXmlValueStore::setInt(const String& name, int32_t value) {
    setString(name, intToString(value));
}

void CXmlValueStore::setInt64(const String& name, int64_t value) {
    setString(name, int64ToString(value));
}

void CXmlValueStore::setBool(const String& name, bool value) {
    // Stored as "true"/"false" text, and getBool compares only against "true".
    setString(name, String(value ? "true" : "false"));
}

void CXmlValueStore::setDouble(const String& name, double value) {
    setString(name, doubleToString(value));
}

void CXmlValueStore::setBinaryBytes(const String& name, const void* bytes, int32_t count) {
    setString(name, base64Encode(static_cast<const uint8_t*>(bytes), count));
}

String CXmlValueStore::getString(const String& name, const String& defaultValue, bool* found) {
    TiXmlElement* current = elementForReading();
    TiXmlAttribute* attribute = current ? findAttribute(current, escapeName(name)) : nullptr;
    if (found) *found = attribute != nullptr;
    return attribute ? String::fromUTF8(attribute->ValueStr()) : defaultValue;
}

int32_t CXmlValueStore::getInt(const String& name, int32_t defaultValue, bool* found) {
    // The default goes in as text and is parsed like a stored value. An attribute that is found
    // but empty gives 0, not the default.
    String text = getString(name, intToString(defaultValue), found);
    return text->isEmpty() ? 0 : parseInt(text, 10);
}

int64_t CXmlValueStore::getInt64(const String& name, int64_t defaultValue, bool* found) {
    String text = getString(name, int64ToString(defaultValue), found);
    return text->isEmpty() ? 0 : parseInt64(text, 10);
}

bool CXmlValueStore::getBool(const String& name, bool defaultValue, bool* found) {
    // The comparison is exact, so "TRUE" or "1" reads as false.
    return getString(name, String(defaultValue ? "true" : "false"), found) == String("true");
}

double CXmlValueStore::getDouble(const String& name, double defaultValue, bool* found) {
    String text = getString(name, doubleToString(defaultValue), found);
    return text->isEmpty() ? 0.0 : parseDouble(text);
}

P<IMemoryBlock> CXmlValueStore::loadBinary(const String& name, const P<IMemoryBlock>& defaultValue, bool* found) {
    String text = getString(name, String(), found);
    // A missing attribute and an empty one both answer the default; only non-empty text is
    // decoded.
    if (text->isEmpty()) return defaultValue;
    std::string encoded = text.toUTF8();
    return base64Decode(encoded.c_str(), int32_t(encoded.size()));
}

bool CXmlValueStore::hasValue(const String& name) {
    TiXmlElement* current = element();
    return current && findAttribute(current, escapeName(name));
}

P<IConstEnum> CXmlValueStore::getValueNames() {
    std::vector<std::string> names;
    if (TiXmlElement* current = element())
        for (TiXmlAttribute* attribute = current->FirstAttribute(); attribute; attribute = attribute->Next())
            names.push_back(attribute->NameTStr());
    return namesAsEnum(names);
}

void CXmlValueStore::deleteValue(const String& name) {
    elementForWriting()->RemoveAttribute(escapeName(name));
    recordChange();
}

// ---- sub-stores -------------------------------------------------------------------------------

P<IValueStore> CXmlValueStore::openSubStore(const String& name, int32_t requested) {
    std::string escaped = escapeName(name);
    TiXmlElement* current = element();
    // A missing element is created only when WRITE is requested. elementForWriting then checks
    // this store's own flags, so asking a read-only store to create one throws
    // CFileAccessDeniedError.
    if (!current || !current->FirstChildElement(escaped)) {
        if (!(requested & EValueStoreFlags::WRITE)) return nullptr;
        elementForWriting()->LinkEndChild(new TiXmlElement(escaped));
        recordChange();
    }
    // A sub-store never has more access than this store.
    return constructChild(this, escaped, requested & flags);
}

bool CXmlValueStore::hasSubStore(const String& name) {
    TiXmlElement* current = element();
    return current && current->FirstChildElement(escapeName(name));
}

P<IConstEnum> CXmlValueStore::getSubStoreNames() {
    std::vector<std::string> names;
    if (TiXmlElement* current = element())
        for (TiXmlElement* child = current->FirstChildElement(); child; child = child->NextSiblingElement())
            names.push_back(child->ValueStr());
    return namesAsEnum(names);
}

void CXmlValueStore::deleteSubStore(const String& name) {
    // WRITE is needed even when no such child exists; in that case nothing is recorded or saved.
    TiXmlElement* current = elementForWriting();
    TiXmlElement* child = current->FirstChildElement(escapeName(name));
    if (!child) return;
    current->RemoveChild(child);
    recordChange();
}

// ---- the file -------------------------------------------------------------------------------

void CXmlValueStore::flush() {
    if (parent) {
        // Every sub-store hands the call up, so only the root prints and saves.
        parent->flush();
        return;
    }
    // Nothing here clears modified, so once a change has happened every later flush writes the
    // file again. A store without a URI never writes.
    if (!modified || uri.isEmpty()) return;
    std::string content = printFile(element());
    win32::saveFile(&uri, [&content](IOutStream& out) { out.write(content.data(), int32_t(content.size())); });
}

void CXmlValueStore::prepare() {
    // Sub-stores have no document to read, so they do nothing here.
    if (parent) return;
    // The old document stays until the new one has parsed, so a file that
    // went bad leaves the store with what it had.
    if (!uri.isEmpty() && get<IPathes>()->exists(&uri)) ownedDocument = loadDocument(&uri);
    // The added root exists only in memory until the first change is flushed.
    if (!ownedDocument->FirstChildElement()) ownedDocument->LinkEndChild(new TiXmlElement(defaultRootName));
}

// ---- the factory -----------------------------------------------------------------------------

P<IValueStore> CXmlValueStoreFactory::createValueStore(IURI* uri, int32_t flags) {
    // Answers null for any URI this factory does not handle; the extension check ignores letter
    // case.
    if (!uri || !uri->isScheme(String(u"file")) || !uri->isExtension(String(u".xml"))) return nullptr;
    P<IValueStore> store;
    // Constructing the store reads the file, so a CParseError or a too-large error reaches the
    // caller from here.
    return createObjectAs<CXmlValueStore>(store, uri, flags);
}

}  // namespace vexa
