#include "tools/level_gen/random.h"

namespace tools::level_gen {
namespace {

// FNV-1a, to turn a stream's name into a number.
uint64_t HashName(std::string_view name) {
    uint64_t hash = 14695981039346656037ull;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

Random::Random(uint64_t seed, std::string_view stream, int index)
    : state_(seed ^ HashName(stream) ^ (static_cast<uint64_t>(index) * 0x9E3779B97F4A7C15ull)) {
    // Mixes the combined seed once, so neighbouring indices do not start alike.
    Next();
}

uint64_t Random::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Random::Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

int Random::Int(int lo, int hi) {
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo + 1);
    return lo + static_cast<int>(Next() % span);
}

}  // namespace tools::level_gen
