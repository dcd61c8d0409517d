#pragma once
// The engine's seeded generator: PCG32 (XSH-RR) with the mapping to ranges written out here,
// so one seed gives the same numbers with every compiler and standard library.

#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint32_t seed = 1) noexcept { Seed(seed); }

    void Seed(uint32_t seed) noexcept;

    // Uniform over all 32-bit values.
    [[nodiscard]] uint32_t Next() noexcept;
    // Uniform in [min, maxExclusive); min itself when maxExclusive <= min.
    [[nodiscard]] int Range(int min, int maxExclusive) noexcept;
    // Uniform between min and maxInclusive, both ends included (either order).
    [[nodiscard]] float Range(float min, float maxInclusive) noexcept;
    // Uniform in [0, 1], both ends included.
    [[nodiscard]] float Value() noexcept;

private:
    uint64_t state_ = 0;
};

}  // namespace engine
