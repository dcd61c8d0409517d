// Path building once per level and the runner's per-frame queries.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/bezier/vertex_path.h"

namespace {

using engine::Vector3;
using platform::bezier::BezierPath;
using platform::bezier::VertexPath;

constexpr float kGameAngleError = 0.1f;

// A road that bends left and right and rises and falls, one point every 4 units.
std::vector<Vector3> Track(int count, float bendDegrees) {
    std::vector<Vector3> points;
    Vector3 at{0, 0, 0};
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i);
        const float heading = glm::radians(bendDegrees * std::sin(0.21f * t) + 0.3f * bendDegrees * std::sin(0.9f * t));
        points.push_back(at + Vector3(0, 2.0f * std::sin(0.13f * t), 0));
        at += 4.0f * Vector3(std::sin(heading), 0, std::cos(heading));
    }
    return points;
}

void BM_BuildAndSample200Points(benchmark::State& state) {
    const std::vector<Vector3> points = Track(200, 40.0f);
    std::size_t vertices = 0;
    for (auto _ : state) {
        const VertexPath path(BezierPath(points), kGameAngleError, 0.0f);
        vertices = path.NumPoints();
        benchmark::DoNotOptimize(vertices);
    }
    state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_BuildAndSample200Points)->Unit(benchmark::kMillisecond);

void BM_PointAndRotationAtDistance(benchmark::State& state) {
    const VertexPath path(BezierPath(Track(50, 15.0f)), kGameAngleError, 0.0f);  // about 2,000 vertices
    // Distances all over the path and beyond both ends, in an order no predictor follows.
    std::vector<float> distances(4096);
    std::uint32_t seed = 12345;
    for (float& d : distances) {
        seed = seed * 1664525u + 1013904223u;
        d = (static_cast<float>(seed >> 8) / 16777216.0f * 3.0f - 1.0f) * path.length();
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const float d = distances[next];
        next = (next + 1) % distances.size();
        benchmark::DoNotOptimize(path.GetPointAtDistance(d));
        benchmark::DoNotOptimize(path.GetRotationAtDistance(d));
    }
    state.counters["vertices"] = static_cast<double>(path.NumPoints());
}
BENCHMARK(BM_PointAndRotationAtDistance);

}  // namespace
