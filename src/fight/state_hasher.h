// StateHasher: FNV-1a over 64 bits, the fight's state hash. Small and the same on every
// machine and build: integers by their bytes, floats by their bits (the same run gives
// the same bits).
#pragma once

#include <cstdint>
#include <cstring>

class StateHasher {
public:
    void add(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            hash_ ^= (v >> (8 * i)) & 0xffu;
            hash_ *= 0x100000001b3ull;
        }
    }
    void add(int v) { add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
    void add(bool v) { add(static_cast<std::uint64_t>(v ? 1 : 0)); }
    void add(float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        add(static_cast<std::uint64_t>(bits));
    }
    std::uint64_t get() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};
