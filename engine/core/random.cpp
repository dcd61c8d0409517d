#include "engine/core/random.h"

#include <algorithm>

namespace engine {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;
// Stream 54 of the PCG reference, so Random(42) reproduces its published first outputs.
constexpr uint64_t kIncrement = (54ULL << 1u) | 1u;

}  // namespace

void Random::Seed(uint32_t seed) noexcept {
    state_ = 0;
    (void)Next();
    state_ += seed;
    (void)Next();
}

uint32_t Random::Next() noexcept {
    const uint64_t old = state_;
    state_ = old * kMultiplier + kIncrement;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((0u - rotation) & 31u));
}

int Random::Range(int min, int maxExclusive) noexcept {
    if (maxExclusive <= min) return min;
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    // Draws below 2^32 mod span would favour the low values; skip them.
    const uint32_t threshold = (0u - span) % span;
    uint32_t draw = Next();
    while (draw < threshold) draw = Next();
    return static_cast<int>(static_cast<int64_t>(min) + draw % span);
}

float Random::Range(float min, float maxInclusive) noexcept {
    const double value = min + (static_cast<double>(maxInclusive) - min) * Value();
    // Rounding to float must not step outside the ends.
    return std::clamp(static_cast<float>(value), std::min(min, maxInclusive), std::max(min, maxInclusive));
}

float Random::Value() noexcept {
    constexpr float kTop = 16777215.0f;  // 2^24 - 1: every 24-bit step is exact in a float
    return static_cast<float>(Next() >> 8u) / kTop;
}

}  // namespace engine
