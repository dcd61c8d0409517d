/*
 * Puts small kinematic bodies inside trigger volumes and checks what the components on those
 * volumes do on contact: water spawns a splash, confetti switches effects on. A contact arrives
 * only with a physics step, so the tests place bodies first, then call Tick for a few frames and
 * look at the result. The last tests need no contact: they fix the numbers and names of the
 * obstacle types, read them the way content does, and destroy an obstacle with its children.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/load_context.h"
#include "engine/content/type_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/world/confetti_controller.h"
#include "game/world/obs_controller.h"
#include "game/world/water_controller.h"
#include "tests/engine/core/recorder.h"
#include "tests/game/world/expect_near.h"

namespace game {
namespace {

using testing::ExpectNear;

constexpr float kFrame = 1 / 60.f;
// Enough frames for at least one physics step.
constexpr int kFramesForContact = 3;

// A trigger volume of 2 x 2 x 2 at the origin.
engine::GameObject& MakeVolume(engine::Engine& engine, const char* name) {
    auto& volume = engine.CreateGameObject(name);
    // The size is the full edge length, so the volume reaches from -1 to 1 on each axis, and the
    // bodies' positions have to lie within that.
    volume.AddComponent<engine::BoxCollider>()->size = {2.0f, 2.0f, 2.0f};
    volume.GetComponent<engine::BoxCollider>()->isTrigger = true;
    return volume;
}

// A small body that touches the volume wherever it is put inside it.
engine::GameObject& MakeBody(engine::Engine& engine, const char* name, engine::Vector3 at,
                             const char* tag = "Untagged") {
    auto& body = engine.CreateGameObject(name);
    body.tag = tag;
    body.transform().SetPosition(at);
    body.AddComponent<engine::SphereCollider>()->radius = 0.1f;
    body.AddComponent<engine::Rigidbody>()->isKinematic = true;
    return body;
}

// The default of three frames covers 0.05 s of game time.
void Tick(engine::Engine& engine, int frames = kFramesForContact) {
    for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
}

// Looks at parentless objects only and keeps the order of the engine's root list. The pointers are
// not owned and go stale once their object is destroyed.
std::vector<engine::GameObject*> RootsNamed(const engine::Engine& engine, const std::string& name) {
    std::vector<engine::GameObject*> found;
    for (const auto& root : engine.roots())
        if (root->name() == name) found.push_back(root.get());
    return found;
}

// --- WaterController ---

class Water : public ::testing::Test {
protected:
    engine::Engine engine;
    // The template creates an empty object under whatever parent the controller passes, so a
    // splash that shows up among the roots was spawned without one. The initializer uses `engine`,
    // which must therefore be declared first.
    WaterController& water = [this]() -> WaterController& {
        auto* controller = MakeVolume(engine, "Water").AddComponent<WaterController>();
        controller->splashParticle = std::make_shared<engine::testing::CodePrefab>(
            [](engine::Engine& e, engine::Transform* parent) -> engine::GameObject& {
                return e.CreateGameObject("Splash", parent);
            });
        return *controller;
    }();
};

// One body is tagged Player and the other is not, yet both must splash, so the tag plays no part.
// They are about 1.1 apart with a radius of 0.1 and do not touch each other.
TEST_F(Water, EachContactInOneFrameSplashesWhereItsObjectIs) {
    const engine::Vector3 first{0.5f, 0.0f, 0.3f};
    const engine::Vector3 second{-0.4f, 0.6f, 0.0f};
    MakeBody(engine, "Skater", first, "Player");
    MakeBody(engine, "Ball", second);

    Tick(engine);

    const auto splashes = RootsNamed(engine, "Splash");
    // Three frames pass with both bodies still inside, so a count of two also shows that a contact
    // splashes on entry and not again each frame.
    ASSERT_EQ(splashes.size(), 2u);
    ExpectNear(splashes[0]->transform().position(), first);
    ExpectNear(splashes[1]->transform().position(), second);
}

// The ball rests in the water for 120 frames, two seconds, and there must still be exactly one
// splash: none added, and the first not removed.
TEST_F(Water, SplashesAreLeftToLiveOnTheirOwn) {
    MakeBody(engine, "Ball", {0.0f, 0.0f, 0.0f});
    Tick(engine, 120);
    const auto splashes = RootsNamed(engine, "Splash");
    ASSERT_EQ(splashes.size(), 1u);
    EXPECT_EQ(splashes[0]->transform().parent(), nullptr);
}

TEST_F(Water, WithoutASplashTemplateNothingHappens) {
    water.splashParticle = nullptr;
    MakeBody(engine, "Ball", {0.0f, 0.0f, 0.0f});
    Tick(engine);
    EXPECT_TRUE(RootsNamed(engine, "Splash").empty());
}

// --- ConfettiController ---

class Confetti : public ::testing::Test {
protected:
    // Each effect is kept twice: as a raw pointer for the test to inspect, and as a reference in
    // the list the controller works through. They start inactive so that being switched on can be
    // seen.
    void SetUp() override {
        for (const char* name : {"ConfettiLeft", "ConfettiRight"}) {
            auto& effect = engine.CreateGameObject(name, &trigger.transform());
            effect.SetActive(false);
            effects.push_back(&effect);
            confetti->confettiObjects.push_back(engine::RefTo(&effect));
        }
    }

    [[nodiscard]] std::vector<bool> EffectsActive() const {
        std::vector<bool> active;
        for (const auto* effect : effects) active.push_back(effect->activeSelf());
        return active;
    }

    engine::Engine engine;
    engine::GameObject& trigger = MakeVolume(engine, "Confetti");
    ConfettiController* confetti = trigger.AddComponent<ConfettiController>();
    std::vector<engine::GameObject*> effects;
};

TEST_F(Confetti, TheSkaterPassingSwitchesEveryEffectOn) {
    MakeBody(engine, "Skater", {0.0f, 0.0f, 0.0f}, "Player");
    Tick(engine);
    EXPECT_EQ(EffectsActive(), (std::vector<bool>{true, true}));
}

// The body enters just as the skater does but carries another tag, so it is the tag that decides
// here, unlike with water.
TEST_F(Confetti, OtherObjectsDoNothing) {
    MakeBody(engine, "Coin", {0.0f, 0.0f, 0.0f}, "Obstacle");
    Tick(engine);
    EXPECT_EQ(EffectsActive(), (std::vector<bool>{false, false}));
}

TEST_F(Confetti, AMissingEffectIsSkipped) {
    engine.Destroy(*effects[0]);
    // One tick lets the destruction take place. The raw pointer is then dropped from `effects`, as
    // EffectsActive would read a dead object, while the test leaves the controller's own list
    // alone, so it has to cope with the lost entry.
    Tick(engine, 1);
    effects.erase(effects.begin());
    MakeBody(engine, "Skater", {0.0f, 0.0f, 0.0f}, "Player");
    Tick(engine);
    EXPECT_EQ(EffectsActive(), (std::vector<bool>{true}));
}

// --- ObsController ---

TEST(ObsControllerType, NamesEveryValueAsAnalyticsReportsIt) {
    using Type = ObsController::Type;
    // The position in this list is the expected numeric value: SingleCube is 0, Hammer 10 and
    // Sausage 17. A type inserted in the middle would shift all that follow and fail here.
    const std::vector<std::pair<Type, std::string>> expected = {
        {Type::SingleCube, "SingleCube"},
        {Type::MultiCube, "MultiCube"},
        {Type::Bracket, "Bracket"},
        {Type::CircleAsC, "CircleAsC"},
        {Type::GiletteAsS, "GiletteAsS"},
        {Type::GiletteSimple, "GiletteSimple"},
        {Type::GiletteTriple, "GiletteTriple"},
        {Type::ScalingBarrier, "ScalingBarrier"},
        {Type::GiletterSpinner, "GiletterSpinner"},
        {Type::RollerBall, "RollerBall"},
        {Type::Hammer, "Hammer"},
        {Type::Cylinders, "Cylinders"},
        {Type::Slap, "Slap"},
        {Type::WashKiller, "WashKiller"},
        {Type::Axe, "Axe"},
        {Type::AxesPlatform, "AxesPlatform"},
        {Type::RollerGilette, "RollerGilette"},
        {Type::Sausage, "Sausage"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(static_cast<int32_t>(expected[i].first), static_cast<int32_t>(i));
        EXPECT_EQ(ToString(expected[i].first), expected[i].second);
    }
    // 18 is the first number past the last type, and it must give an empty string, not a null
    // pointer. Appending a type means extending the list and raising this number.
    EXPECT_STREQ(ToString(static_cast<Type>(18)), "");
}

TEST(ObsControllerType, ContentGivesTheValueByItsName) {
    engine::Engine engine;
    const engine::TypeInfo* info = engine::TypeRegistry::Global().Find("ObsController");
    ASSERT_NE(info, nullptr);
    const engine::FieldInfo* field = info->FindField("type");
    ASSERT_NE(field, nullptr);
    ObsController obs;
    engine::LoadContext ctx(engine.resources(), "Levels/Level7.json");

    EXPECT_TRUE(field->read(obs, "GiletterSpinner", ctx));
    EXPECT_EQ(obs.type, ObsController::Type::GiletterSpinner);
    EXPECT_EQ(field->write(obs), "GiletterSpinner");

    engine::LogCapture log;
    // Names have to match letter for letter. This other spelling is refused with one error, and
    // the value read before stays in place. The capture starts after the good read, so it counts
    // this failure alone.
    EXPECT_FALSE(field->read(obs, "GilletteSpinner", ctx));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(obs.type, ObsController::Type::GiletterSpinner);
}

// The colliders sit on a child and a grandchild, not on the object that holds the component, so
// both levels below it must go too. The references turn false once their collider is gone, where
// raw pointers would dangle. The tick is there to carry the destruction out.
TEST(ObsController, DestroyObjectRemovesTheObstacleWithAllItsColliders) {
    engine::Engine engine;
    auto& root = engine.CreateGameObject("Hammer");
    auto* obs = root.AddComponent<ObsController>();
    auto& head = engine.CreateGameObject("Head", &root.transform());
    head.tag = "Obstacle";
    engine::Ref<engine::Collider> headCollider =
        engine::RefTo<engine::Collider>(head.AddComponent<engine::BoxCollider>());
    auto& handle = engine.CreateGameObject("Handle", &head.transform());
    engine::Ref<engine::Collider> handleCollider =
        engine::RefTo<engine::Collider>(handle.AddComponent<engine::BoxCollider>());

    obs->DestroyObject();
    engine.Tick(kFrame);

    EXPECT_FALSE(headCollider);
    EXPECT_FALSE(handleCollider);
    EXPECT_EQ(engine.Find("Hammer"), nullptr);
}

}  // namespace
}  // namespace game
