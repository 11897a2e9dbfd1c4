/*
 * Entries are allocated with new, owned by the table and linked into per-bucket chains. add pushes
 * each new entry at the head of its chain and doubles the bucket array once the count passes 0.8
 * per bucket. clear, the destructor and move assignment free entries, and the iterator walks the
 * buckets by index, skipping empty ones.
 */
#include "orv_lang/src/orv_lang_manager/StringTable.h"

#include <string>
#include <utility>

namespace orv_lang {

namespace {
// With 1000 buckets the 801st add is the first to pass 800, and it doubles the array to 2000.
constexpr size_t initialBuckets = 1000;
}

CStringTable::CStringTable() : buckets(initialBuckets, nullptr) {}

CStringTable::~CStringTable() {
    clear();
}

CStringTable::CStringTable(CStringTable&& other) noexcept : CStringTable() {
    *this = std::move(other);
}

CStringTable& CStringTable::operator=(CStringTable&& other) noexcept {
    if (this != &other) {
        buckets.swap(other.buckets);
        std::swap(count, other.count);
        // After the swap, this table's old entries sit in other and are deleted here.
        other.clear();
    }
    return *this;
}

int32_t CStringTable::hashOf(const vexa::String& key) {
    uint32_t h = 0;
    for (char16_t unit : key.toU16()) {
        // The shift copies the sign bit: the hash is a signed 32-bit value.
        auto shifted = uint32_t(int32_t(h) >> 2);
        // h * 32 wraps as unsigned: "A" gives 0 ^ (0 + 0 + 65) = 65, then "AB" gives 65 ^ (2080 +
        // 16 + 66) = 2099.
        h ^= h * 32 + shifted + unit;
    }
    return int32_t(h);
}

void CStringTable::add(int32_t hash, const vexa::String& key, const vexa::String& text, const vexa::String& defaultText,
                       const vexa::String& comment) {
    auto* entry = new Entry{hash, key, text, defaultText, comment, 0, nullptr};
    // The cast brings a negative hash into range: -1 becomes 4294967295, which lands in bucket 295
    // of 1000.
    Entry*& head = buckets[uint32_t(hash) % buckets.size()];
    entry->next = head;
    head = entry;
    ++count;
    if (double(count) > 0.8 * double(buckets.size())) grow();
}

void CStringTable::grow() {
    // Entries are relinked, not copied, so pointers to them stay valid, but chain order and so
    // iteration order change.
    std::vector<Entry*> wider(buckets.size() * 2, nullptr);
    for (Entry* chain : buckets) {
        while (chain) {
            Entry* next = chain->next;
            Entry*& head = wider[uint32_t(chain->hash) % wider.size()];
            chain->next = head;
            head = chain;
            chain = next;
        }
    }
    buckets.swap(wider);
}

void CStringTable::clear() {
    for (Entry*& chain : buckets) {
        while (chain) {
            Entry* next = chain->next;
            delete chain;
            chain = next;
        }
    }
    count = 0;
}

CStringTable::Iterator CStringTable::begin() const {
    Iterator it(this, 0, buckets.empty() ? nullptr : buckets[0]);
    it.settle();
    return it;
}

void CStringTable::Iterator::settle() {
    // Stops at an entry, or with bucket equal to the size and entry null, which compares equal to
    // end() because == looks only at entry.
    while (!entry && bucket < table->buckets.size()) {
        ++bucket;
        entry = bucket < table->buckets.size() ? table->buckets[bucket] : nullptr;
    }
}

CStringTable::Iterator& CStringTable::Iterator::operator++() {
    entry = entry->next;
    settle();
    return *this;
}

}  // namespace orv_lang
