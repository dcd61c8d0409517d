/*
 * Building runs in a fixed order: the two singletons first, then the road, the start point with
 * its path getter, and last the skater with his bodies. The engine owns the objects, while
 * SkaterScene only keeps pointers to them, so it must not be used once its engine is gone or after
 * an object it points to is destroyed. The pose tables serve twice, for laying the ragdoll bones
 * and for working out the velocities expected of them. No frame is run here; the tests decide when
 * the first Tick comes.
 */
#pragma once
// A skater wired by hand on a road built in code: the main path from one road piece, the
// runner with its riding body, two ragdolls, two dancers and a board with particles and trail,
// and the singletons the contact handler talks to.

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "game/core/data_manager.h"
#include "game/core/game_controller.h"
#include "game/runner/player_controller.h"
#include "game/world/path_getter.h"
#include "game/world/skate_object.h"
#include "tests/game/world/road_pieces.h"

namespace game::testing {

// 60 of these make one second, which lets tests turn frame counts into distances: 30 frames at
// speed 8 are 4 units.
inline constexpr float kFrame = 1.0f / 60.0f;

// How a ragdoll body is laid: its rotation, the up and right directions that follows from it,
// and its mass.
struct BodyPose {
    // The three vectors have to agree, since bones are laid by the angles while expectations use
    // the directions. A turn of 90 about y takes right from +x to -z and leaves up alone; 90 about
    // z takes up to -x and right to +y; 90 about x takes up to +z. Adding a pose means working out
    // both directions by hand.
    engine::Vector3 euler;
    engine::Vector3 up;
    engine::Vector3 right;
    float mass;
};

// Five bodies turned every way the push can tell apart.
inline const std::vector<BodyPose> kFirstRagdoll = {
    {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 1.0f},   {{0, 90, 0}, {0, 1, 0}, {0, 0, -1}, 2.0f},
    {{0, 0, 90}, {-1, 0, 0}, {0, 1, 0}, 4.0f}, {{0, 180, 0}, {0, 1, 0}, {-1, 0, 0}, 0.5f},
    {{90, 0, 0}, {0, 0, 1}, {1, 0, 0}, 1.0f},
};
// Each body is turned differently from the body of the same index in the first ragdoll, so a push
// along the wrong ragdoll's directions gives a different velocity. The masses 1, 1, 2, 1 and 5
// likewise show whose mass was used.
inline const std::vector<BodyPose> kSecondRagdoll = {
    {{0, 270, 0}, {0, 1, 0}, {0, 0, 1}, 1.0f}, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 1.0f},
    {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 2.0f},   {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 1.0f},
    {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 5.0f},
};

// Copying or returning a scene by value is fine, since the copies point to the same engine
// objects. The reference member rules out assigning one scene to another.
struct SkaterScene {
    explicit SkaterScene(engine::Engine& e) : engine(e) {}

    engine::Engine& engine;
    WayObject* road = nullptr;
    PathGetter* pathGetter = nullptr;
    DataManager* data = nullptr;
    GameController* game = nullptr;
    PlayerController* player = nullptr;
    engine::Animator* characterAC = nullptr;
    engine::GameObject* animatedBody = nullptr;
    engine::GameObject* ragdollBody = nullptr;
    engine::GameObject* ragdollBody2 = nullptr;
    engine::GameObject* dancerBody = nullptr;
    engine::GameObject* danceBody2 = nullptr;
    // Index i here, in the pose table and in the controller's dollRB is the same body; the
    // velocity checks depend on that order.
    std::vector<engine::Rigidbody*> doll;
    std::vector<engine::Rigidbody*> doll2;
    SkateObject* board = nullptr;
    engine::ParticleSystem* particle = nullptr;
    engine::TrailRenderer* trail = nullptr;

    // Follows two pointers without checking, so it may be called only after the path getter has
    // made its main path.
    [[nodiscard]] const platform::bezier::VertexPath& path() const { return *pathGetter->mainPath; }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
    }
};

inline engine::GameObject& AddChild(engine::Engine& engine, const std::string& name, engine::GameObject& parent,
                                    bool active = true) {
    engine::GameObject& child = engine.CreateGameObject(name, &parent.transform());
    // Switched off right after creation, so that the ragdolls and dancers start hidden and a test
    // can see which of them a contact turns on.
    child.SetActive(active);
    return child;
}

