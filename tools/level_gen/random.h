#pragma once
// The generator's own random numbers: SplitMix64 and plain arithmetic on top of it, so the
// levels come out the same on every compiler and standard library.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace tools::level_gen {

class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    // A stream of its own for each named part of each level, so changing one part of the
    // generator leaves the others' numbers alone.
    Random(uint64_t seed, std::string_view stream, int index);

    uint64_t Next();
    // In [0, 1).
    double Unit();
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // In [lo, hi], both included.
    int Int(int lo, int hi);
    bool Chance(double p) { return Unit() < p; }
    double Sign() { return Chance(0.5) ? 1.0 : -1.0; }

    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[static_cast<std::size_t>(Int(0, static_cast<int>(i) - 1))]);
    }

private:
    uint64_t state_;
};

}  // namespace tools::level_gen
