// The framework's chained hash table keyed by strings.
#pragma once

#include <cstdint>
#include <utility>

#include "framework/core/String.h"

namespace vexa {

inline uint32_t hashKey(const String& key) {
    return uint32_t(key->hashCode());
}

class CSimpleHashTableTemplateBase : public CObject {
public:
    static constexpr double loadFactor = 0.8;
    static constexpr double growFactor = 2.0;
    static constexpr int32_t firstBucketCount = 10;

    int32_t getCount() const { return count; }
    int32_t getBucketCount() const { return bucketCount; }

protected:
    // The bucket count the next rehash grows to.
    int32_t nextBucketCount() const {
        if (bucketCount == 0) return firstBucketCount;
        int32_t grown = int32_t(bucketCount * growFactor);
        return grown > bucketCount ? grown : bucketCount + 1;
    }
    bool needsRehash() const { return double(count) + 1 >= double(bucketCount) * loadFactor; }

    int32_t bucketCount = 0;
    int32_t count = 0;
};

// Chains are pushed at their head, so a bucket holds its newest key first.
// The bucket array only grows; removing keys never shrinks it.
template <class K, class V>
class TSimpleHashTable : public CSimpleHashTableTemplateBase {
public:
    struct Node {
        uint32_t hash;
        K key;
        V value;
        Node* next;
    };

    TSimpleHashTable() = default;
    ~TSimpleHashTable() override { clear(); }
    TSimpleHashTable(const TSimpleHashTable&) = delete;
    TSimpleHashTable& operator=(const TSimpleHashTable&) = delete;

    V* find(const K& key) {
        Node* node = findNode(key, hashKey(key));
        return node ? &node->value : nullptr;
    }

    // Stores the value under the key; true when the key was new.
    bool put(const K& key, V value) {
        uint32_t hash = hashKey(key);
        if (Node* node = findNode(key, hash)) {
            node->value = std::move(value);
            return false;
        }
        if (needsRehash()) rehash();
        Node*& head = buckets[hash % uint32_t(bucketCount)];
        head = new Node{hash, key, std::move(value), head};
        ++count;
        return true;
    }

    // The node leaves the table before its key and value are released.
    bool remove(const K& key) {
        if (bucketCount == 0) return false;
        uint32_t hash = hashKey(key);
        for (Node** link = &buckets[hash % uint32_t(bucketCount)]; *link; link = &(*link)->next) {
            Node* node = *link;
            if (node->hash == hash && node->key == key) {
                *link = node->next;
                --count;
                delete node;
                return true;
            }
        }
        return false;
    }

    void clear() {
        Node** old = buckets;
        int32_t oldCount = bucketCount;
        buckets = nullptr;
        bucketCount = 0;
        count = 0;
        for (int32_t i = 0; i < oldCount; ++i) {
            for (Node* node = old[i]; node;) {
                Node* next = node->next;
                delete node;
                node = next;
            }
        }
        delete[] old;
    }

    // Visits every node by bucket index, each chain from its head.
    template <class Visit>
    void forEach(Visit visit) const {
        for (int32_t i = 0; i < bucketCount; ++i)
            for (Node* node = buckets[i]; node; node = node->next) visit(*node);
    }

private:
    Node* findNode(const K& key, uint32_t hash) const {
        if (bucketCount == 0) return nullptr;
        for (Node* node = buckets[hash % uint32_t(bucketCount)]; node; node = node->next)
            if (node->hash == hash && node->key == key) return node;
        return nullptr;
    }

    void rehash() {
        int32_t newCount = nextBucketCount();
        Node** fresh = new Node*[size_t(newCount)]();
        for (int32_t i = 0; i < bucketCount; ++i) {
            for (Node* node = buckets[i]; node;) {
                Node* next = node->next;
                Node*& head = fresh[node->hash % uint32_t(newCount)];
                node->next = head;
                head = node;
                node = next;
            }
        }
        delete[] buckets;
        buckets = fresh;
        bucketCount = newCount;
    }

    Node** buckets = nullptr;
};

}  // namespace vexa
