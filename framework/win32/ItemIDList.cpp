/*
 * Keeps an item-id list in one block of shell-allocated memory, and converts lists to and from
 * "shellid" URIs. Changes to the list go through replace, which allocates a new block of the given
 * bytes plus a two-byte zero terminator and frees the old one. itemSizeAt bounds walks over the
 * list's own block by blockSize, while measure trusts an outside list and runs to its terminator.
 * itemIDListFromURI gathers the hex segments in a byte vector and copies it once. toFileURI uses
 * split to tell the desktop (no items) from other lists before asking the shell for the file path.
 */
#include "framework/win32/ItemIDList.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "framework/core/ByteCodecs.h"
#include "framework/core/Errors.h"
#include "framework/core/URIErrors.h"
#include "framework/services/URI.h"
#include "framework/win32/Pathes.h"

namespace vexa::win32 {

namespace {

// A null string, used for absent error details.
const String absent{null};

// memcpy because an item may start at any byte; the count is read in host byte order.
USHORT countAt(const BYTE* at) {
    USHORT count;
    std::memcpy(&count, at, sizeof count);
    return count;
}

// Returns -1 for a character that is not a hexadecimal digit.
int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// One item, count first, from the hexadecimal digits of a segment; a last
// unpaired digit is ignored.
void appendSegment(std::vector<BYTE>& items, std::u16string_view digits, IURI* uri) {
    // For example, "0a1f" gives 2 data bytes and a count of 4, and "0a1" gives 1 byte.
    const size_t bytes = digits.size() / 2;
    // More than 65533 data bytes would not fit the 16-bit count together with its own 2 bytes.
    if (bytes > CItemIDList::largestItemData) throw CURIFormatError(uri);
    const USHORT count = USHORT(bytes + 2);
    // The count is stored low byte first.
    items.push_back(BYTE(count & 0xFF));
    items.push_back(BYTE(count >> 8));
    for (size_t i = 0; i < bytes; ++i) {
        const int high = hexValue(digits[2 * i]), low = hexValue(digits[2 * i + 1]);
        if (high < 0 || low < 0) throw CParseError(String("Error parsing hex data."));
        items.push_back(BYTE(high << 4 | low));
    }
}

}  // namespace

// ---- the list ------------------------------------------------------------------------

CItemIDList::CItemIDList() = default;

CItemIDList::CItemIDList(const CItemIDList& other) : CObject() {
    // Copies only the items that lie within the other's block; a null other leaves this list null.
    if (other.list) replace(other.list, other.getItemsSize(), nullptr, 0);
}

CItemIDList::CItemIDList(LPCITEMIDLIST raw, bool copy) {
    if (!raw) return;
    if (copy) {
        assign(raw);
        return;
    }
    list = reinterpret_cast<BYTE*>(const_cast<ITEMIDLIST*>(raw));
    // An adopted list's block size is taken from its contents plus the terminator; the destructor
    // frees the block with CoTaskMemFree.
    blockSize = measure(raw) + 2;
}

CItemIDList::~CItemIDList() {
    CoTaskMemFree(list);
}

size_t CItemIDList::measure(LPCITEMIDLIST raw) {
    const BYTE* at = reinterpret_cast<const BYTE*>(raw);
    size_t total = 0;
    // Stops at the terminator or at any count below 2. For example, items of 5 and 7 bytes and
    // then 0 give 12.
    for (USHORT count; (count = countAt(at + total)) >= 2;) total += count;
    return total;
}

size_t CItemIDList::itemSizeAt(size_t offset) const {
    // Traced with blockSize 14 and items of 5 and 7 bytes: offset 0 gives 5; offset 5 gives 7,
    // since 7 ≤ 14 − 2 − 5; offset 12 reads the terminator and gives 0.
    if (!list || offset + 2 > blockSize) return 0;
    const size_t count = countAt(list + offset);
    // The item and the terminator after it must both lie in the block.
    if (count < 2 || count > blockSize - 2 - offset) return 0;
    return count;
}

size_t CItemIDList::getItemsSize() const {
    size_t total = 0;
    for (size_t size; (size = itemSizeAt(total)) != 0;) total += size;
    return total;
}

LPCITEMIDLIST CItemIDList::get() const {
    // Null when the list is null or has no first item.
    return itemSizeAt(0) ? reinterpret_cast<LPCITEMIDLIST>(list) : nullptr;
}

LPCITEMIDLIST CItemIDList::nextItem(LPCITEMIDLIST item) const {
    const BYTE* at = reinterpret_cast<const BYTE*>(item);
    // An item pointer from outside this block is rejected rather than walked.
    if (!list || !at || at < list || at >= list + blockSize) return nullptr;
    const size_t offset = size_t(at - list);
    const size_t size = itemSizeAt(offset);
    // Null when the item is bad, or when the item after it is the terminator.
    if (!size || !itemSizeAt(offset + size)) return nullptr;
    return reinterpret_cast<LPCITEMIDLIST>(list + offset + size);
}

bool CItemIDList::isEmpty() const {
    // True only for a non-null list without items.
    return list && !itemSizeAt(0);
}

void CItemIDList::replace(const BYTE* first, size_t firstSize, const BYTE* second, size_t secondSize) {
    // The size includes the two-byte terminator.
    const size_t size = firstSize + secondSize + 2;
    auto* block = static_cast<BYTE*>(CoTaskMemAlloc(size));
    if (!block) throw CError(String("could not allocate memory"), absent);
    if (firstSize) std::memcpy(block, first, firstSize);
    if (secondSize) std::memcpy(block + firstSize, second, secondSize);
    block[size - 2] = block[size - 1] = 0;
    // The old block is freed only after the new one is filled, because `first` is often this
    // list's own block.
    CoTaskMemFree(list);
    list = block;
    blockSize = size;
}

void CItemIDList::assign(LPCITEMIDLIST other) {
    if (!other) {
        CoTaskMemFree(list);
        list = nullptr;
        blockSize = 0;
        return;
    }
    // measure is used because the source is an outside list.
    replace(reinterpret_cast<const BYTE*>(other), measure(other), nullptr, 0);
}

void CItemIDList::appendItem(LPCITEMIDLIST item) {
    if (!item) throw CInvalidArgError(String("item"), String("CItemIDList::appendItem"), this);
    const size_t count = countAt(reinterpret_cast<const BYTE*>(item));
    if (count < 2) throw CInvalidArgError(String("item"), String("CItemIDList::appendItem"), this);
    // The item is copied whole, its two-byte count included.
    replace(list, getItemsSize(), reinterpret_cast<const BYTE*>(item), count);
}

void CItemIDList::append(const CItemIDList& other) {
    // A copy first: the other list may be this one.
    std::vector<BYTE> items(other.list, other.list + other.getItemsSize());
    replace(list, getItemsSize(), items.data(), items.size());
}

bool CItemIDList::removeLast() {
    size_t last = 0, end = 0;
    // Walks to the end, keeping the offset where the last item starts. With items of 5 and 7
    // bytes, last is 5 and end is 12, so 5 bytes remain.
    for (size_t size; (size = itemSizeAt(end)) != 0;) {
        last = end;
        end += size;
    }
    if (end == 0) return false;
    replace(list, last, nullptr, 0);
    return true;
}

void CItemIDList::split(P<CItemIDList>& parent, P<CItemIDList>& child) const {
    P<CItemIDList> copy;
    createObject(copy, *this);
    // The size of the items before the last one is removed.
    const size_t lastOffset = copy->getItemsSize();
    if (copy->removeLast()) {
        const size_t last = copy->getItemsSize();
        createObject(child);
        // The child's bytes are copied from this list, between the parent's end and the old end;
        // with items of 5 and 7 bytes, the child gets the 7.
        child->replace(list + last, lastOffset - last, nullptr, 0);
        parent = copy;
    } else {
        parent = nullptr;
        child = copy;
    }
}

// ---- "shellid" URIs ---------------------------------------------------------------------

P<IURI> itemIDListToURI(const CItemIDList* list, bool isFolder) {
    String path;
    if (list)
        for (LPCITEMIDLIST item = list->get(); item; item = list->nextItem(item)) {
            const USHORT count = countAt(reinterpret_cast<const BYTE*>(item));
            // A segment is the item's data after its two-byte count.
            path += "/" + hexEncode(reinterpret_cast<const uint8_t*>(item) + 2, int32_t(count - 2));
        }
    // A list without items, or no list, gives "shellid:/".
    if (path->isEmpty()) path = String("/");
    String text = "shellid:" + path;
    if (isFolder && !text->endsWith(u"/")) text += "/";
    return createURIFromString(text);
}

P<CItemIDList> itemIDListFromURI(IURI* uri) {
    if (!uri || !uri->isScheme(String(u"shellid"))) throw CURITypeNotSupportedError(uri);
    std::u16string path = uri->getPath().toU16();
    // A folder's trailing "/" is dropped, unless the path is just "/", which gives no segments and
    // so the empty list.
    if (path.size() > 1 && path.back() == u'/') path.pop_back();
    if (path.empty() || path[0] != u'/') throw CURIFormatError(uri);
    // The items are gathered first and made into a list once.
    std::vector<BYTE> items;
    for (size_t at = 1; at < path.size();) {
        size_t end = path.find(u'/', at);
        if (end == std::u16string::npos) end = path.size();
        appendSegment(items, std::u16string_view(path).substr(at, end - at), uri);
        at = end + 1;
    }
    // The two-byte terminator ends the gathered items.
    items.push_back(0);
    items.push_back(0);
    P<CItemIDList> result;
    // copy = true, so the items are copied into shell-allocated memory and the vector can go.
    return createObject(result, reinterpret_cast<LPCITEMIDLIST>(items.data()), true);
}

P<IURI> toFileURI(IURI* uri) {
    // A "file" URI is returned as it is.
    if (uri && uri->isScheme(String(u"file"))) return P<IURI>(uri);
    if (!uri || !uri->isScheme(String(u"shellid"))) throw CURITypeNotSupportedError(uri);
    P<CItemIDList> list = itemIDListFromURI(uri);
    P<CItemIDList> parent, child;
    list->split(parent, child);
    bool folder = uri->isFolder();
    // Without a parent the list had no items, so it names the desktop, which is always a folder.
    if (!parent) {
        LPITEMIDLIST desktop = nullptr;
        if (SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desktop) != S_OK || !desktop)
            throw CError(String("The ITEMIDLIST does not refer to a path."), absent);
        // Adopted, so the desktop list is freed when the new CItemIDList goes.
        createObject(list, desktop, false);
        folder = true;
    }
    // Paths here may be longer than the shell's usual 260 characters.
    std::u16string path(PATH_MAX + 1, u'\0');
    if (!SHGetPathFromIDListEx(list->get(), path.data(), DWORD(path.size()), 0))
        throw CError(String("The ITEMIDLIST does not refer to a path."), absent);
    // Trims the buffer to the first zero character that the shell wrote.
    path.resize(std::char_traits<char16_t>::length(path.c_str()));
    if (folder && path.back() != u'/' && path.back() != u'\\') path += u'/';
    P<IURI> result;
    return pathToUri(result, String::fromWCharText(path.c_str()));
}

}  // namespace vexa::win32
