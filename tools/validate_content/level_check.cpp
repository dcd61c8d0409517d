/*
 * Builds one level in an engine of its own and collects, as lines of text, what is wrong with its
 * path, road, gates, obstacles and scenery. The order of the checks matters: the path comes from a
 * PathGetter that may first have to be added, the road's half width is needed to judge whether
 * objects stand on the path, the finish distance limits the obstacle checks, and these yield the
 * sweep that the scenery check takes. Most findings do not stop the run, so one pass can report
 * many. Log lines above info level are put ahead of the checker's own findings.
 */
#include "tools/validate_content/level_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>

#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/world/obs_controller.h"
#include "game/world/path_getter.h"
#include "game/world/way_object.h"
#include "tools/validate_content/obstacle_passage.h"
#include "tools/validate_content/road_surface.h"
#include "tools/validate_content/scenery_check.h"

namespace tools::validate {
namespace {

// How far beside the road an object may stand and still count as on the path.
constexpr float kOnPathMargin = 1.0f;
// Neighbouring segments of the main path meeting at more than this have doubled back: a piece
// chained the wrong way round.
constexpr float kMostTurnDegrees = 60.0f;
// A gap shorter than this step can fall between two probes.
constexpr float kRoadProbeStep = 0.5f;
constexpr float kRoadHeightTolerance = 0.3f;
// Gaps beyond this number are left out, so one badly laid road does not bury the other problems.
constexpr int kMostRoadGapsReported = 3;
// How much of each half of the road the side probes look at.
constexpr float kLaneShare = 0.9f;

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// Goes depth first and tests the object itself before its children, so a tagged root is found too.
// Whether an object is active plays no part.
void CollectTagged(engine::GameObject& object, const std::string& tag, std::vector<engine::GameObject*>& found) {
    if (object.CompareTag(tag)) found.push_back(&object);
    for (const auto& child : object.transform().children()) CollectTagged(*child, tag, found);
}

std::vector<engine::GameObject*> Tagged(engine::GameObject& root, const std::string& tag) {
    std::vector<engine::GameObject*> found;
    CollectTagged(root, tag, found);
    return found;
}

// Leaves out solid colliders; a gate or an obstacle part that has only those is reported as having
// no trigger.
std::vector<engine::Collider*> Triggers(const engine::GameObject& object) {
    std::vector<engine::Collider*> triggers;
    for (engine::Collider* c : object.GetComponents<engine::Collider>())
        if (c->isTrigger) triggers.push_back(c);
    return triggers;
}

// Holds references to the engine, the rider and the report, so all three must outlive it. The
// values found by one check and read by a later one are kept in members, which ties a checker to a
// single Run.
class LevelChecker {
public:
    LevelChecker(engine::Engine& engine, const RiderShape& rider, LevelReport& report)
        : engine_(engine), rider_(rider), report_(report) {}

    // Returns early only where the rest has nothing to work on: no template, no built level or no
    // usable path.
    void Run(const std::string& name) {
        const std::shared_ptr<const engine::Prefab> prefab = engine_.resources().LoadPrefab("Levels/" + name);
        if (!prefab) {
            Problem("the template does not load");
            return;
        }
        // Placed at the origin without rotation, so world positions are those the template gives.
        const engine::Ref<engine::GameObject> level =
            engine_.Instantiate(*prefab, engine::Vector3{0.0f}, engine::Identity());
        if (!level) {
            Problem("the template does not build");
            return;
        }
        // Must follow Instantiate, which brings the objects it searches for, and precede the read
        // of PathGetter::instance below.
        engine::GameObject* start = AddPathGetterLikeTheLevelFlow();
        if (!engine_.Find("ChestPoint")) Problem("it has no \"ChestPoint\" object");
        const game::PathGetter* getter = game::PathGetter::instance.get();
        if (!getter || !getter->mainPath || getter->mainPath->NumPoints() < 2) {
            // With no getter at all, the missing start object has already been reported, so only a
            // getter without a usable path gets a line.
            if (getter) Problem("its road pieces give no main path of at least two vertices");
            return;
        }
        const platform::bezier::VertexPath& path = *getter->mainPath;
        report_.pathLength = path.length();
        report_.pathVertices = getter->mainPath->NumPoints();
        CheckPathShape(path);
        const RoadSurface road(engine_.FindObjectsOfType<game::WayObject>());
        CheckPathOnRoad(path, road);
        // Must be set before the checks below: at its initial 0 they would allow objects only the
        // bare margin beside the path.
        halfWidth_ = road.halfWidth();
        if (start) CheckStart(path, *start);
        CheckEnd(path, *level);
        CheckObstacles(path, *level);
        // Comes last because CheckObstacles fills sweep_.
        for (std::string& p : CheckScenery(*level, path, halfWidth_, sweep_)) Problem(std::move(p));
    }

private:
    void Problem(std::string text) { report_.problems.push_back(std::move(text)); }

