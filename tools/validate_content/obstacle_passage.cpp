/*
 * Records where the obstacles' colliders stand while the engine ticks, then replays a full-speed
 * ride against that recording. CheckPassages fills a table of shapes by obstacle, collider and
 * frame, from which Occupancy works out the frames in which the rider would be touched at each
 * sampled place. LongestFreePhase reads this along diagonals, one place further per frame, so the
 * spacing of places has to equal the distance ridden in one frame. Ticking has to be finished
 * before Occupancy is built, since nothing after that looks at the live colliders.
 */
#include "tools/validate_content/obstacle_passage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"

namespace tools::validate {
namespace {

// `format` must hold exactly one conversion for a double, and the text is cut at 63 characters.
std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// What the skater's collider would touch at each of his places along the path, frame by frame.
class Occupancy {
public:
    Occupancy(const platform::bezier::VertexPath& path, const RiderShape& rider,
              const std::vector<ObstacleUnit>& obstacles,
              const std::vector<std::vector<std::vector<engine::WorldShape>>>& shapes) {
        // Places lie one frame's ride apart: at speed 8 that is 8 * 0.02 = 0.16. A path 10 long
        // gives 10 / 0.16 = 62.5, cut to 62, plus one for the start: 63 places, the last at 9.92.
        step_ = rider.speed * kFrameTime;
        const auto places = static_cast<std::size_t>(path.length() / step_) + 1;
        blocked_.resize(places);
        unitsAt_.resize(places);
        // How far from its root each obstacle ever reaches.
        std::vector<float> reach(obstacles.size(), 0.0f);
        // Takes the farthest extent over all colliders and recorded frames, so one distance test
        // can rule out an obstacle for the entire recording.
        for (std::size_t u = 0; u < obstacles.size(); ++u)
            for (const auto& frames : shapes[u])
                for (const engine::WorldShape& s : frames)
                    reach[u] = std::max(reach[u], engine::Distance(s.center, obstacles[u].position) + s.boundingRadius);
        for (std::size_t k = 0; k < places; ++k) {
            const engine::WorldShape me = rider.At(path, static_cast<float>(k) * step_);
            for (std::size_t u = 0; u < obstacles.size(); ++u) {
                // Beyond this distance the bounding spheres can't meet in any frame. If that holds
                // for all obstacles the row stays empty, which Blocked and AlwaysFree read as
                // free.
                if (engine::Distance(me.center, obstacles[u].position) > reach[u] + me.boundingRadius) continue;
                unitsAt_[k].push_back(u);
                auto& row = blocked_[k];
                // Only the first obstacle near this place makes the row grow; for later ones the
                // size already fits and the marks stay. A row therefore merges all obstacles.
                row.resize(kRecordedFrames, 0);
                for (const auto& frames : shapes[u])
                    for (int f = 0; f < kRecordedFrames; ++f)
                        if (!row[f] && engine::Overlaps(me, frames[static_cast<std::size_t>(f)])) row[f] = 1;
            }
        }
    }

