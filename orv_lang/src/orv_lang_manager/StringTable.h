// The texts of a language pack, by key, in a chained hash table whose
// iteration order follows its buckets.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/String.h"

namespace orv_lang {

class CStringTable {
public:
    struct Entry {
        int32_t hash = 0;
        vexa::String key;
        vexa::String text;
        vexa::String defaultText;
        vexa::String comment;
        uint32_t flags = 0;
        Entry* next = nullptr;
    };

    class Iterator {
    public:
        const Entry& operator*() const { return *entry; }
        const Entry* operator->() const { return entry; }
        Iterator& operator++();
        bool operator==(const Iterator& other) const { return entry == other.entry; }

    private:
        friend class CStringTable;
        Iterator(const CStringTable* table, size_t bucket, const Entry* entry)
            : table(table), bucket(bucket), entry(entry) {}
        void settle();

        const CStringTable* table;
        size_t bucket;
        const Entry* entry;
    };

    CStringTable();
    ~CStringTable();
    CStringTable(const CStringTable&) = delete;
    CStringTable& operator=(const CStringTable&) = delete;
    // The entries move with the table; the one moved from is left empty.
    CStringTable(CStringTable&& other) noexcept;
    CStringTable& operator=(CStringTable&& other) noexcept;

    // The hash the table files a key under.
    static int32_t hashOf(const vexa::String& key);

    // A key that is already there gets a second entry.
    void add(int32_t hash, const vexa::String& key, const vexa::String& text, const vexa::String& defaultText,
             const vexa::String& comment);
    // Deletes every entry; the bucket count stays.
    void clear();
    int32_t getCount() const { return count; }
    int32_t getBucketCount() const { return int32_t(buckets.size()); }

    // Bucket by bucket, each chain from its head.
    Iterator begin() const;
    Iterator end() const { return Iterator(this, buckets.size(), nullptr); }

private:
    void grow();

    std::vector<Entry*> buckets;
    int32_t count = 0;
};

}  // namespace orv_lang