    // The level flow's step: without a PathGetter in the template, one goes on "StartPoint", or
    // else on "StartPoint ".
    engine::GameObject* AddPathGetterLikeTheLevelFlow() {
        engine::GameObject* start = engine_.Find("StartPoint");
        if (!start) start = engine_.Find("StartPoint ");
        // A PathGetter the level brings itself wins over the start objects found above, and its
        // own object is then the one CheckStart measures.
        if (game::PathGetter::instance) return &game::PathGetter::instance->gameObject();
        if (!start) {
            Problem("it has no \"StartPoint\" (or \"StartPoint \") object and brings no PathGetter");
            return nullptr;
        }
        start->AddComponent<game::PathGetter>();
        return start;
    }

    // Compares the directions of neighbouring segments by their cosine: cos 60 is 0.5, so a dot
    // product below 0.5 is a turn of more than 60 degrees. Only the first such turn is reported.
    void CheckPathShape(const platform::bezier::VertexPath& path) {
        const float mostCos = std::cos(kMostTurnDegrees * std::numbers::pi_v<float> / 180.0f);
        float along = 0.0f;
        for (std::size_t i = 1; i + 1 < path.NumPoints(); ++i) {
            const engine::Vector3 in = path.GetPoint(i) - path.GetPoint(i - 1);
            const engine::Vector3 out = path.GetPoint(i + 1) - path.GetPoint(i);
            // Added before the skip below, so the distance stays right after very short segments.
            along += glm::length(in);
            // A segment of almost no length has no usable direction, and normalising a zero vector
            // gives NaN.
            if (glm::length(in) < 1e-5f || glm::length(out) < 1e-5f) continue;
            if (glm::dot(glm::normalize(in), glm::normalize(out)) < mostCos) {
                Problem("the main path turns back on itself at distance " + Number(along) +
                        " (a road piece chained the wrong way round?)");
                return;
            }
        }
    }

    // Along the path, its centre and both sides of the skater's lane lie on the road.
    void CheckPathOnRoad(const platform::bezier::VertexPath& path, const RoadSurface& road) {
        int reported = 0;
        // Where the current gap began, empty while on the road. Probes off at 3.0 and 3.5 and on
        // again at 4.0 make one gap from 3.0 to 4.0.
        std::optional<float> offFrom;
        const auto report = [&](float from, float to) {
            if (reported++ < kMostRoadGapsReported)
                Problem("the main path leaves the road from distance " + Number(from) + " to " + Number(to));
        };
        // Set once and never cleared, so only the first hole is reported.
        std::optional<float> holeAt;
        // With a half width of 2 the side probes stand 1.8 from the centre.
        const float side = road.halfWidth() * kLaneShare;
        for (float d = 0.0f; d <= path.length(); d += kRoadProbeStep) {
            const engine::Vector3 at = path.GetPointAtDistance(d);
            const bool on = road.Carries(at, kRoadHeightTolerance);
            if (!on && !offFrom) offFrom = d;
            if (on && offFrom) {
                report(*offFrom, d);
                offFrom.reset();
            }
            const engine::Vector3 right = engine::Rotate(path.GetRotationAtDistance(d), engine::kRight);
            // Dropping y keeps both side probes level with the centre where the path leans, and
            // normalising afterwards restores their full distance.
            const engine::Vector3 across = glm::normalize(engine::Vector3{right.x, 0.0f, right.z}) * side;
            // Where the centre itself is off the road, the gap report covers it, so the sides are
            // not tested.
            if (on && !holeAt &&
                !(road.Carries(at + across, kRoadHeightTolerance) && road.Carries(at - across, kRoadHeightTolerance)))
                holeAt = d;
        }
        // A gap still open at the last probe runs to the end of the path.
        if (offFrom) report(*offFrom, path.length());
        if (holeAt) Problem("the road has a hole beside the path at distance " + Number(*holeAt));
    }

