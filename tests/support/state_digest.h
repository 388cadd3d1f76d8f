#pragma once

// A 64-bit FNV-1a digest of simulation state, taken over the exact bits of every value: two runs
// give the same digest only if every float came out the same to the bit. Tests keep the digest of
// a scripted run as a constant, which is what catches a compiler, a flag or a platform (its maths
// library, its start-up floating-point state) that computes differently.

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>

#include "r_emt.h"
#include "r_emtHandler.h"

class StateDigest {
public:
    template <typename T>
    void add(const T& value) {
        static_assert(std::is_arithmetic_v<T>, "digest plain numbers one at a time");
        // Bools and ints are widened so that padding never enters the digest.
        if constexpr (std::is_same_v<T, bool>) {
            addBytes(value ? "\1" : "\0", 1);
        } else {
            unsigned char bytes[sizeof(T)];
            std::memcpy(bytes, &value, sizeof(T));
            addBytes(bytes, sizeof(T));
        }
    }

    template <typename T, std::size_t N>
    void add(const T (&values)[N]) {
        for (const T& v : values) {
            add(v);
        }
    }

    std::uint64_t value() const { return hash_; }

    // The digest as the tests keep it, so a failure prints a value ready to paste.
    static std::string hex(std::uint64_t value) {
        char text[24];
        std::snprintf(text, sizeof text, "0x%016" PRIx64, value);
        return text;
    }

private:
    void addBytes(const void* data, std::size_t n) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            hash_ ^= bytes[i];
            hash_ *= 0x100000001b3ull;
        }
    }

    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

// Every emitter of the collection, with every live particle. Of a dead slot only that it is dead:
// a slot that never held a particle is not initialised beyond that.
inline void addEmitters(StateDigest& d, const r_emtHandler& emitters) {
    d.add(emitters.maxEmt);
    d.add(emitters.numEmt);
    for (const r_emt* e : emitters.emtList) {
        d.add(e != nullptr);
        if (e == nullptr) {
            continue;
        }
        d.add(e->pos);
        d.add(e->rate);
        d.add(e->lastSpawn);
        d.add(e->numFlames);
        d.add(e->nextFlame);
        d.add(e->tick);
        d.add(e->wind);
        for (int i = 0; i < e->numFlames; ++i) {
            const r_emt::r_flame& f = e->flames[i];
            d.add(f.alive);
            if (!f.alive) {
                continue;
            }
            d.add(f.pos);
            d.add(f.vel);
            d.add(f.force);
            d.add(f.mass);
            d.add(f.size);
            d.add(f.drag);
            d.add(f.born);
            d.add(f.life);
            d.add(f.smokeAt);
            d.add(f.smoke);
        }
    }
}
