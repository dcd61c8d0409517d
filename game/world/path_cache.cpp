/*
 * Keeps built paths in a map keyed by the raw bytes of their points. Find and Keep both stamp the
 * entry from the rising counter uses_, so the smallest stamp marks the least recently used path.
 */
#include "game/world/path_cache.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace game {

PathCache& PathCache::For(engine::Engine& engine) {
    return engine.Service<PathCache>([] { return new PathCache(); });
}

std::string PathCache::KeyOf(std::span<const engine::Vector3> points) {
    return {reinterpret_cast<const char*>(points.data()), points.size_bytes()};
}

std::shared_ptr<const platform::bezier::VertexPath> PathCache::Find(std::span<const engine::Vector3> points) {
    auto found = paths_.find(KeyOf(points));
    if (found == paths_.end()) return nullptr;
    found->second.lastUse = ++uses_;
    return found->second.path;
}

void PathCache::Keep(std::span<const engine::Vector3> points,
                     std::shared_ptr<const platform::bezier::VertexPath> path) {
    if (paths_.size() >= kCapacity) {
        auto oldest = std::min_element(paths_.begin(), paths_.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        // Drops only the cache's share of the path; a caller still holding the shared pointer
        // keeps it alive.
        paths_.erase(oldest);
    }
    paths_.insert_or_assign(KeyOf(points), Entry{std::move(path), ++uses_});
}

}  // namespace game