    // Its distance along the path, or nothing (after a problem line) when it stands off it.
    std::optional<float> OnPath(const platform::bezier::VertexPath& path, const engine::GameObject& object,
                                const std::string& what) {
        const platform::bezier::PathPlace place = path.PlaceOf(object.transform().position());
        // With a half width of 2, an object up to 3 from the path still counts as on it.
        if (place.offset > halfWidth_ + kOnPathMargin) {
            Problem(what + " stands off the path: " + Number(place.offset) + " from it at distance " +
                    Number(place.distance) + ", the road's half width is " + Number(halfWidth_));
            return std::nullopt;
        }
        return place.distance;
    }

    // Measures to the path's first point rather than to the nearest one, so a start point that
    // stands on the road but farther along is still caught.
    void CheckStart(const platform::bezier::VertexPath& path, const engine::GameObject& start) {
        const float offset = engine::Distance(start.transform().position(), path.GetPoint(0));
        if (offset > halfWidth_ + kOnPathMargin)
            Problem("the start point " + Quoted(start.name()) + " is " + Number(offset) +
                    " from the start of the main path; the skater starts there");
    }

    // The one object tagged `tag`, on the path, with a trigger the skater touches there: its
    // distance along the path.
    std::optional<float> Gate(const platform::bezier::VertexPath& path, engine::GameObject& level,
                              const std::string& tag) {
        const std::vector<engine::GameObject*> found = Tagged(level, tag);
        // None and several are both reported. The empty result makes CheckEnd skip the comparisons
        // that need this gate.
        if (found.size() != 1) {
            Problem("it has " + std::to_string(found.size()) + " objects tagged " + Quoted(tag) + ", one is needed");
            return std::nullopt;
        }
        const std::optional<float> at = OnPath(path, *found[0], "the " + Quoted(tag));
        if (!at) return std::nullopt;
        // The rider's shape is placed on the path at the gate's distance, so a gate standing near
        // enough to the path still fails if its trigger does not reach the skater there.
        const engine::WorldShape skater = rider_.At(path, *at);
        const std::vector<engine::Collider*> triggers = Triggers(*found[0]);
        // none_of is true for an empty list, so a gate without triggers gets the same line.
        if (std::none_of(triggers.begin(), triggers.end(),
                         [&](const engine::Collider* c) { return engine::Overlaps(skater, c->worldShape()); })) {
            Problem("the " + Quoted(tag) + " has no trigger collider the skater touches at distance " + Number(*at));
            return std::nullopt;
        }
        return at;
    }

    // Sets finish_ for CheckObstacles. Each comparison runs only when both its distances are
    // known, so a gate that failed is not reported a second time.
    void CheckEnd(const platform::bezier::VertexPath& path, engine::GameObject& level) {
        finish_ = Gate(path, level, "FinishLine");
        const std::optional<float> target = Gate(path, level, "TargetFinish");
        // Equal distances fail too: the finish line has to come strictly first.
        if (finish_ && target && !(*finish_ < *target))
            Problem("the \"FinishLine\" (at distance " + Number(*finish_) +
                    ") is not before the \"TargetFinish\" (at " + Number(*target) + ")");
        if (target && !(*target < path.length())) Problem("the \"TargetFinish\" is not before the end of the path");
        engine::GameObject* chest = engine_.Find("ChestPoint");
        // Run has already reported a missing chest.
        if (!chest) return;
        const std::optional<float> chestAt = OnPath(path, *chest, "the \"ChestPoint\"");
        if (chestAt && target && *chestAt < *target)
            Problem("the \"ChestPoint\" (at distance " + Number(*chestAt) +
                    ") stands before the \"TargetFinish\" (at " + Number(*target) + ")");
    }