inline std::vector<engine::Rigidbody*> AddRagdoll(engine::Engine& engine, engine::GameObject& ragdoll,
                                                  const std::vector<BodyPose>& poses) {
    std::vector<engine::Rigidbody*> bodies;
    for (std::size_t i = 0; i < poses.size(); ++i) {
        engine::GameObject& bone = AddChild(engine, "Bone" + std::to_string(i), ragdoll);
        // A local rotation: it equals the world rotation only while the ragdoll's parents are
        // unturned, as on a road along +z.
        bone.transform().SetLocalEulerAngles(poses[i].euler);
        auto* body = bone.AddComponent<engine::Rigidbody>();
        body->mass = poses[i].mass;
        // Falling would add to the velocities in any frame between a push and its check, and they
        // would no longer match the push alone.
        body->useGravity = false;
        bodies.push_back(body);
    }
    return bodies;
}

// The road with its main path and the skater at the start point, wired by hand.
inline void AddRoadAndSkater(SkaterScene& s, const std::vector<engine::Vector3>& centre, engine::Vector3 start,
                             const std::vector<BodyPose>& first = kFirstRagdoll,
                             const std::vector<BodyPose>& second = kSecondRagdoll) {
    engine::Engine& engine = s.engine;
    // The road piece comes before the path getter, because the main path is made from it.
    s.road = &AddRoadPiece(engine, "Road", centre);
    engine::GameObject& startPoint = engine.CreateGameObject("StartPoint");
    startPoint.transform().SetPosition(start);
    s.pathGetter = startPoint.AddComponent<PathGetter>();

    // Everything up to EndCreationBatch is one batch, and the controller's references are filled
    // in before it closes, so the skater is completely wired when it does.
    engine.BeginCreationBatch();
    engine::GameObject& root = engine.CreateGameObject("Player");
    root.transform().SetPosition(start);
    s.player = root.AddComponent<PlayerController>();
    s.animatedBody = &AddChild(engine, "Animated", root);
    s.characterAC = s.animatedBody->AddComponent<engine::Animator>();
    // The board hangs below the riding body, so hiding that body in a crash takes board, particles
    // and trail out of sight with it, except for a trail that has been freed.
    engine::GameObject& skate = AddChild(engine, "Skate", *s.animatedBody);
    s.board = skate.AddComponent<SkateObject>();
    s.particle = skate.AddComponent<engine::ParticleSystem>();
    // The effect must start silent, so that isPlaying tells whether the skater turned it on.
    s.particle->playOnAwake = false;
    s.trail = AddChild(engine, "Trail", skate).AddComponent<engine::TrailRenderer>();
    s.board->particle = engine::RefTo(s.particle);
    s.board->trail = engine::RefTo(s.trail);

    s.ragdollBody = &AddChild(engine, "Ragdoll", root, false);
    s.doll = AddRagdoll(engine, *s.ragdollBody, first);
    s.ragdollBody2 = &AddChild(engine, "Ragdoll2", root, false);
    s.doll2 = AddRagdoll(engine, *s.ragdollBody2, second);
    s.dancerBody = &AddChild(engine, "Dancer", root, false);
    s.dancerBody->AddComponent<engine::Animator>();
    s.danceBody2 = &AddChild(engine, "Dancer2", root, false);
    s.danceBody2->AddComponent<engine::Animator>();

    PlayerController& p = *s.player;
    // Filled in table order, with Refs that do not keep the bodies alive.
    for (engine::Rigidbody* body : s.doll) p.dollRB.push_back(engine::RefTo(body));
    for (engine::Rigidbody* body : s.doll2) p.dollRB2.push_back(engine::RefTo(body));
    p.characterAC = engine::RefTo(s.characterAC);
    p.animatedBody = engine::RefTo(s.animatedBody);
    p.ragdollBody = engine::RefTo(s.ragdollBody);
    p.ragdollBody2 = engine::RefTo(s.ragdollBody2);
    p.dancerBody = engine::RefTo(s.dancerBody);
    p.danceBody2 = engine::RefTo(s.danceBody2);
    engine.EndCreationBatch();
}

// The same with the progress store and a level flow that is there for its instance and flags
// only (disabled, so it builds no level itself).
inline SkaterScene BuildSkaterScene(engine::Engine& engine, const std::vector<engine::Vector3>& centre,
                                    engine::Vector3 start, const std::vector<BodyPose>& first = kFirstRagdoll,
                                    const std::vector<BodyPose>& second = kSecondRagdoll) {
    SkaterScene s(engine);
    // A batch of its own, closed before the road and the skater are made, so the singletons are
    // there first.
    engine.BeginCreationBatch();
    s.data = engine.CreateGameObject("DataManager").AddComponent<DataManager>();
    s.game = engine.CreateGameObject("GameController").AddComponent<GameController>();
    // Has to happen before the batch closes; otherwise the controller could begin its level flow
    // and build a second road and skater.
    s.game->enabled = false;
    engine.EndCreationBatch();
    AddRoadAndSkater(s, centre, start, first, second);
    return s;
}

}  // namespace game::testing
