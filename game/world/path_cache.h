#pragma once
// The sampled paths an engine has built, by the points they run through: building the level
// again (the next attempt reloads the scene) asks for the same roads through the same points, and
// finding a path takes a fraction of building it. Holds the most recently used ones only.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include "engine/core/fwd.h"
#include "engine/core/math.h"
#include "platform/bezier/vertex_path.h"

namespace game {

class PathCache {
public:
    static constexpr std::size_t kCapacity = 128;

    static PathCache& For(engine::Engine& engine);

    // The path kept for exactly these points, or null.
    [[nodiscard]] std::shared_ptr<const platform::bezier::VertexPath> Find(std::span<const engine::Vector3> points);
    // Keeps a path for its points, dropping the least recently used one when full.
    void Keep(std::span<const engine::Vector3> points, std::shared_ptr<const platform::bezier::VertexPath> path);

    [[nodiscard]] std::size_t size() const { return paths_.size(); }

private:
    struct Entry {
        std::shared_ptr<const platform::bezier::VertexPath> path;
        uint64_t lastUse = 0;
    };

    // The points' bytes: equal keys are the very same points, down to the sign of a zero.
    [[nodiscard]] static std::string KeyOf(std::span<const engine::Vector3> points);

    std::unordered_map<std::string, Entry> paths_;
    uint64_t uses_ = 0;
};

}  // namespace game