    [[nodiscard]] std::size_t places() const { return blocked_.size(); }
    [[nodiscard]] float step() const { return step_; }
    [[nodiscard]] bool Blocked(std::size_t k, int frame) const {
        return !blocked_[k].empty() && blocked_[k][static_cast<std::size_t>(frame)];
    }
    [[nodiscard]] bool AlwaysFree(std::size_t k) const {
        return std::find(blocked_[k].begin(), blocked_[k].end(), 1) == blocked_[k].end();
    }
    // Tells only that the obstacle passed the coarse distance test here, not that it touches the
    // rider in some frame.
    [[nodiscard]] bool Reaches(std::size_t k, std::size_t unit) const {
        return std::find(unitsAt_[k].begin(), unitsAt_[k].end(), unit) != unitsAt_[k].end();
    }

private:
    float step_ = 0.0f;
    std::vector<std::vector<char>> blocked_;         // per place: per frame, or empty for never
    std::vector<std::vector<std::size_t>> unitsAt_;  // obstacles that may reach each place
};

// The longest run of start frames from which riding from place `from` to `to`, one place a
// frame, touches nothing; in seconds.
float LongestFreePhase(const Occupancy& occupancy, std::size_t from, std::size_t to) {
    const int ride = static_cast<int>(to - from);
    int longest = 0;
    int run = 0;
    // The whole ride must fit in the recording: a ride of 20 steps can start at frames 0 to 479,
    // and one of 500 or more has no start and yields 0.
    for (int start = 0; start + ride < kRecordedFrames; ++start) {
        bool free = true;
        // Both end places are tested, with place and frame advancing together.
        for (int j = 0; j <= ride && free; ++j)
            free = !occupancy.Blocked(from + static_cast<std::size_t>(j), start + j);
        run = free ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    // Start frames are counted, not gaps: 13 in a row give 0.26 s and pass the 0.25 s minimum,
    // while 12 give 0.24 s and fail.
    return static_cast<float>(longest) * kFrameTime;
}

}  // namespace

PassageResult CheckPassages(engine::Engine& engine, const platform::bezier::VertexPath& path, const RiderShape& rider,
                            const std::vector<ObstacleUnit>& obstacles, float safeFrom) {
    // Half a second passes unrecorded before the 10 s that are kept.
    for (int f = 0; f < kWarmUpFrames; ++f) engine.Tick(kFrameTime);
    // shapes[unit][collider][frame]
    std::vector<std::vector<std::vector<engine::WorldShape>>> shapes(obstacles.size());
    for (std::size_t u = 0; u < obstacles.size(); ++u)
        shapes[u].assign(obstacles[u].colliders.size(), std::vector<engine::WorldShape>(kRecordedFrames));
    for (int f = 0; f < kRecordedFrames; ++f) {
        engine.Tick(kFrameTime);
        for (std::size_t u = 0; u < obstacles.size(); ++u)
            for (std::size_t c = 0; c < obstacles[u].colliders.size(); ++c)
                shapes[u][c][static_cast<std::size_t>(f)] = obstacles[u].colliders[c]->worldShape();
    }

    const Occupancy occupancy(path, rider, obstacles, shapes);
    PassageResult result;
    for (const auto& unit : shapes)
        for (const auto& frames : unit) result.sweep.insert(result.sweep.end(), frames.begin(), frames.end());
    const auto at = [&](std::size_t k) { return Format("%.1f", static_cast<double>(k) * occupancy.step()); };
    if (!occupancy.AlwaysFree(0)) result.problems.push_back("an obstacle reaches the skater at the start of the path");

    // Rounded up to the first place at or past `safeFrom`: 10 / 0.16 = 62.5 gives place 63, at
    // 10.08.
    const auto first = static_cast<std::size_t>(std::ceil(safeFrom / occupancy.step()));
    for (std::size_t k = first; k < occupancy.places(); ++k)
        if (!occupancy.AlwaysFree(k)) {
            result.problems.push_back("an obstacle reaches the road at distance " + at(k) +
                                      ", past the finish line, where the skater cannot stop");
            // One report is enough; the places after it would mostly repeat the same obstacle.
            break;
        }

    for (std::size_t u = 0; u < obstacles.size(); ++u) {
        // These start values leave lo above hi when no place is within reach, which the test below
        // uses to skip the obstacle.
        std::size_t lo = occupancy.places();
        std::size_t hi = 0;
        for (std::size_t k = 0; k < occupancy.places(); ++k)
            if (occupancy.Reaches(k, u)) {
                lo = std::min(lo, k);
                hi = std::max(hi, k);
            }
        if (lo > hi) continue;  // it never comes near the road
        const std::string name = "obstacle \"" + obstacles[u].name + "\"";
        // Steps back from the obstacle's first place until no obstacle touches the rider in any
        // recorded frame. Since rows merge all obstacles, a close neighbour is walked through as
        // well and becomes part of the same ride.
        std::size_t wait = lo;
        while (wait > 0 && !occupancy.AlwaysFree(wait)) --wait;
        std::size_t leave = hi;
        while (leave + 1 < occupancy.places() && !occupancy.AlwaysFree(leave)) ++leave;
        // The loop also stops at place 0 without having found it free, so the place is tested
        // again; `leave` needs the same at the path's end.
        if (!occupancy.AlwaysFree(wait)) {
            result.problems.push_back(name + " leaves no place to wait before it, untouched, from distance " + at(lo));
            continue;
        }
        if (!occupancy.AlwaysFree(leave)) {
            result.problems.push_back(name + " leaves no free road after it up to the end of the path");
            continue;
        }
        const float phase = LongestFreePhase(occupancy, wait, leave);
        // Stored before the minimum is applied, so a phase that is too short, even 0, is listed
        // too.
        result.freePhases.emplace_back(obstacles[u].name, phase);
        if (phase < kLeastFreePhase) {
            result.problems.push_back(name + " has no free phase: riding from distance " + at(wait) + " to " +
                                      at(leave) + " is clear for at most " + Format("%.2f", phase) + " s at a time, " +
                                      Format("%.2f", kLeastFreePhase) + " s needed");
        }
    }
    return result;
}

}  // namespace tools::validate
