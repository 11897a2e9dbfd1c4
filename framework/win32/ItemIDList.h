// Item-id lists, the shell's names of the items of its namespace, and the
// "shellid" URIs that spell them out: "shellid:/" followed by one segment per
// item, each the item's bytes as two lower-case hexadecimal digits per byte,
// the segments separated by "/"; a folder's URI ends with "/". The empty list
// names the desktop, "shellid:/".
#pragma once

#include <cstddef>

#include "framework/core/Object.h"
#include "platform/winapi/WinApi.h"

namespace vexa {

class IURI;

namespace win32 {

// Owns one list in memory of the shell's allocator, or none at all (null),
// which only isNull tells from the empty list. Every change makes a new block.
// A list is walked only within its block: an item whose count is below 2 or
// runs past the block ends it.
class CItemIDList : public CObject {
public:
    // The null list.
    CItemIDList();
    CItemIDList(const CItemIDList& other);
    // Copies the list, or adopts it (then frees it with the shell's allocator).
    CItemIDList(LPCITEMIDLIST list, bool copy);
    ~CItemIDList() override;
    CItemIDList& operator=(const CItemIDList&) = delete;

    // Null for the null and for the empty list.
    LPCITEMIDLIST get() const;
    // The item after `item`; null when that is the end.
    LPCITEMIDLIST nextItem(LPCITEMIDLIST item) const;
    bool isNull() const { return list == nullptr; }
    bool isEmpty() const;
    // A copy of the list; null leaves this list null.
    void assign(LPCITEMIDLIST other);
    // Appends a copy of the item that `item` points at. Raises CError when
    // the memory cannot be had; the list is then as it was.
    void appendItem(LPCITEMIDLIST item);
    void append(const CItemIDList& other);
    // False for the null and the empty list.
    bool removeLast();
    // The list without its last item and the last item alone. A list without
    // items gives a null parent and a copy of itself as the child.
    void split(P<CItemIDList>& parent, P<CItemIDList>& child) const;
    // The bytes of the items, without the terminator.
    size_t getItemsSize() const;

    // The largest item the 16-bit count can hold: its data.
    static constexpr size_t largestItemData = 0xFFFF - 2;

private:
    // The items of a list that can only be trusted to be well formed.
    static size_t measure(LPCITEMIDLIST list);
    // A new block of the items and a terminator, replacing the old one.
    void replace(const BYTE* first, size_t firstSize, const BYTE* second, size_t secondSize);
    // The item at `offset` or 0 when the items end there.
    size_t itemSizeAt(size_t offset) const;

    BYTE* list = nullptr;
    // The bytes of the block, the terminator included.
    size_t blockSize = 0;
};

// The "shellid" URI of the list; one that ends with "/" when isFolder is set.
P<IURI> itemIDListToURI(const CItemIDList* list, bool isFolder);
// Raises CURITypeNotSupportedError for another scheme, CURIFormatError for a
// path that does not begin with "/" or an item too long for its count, and
// CParseError for a digit that is not hexadecimal.
P<CItemIDList> itemIDListFromURI(IURI* uri);
// The "file" URI of a "file" or "shellid" URI; raises CError "The ITEMIDLIST
// does not refer to a path." for an item outside the file system, and
// CURITypeNotSupportedError for another scheme.
P<IURI> toFileURI(IURI* uri);

}  // namespace win32

}  // namespace vexa
