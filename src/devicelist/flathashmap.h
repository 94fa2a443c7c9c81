#pragma once

#include <QtGlobal>

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace quenvo {

// A hash map of small plain keys and values in three flat arrays, for a building's worth
// of entries at a dozen bytes each where a node-based map takes several times that: open
// addressing with linear probing, grown by doubling once it is seven eighths full, never
// erasing one key.
template <typename Key, typename Value> class FlatHashMap final
{
    static_assert(std::is_unsigned_v<Key> && sizeof(Key) <= 8);
    static_assert(!std::is_same_v<Value, bool>, "std::vector<bool> hands out no references");

public:
    // The value kept for `key`; `value` is stored first where the key is new. Valid until
    // the next insertion.
    struct Found
    {
        Value *value;
        bool inserted;
    };
    Found tryEmplace(Key key, Value value)
    {
        if ((m_count + 1) * 8 > m_keys.size() * 7)
            grow();
        const std::size_t slot = slotOf(key);
        if (m_used[slot])
            return {&m_values[slot], false};
        m_used[slot] = true;
        m_keys[slot] = key;
        m_values[slot] = value;
        ++m_count;
        return {&m_values[slot], true};
    }

    const Value *find(Key key) const
    {
        if (m_count == 0)
            return nullptr;
        const std::size_t slot = slotOf(key);
        return m_used[slot] ? &m_values[slot] : nullptr;
    }

    bool isEmpty() const { return m_count == 0; }

    // Gives the memory back: a new search starts small.
    void clear()
    {
        std::vector<Key>().swap(m_keys);
        std::vector<Value>().swap(m_values);
        std::vector<bool>().swap(m_used);
        m_count = 0;
    }

private:
    // Keys that differ in their low bits (consecutive addresses and MACs) spread over the
    // whole table: a 64-bit mixer (the finalizer of MurmurHash3).
    static std::size_t hashOf(Key key)
    {
        quint64 h = key;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ULL;
        h ^= h >> 33;
        return std::size_t(h);
    }

    // The slot that holds `key`, or the empty one where it would go.
    std::size_t slotOf(Key key) const
    {
        const std::size_t mask = m_keys.size() - 1;
        std::size_t slot = hashOf(key) & mask;
        while (m_used[slot] && m_keys[slot] != key)
            slot = (slot + 1) & mask;
        return slot;
    }

    void grow()
    {
        std::vector<Key> keys(std::max<std::size_t>(16, m_keys.size() * 2));
        std::vector<Value> values(keys.size());
        std::vector<bool> used(keys.size());
        keys.swap(m_keys);
        values.swap(m_values);
        used.swap(m_used);
        for (std::size_t old = 0; old < keys.size(); ++old) {
            if (!used[old])
                continue;
            const std::size_t slot = slotOf(keys[old]);
            m_used[slot] = true;
            m_keys[slot] = keys[old];
            m_values[slot] = values[old];
        }
    }

    std::vector<Key> m_keys;
    std::vector<Value> m_values;
    std::vector<bool> m_used; // a bit a slot
    std::size_t m_count = 0;
};

} // namespace quenvo
