#pragma once
// The positions a search has seen, as 128-bit fingerprints in an open-addressed table. Two
// independent 64-bit hashes make a false "seen" (which could wrongly prune a winning line)
// practically impossible at the sizes a solver reaches.
#include <cstdint>
#include <cstring>
#include <vector>

class PositionSet {
public:
    struct Key {
        std::uint64_t low = 0;
        std::uint64_t high = 0;
    };

    static Key fingerprint(const void* bytes, std::size_t size)
    {
        Key key{0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full};
        const auto* data = static_cast<const unsigned char*>(bytes);
        for (std::size_t i = 0; i < size; i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, data + i, size - i < 8 ? size - i : 8);
            key.low = mix(key.low ^ word);
            key.high = mix(key.high + word * 0xFF51AFD7ED558CCDull);
        }
        key.low = mix(key.low ^ size);
        if (key.low == 0 && key.high == 0) {
            key.high = 1; // the empty slot's value
        }
        return key;
    }

    // False when the position was already there.
    bool insert(const Key& key)
    {
        if ((m_count + 1) * 4 > m_slots.size() * 3) {
            grow();
        }
        if (!place(m_slots, key)) {
            return false;
        }
        ++m_count;
        return true;
    }

    std::size_t size() const { return m_count; }

private:
    static std::uint64_t mix(std::uint64_t x)
    {
        x ^= x >> 33;
        x *= 0xFF51AFD7ED558CCDull;
        x ^= x >> 33;
        x *= 0xC4CEB9FE1A85EC53ull;
        x ^= x >> 33;
        return x;
    }

    static bool place(std::vector<Key>& slots, const Key& key)
    {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = key.low & mask;; i = (i + 1) & mask) {
            Key& slot = slots[i];
            if (slot.low == 0 && slot.high == 0) {
                slot = key;
                return true;
            }
            if (slot.low == key.low && slot.high == key.high) {
                return false;
            }
        }
    }

    void grow()
    {
        std::vector<Key> bigger(m_slots.empty() ? 1u << 16 : m_slots.size() * 2);
        for (const Key& key : m_slots) {
            if (key.low != 0 || key.high != 0) {
                place(bigger, key);
            }
        }
        m_slots.swap(bigger);
    }

    std::vector<Key> m_slots;
    std::size_t m_count = 0;
};
