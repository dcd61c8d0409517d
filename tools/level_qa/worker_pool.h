#pragma once
// Plays levels on several cores. Each worker is a process of its own, since the game keeps its
// singletons in statics: one engine at a time per process. Workers take the next level not yet
// taken, so a long level does not hold the others up; results come back in level order, the
// same whatever the number of workers.

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "tools/level_qa/level_report.h"

namespace level_qa {

// Runs play(i) for every i below count on up to `workers` processes (at least one) and returns
// the results by i. A level whose worker died before it answered has no result. `done` runs in
// the calling process once per result, as it arrives.
[[nodiscard]] std::vector<std::optional<LevelResult>> PlayInWorkers(
    std::size_t count, int workers, const std::function<LevelResult(std::size_t)>& play,
    const std::function<void(std::size_t finished, const LevelResult&)>& done);

// The cores this process may run on.
[[nodiscard]] int AvailableCores();

// A result as bytes and back, exactly (numbers bit for bit).
[[nodiscard]] std::vector<char> Encode(const LevelResult& result);
[[nodiscard]] std::optional<LevelResult> Decode(const char* bytes, std::size_t size);

}  // namespace level_qa