    // Makes two passes: the first over every tagged part, which catches parts outside any
    // ObsController, the second over the controllers, gathering each one's triggers into a unit
    // for CheckPassages.
    void CheckObstacles(const platform::bezier::VertexPath& path, engine::GameObject& level) {
        for (engine::GameObject* tagged : Tagged(level, "Obstacle")) {
            const std::string what = "the obstacle part " + Quoted(tagged->name());
            if (tagged->GetComponents<engine::Collider>().empty())
                Problem(what + " is tagged \"Obstacle\" but has no collider");
            else if (Triggers(*tagged).empty())
                Problem(what + " has no trigger collider");
            if (!tagged->GetComponentInParent<game::ObsController>())
                Problem(what + " belongs to no ObsController, so a crash into it has no obstacle type");
        }
        std::vector<ObstacleUnit> units;
        for (game::ObsController* obstacle : level.GetComponentsInChildren<game::ObsController>(true)) {
            engine::GameObject& root = obstacle->gameObject();
            const std::string what = "obstacle " + Quoted(root.name());
            ObstacleUnit unit{root.name(), root.transform().position(), {}};
            // Tagged searches the whole subtree, so the controller's own object counts when it
            // carries the tag.
            for (engine::GameObject* part : Tagged(root, "Obstacle"))
                for (engine::Collider* c : Triggers(*part)) unit.colliders.push_back(c);
            if (unit.colliders.empty()) Problem(what + " has no trigger collider tagged \"Obstacle\"");
            const std::optional<float> at = OnPath(path, root, what);
            // An obstacle exactly at the finish line counts as past it. Without a valid finish
            // this check is left out.
            if (at && finish_ && *at >= *finish_)
                Problem(what + " stands past the finish line, where the skater cannot stop for it");
            // Added even after a problem, so the count in the report covers every controller
            // found.
            units.push_back(std::move(unit));
        }
        report_.obstacles = static_cast<int>(units.size());
        // Without a valid finish, the end of the path takes its place.
        const PassageResult passage = CheckPassages(engine_, path, rider_, units, finish_.value_or(path.length()));
        for (const std::string& p : passage.problems) Problem(p);
        report_.freePhases = passage.freePhases;
        sweep_ = passage.sweep;
    }

    engine::Engine& engine_;
    const RiderShape& rider_;
    LevelReport& report_;
    float halfWidth_ = 0.0f;
    // Empty until CheckEnd has run, and afterwards if the "FinishLine" gate failed.
    std::optional<float> finish_;
    std::vector<engine::WorldShape> sweep_;
};

}  // namespace

LevelReport CheckLevel(const std::filesystem::path& contentDir, const std::string& name, const RiderShape& rider) {
    LevelReport report;
    {
        // Declared outside the engine's block, so the capture outlives the engine and also catches
        // what is logged while it shuts down.
        engine::LogCapture log;
        {
            engine::EngineConfig config;
            config.contentDir = contentDir;
            engine::Engine engine(std::move(config));
            LevelChecker(engine, rider, report).Run(name);
        }
        // What the loader and the components said comes first: it names the field or piece.
        std::vector<std::string> said;
        // Keeps each distinct text once, in order of first appearance, so a message repeated for
        // many pieces takes one line.
        for (const engine::LogLine& line : log.lines())
            if (line.level != engine::LogLevel::Info && std::find(said.begin(), said.end(), line.text) == said.end())
                said.push_back(line.text);
        report.problems.insert(report.problems.begin(), said.begin(), said.end());
    }
    return report;
}

}  // namespace tools::validate
