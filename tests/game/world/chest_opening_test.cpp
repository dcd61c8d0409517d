/*
 * Checks the two stages of opening a chest: StartChestAnim fires the animator's trigger at once,
 * and 1.35 seconds later the lid is switched off and the coins are thrown at the skater. The
 * fixture lists the coins with gravity off and advances time in whole frames, so a test can look
 * one frame before the throw and again right after it. Expected velocities come from Throw, which
 * works the throw out from the skater's fixed position.
 */
#include "game/world/chest_controller.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "game/runner/player_controller.h"
#include "tests/game/world/expect_near.h"

namespace game {
namespace {

using testing::ExpectNear;

constexpr float kFrame = 1 / 60.f;
// 1.35 s at 60 frames per second.
constexpr int kOpenFrames = 81;
constexpr float kCoinMass = 2.0f;
const engine::Vector3 kSkaterAt{0.0f, 0.35f, -6.0f};

class Chest : public ::testing::Test {
protected:
    void SetUp() override {
        skater.AddComponent<PlayerController>();
        skater.transform().SetPosition(kSkaterAt);
        chestObject.transform().SetPosition({0.0f, 0.0f, 2.0f});
        chest.chestAC = engine::RefTo(chestObject.AddComponent<engine::Animator>());
    }

    engine::Rigidbody& AddCoin(engine::Vector3 at) {
        auto& coin = engine.CreateGameObject("Coin", &chestObject.transform());
        coin.transform().SetPosition(at);
        auto* body = coin.AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        body->mass = kCoinMass;
        chest.chestCoinsRB.push_back(engine::RefTo(body));
        return *body;
    }

    void Tick(int frames) {
        for (int i = 0; i < frames; ++i) engine.Tick(kFrame);
    }

    // The velocity a coin at `coin` gets from its throw.
    [[nodiscard]] static engine::Vector3 Throw(engine::Vector3 coin) { return (kSkaterAt - coin) * 3.0f / kCoinMass; }

    engine::LogCapture log;  // the skater's missing path is reported
    engine::Engine engine;
    engine::GameObject& skater = engine.CreateGameObject("Player");
    engine::GameObject& chestObject = engine.CreateGameObject("Chest");
    ChestController& chest = *chestObject.AddComponent<ChestController>();
    // The tests point no field of the chest at the lid; it is a child of the chest, created before
    // any coin.
    engine::GameObject& lid = engine.CreateGameObject("Lid", &chestObject.transform());
};

TEST_F(Chest, OpensAndThrowsEveryCoinAtTheSkater1_35SecondsLater) {
    std::vector<engine::Rigidbody*> coins = {&AddCoin({0.3f, 0.5f, 2.0f}), &AddCoin({-0.4f, 0.6f, 2.2f}),
                                             &AddCoin({0.0f, 0.8f, 1.8f})};
    Tick(10);
    EXPECT_EQ(ChestController::instance.get(), &chest);

    chest.StartChestAnim();
    EXPECT_EQ(chest.chestAC->TriggerCount("isRun"), 1);

    Tick(kOpenFrames - 1);
    EXPECT_TRUE(lid.activeSelf());
    for (const auto* coin : coins) {
        EXPECT_FALSE(coin->useGravity);
        EXPECT_EQ(coin->velocity, engine::Vector3(0.0f));
    }

    // Positions are taken one tick before the throw, while the coins still hang in place. The coin
    // at (0.3, 0.5, 2.0) must get (-0.3, -0.15, -8) * 3 / 2 = (-0.45, -0.225, -12), with no pull
    // of gravity in it yet.
    std::vector<engine::Vector3> before;
    for (const auto* coin : coins) before.push_back(coin->position());
    Tick(1);
    EXPECT_FALSE(lid.activeSelf());
    for (std::size_t i = 0; i < coins.size(); ++i) {
        EXPECT_TRUE(coins[i]->useGravity);
        ExpectNear(coins[i]->velocity, Throw(before[i]));
    }

    // Thrown, then pulled down.
    const engine::Vector3 thrown = coins[0]->velocity;
    Tick(30);
    EXPECT_LT(coins[0]->velocity.y, thrown.y);
    ExpectNear({coins[0]->velocity.x, 0.0f, coins[0]->velocity.z}, {thrown.x, 0.0f, thrown.z});
}

TEST_F(Chest, WithoutCoinsItOnlyOpens) {
    chest.StartChestAnim();
    Tick(kOpenFrames);
    EXPECT_FALSE(lid.activeSelf());
    EXPECT_EQ(chest.chestAC->TriggerCount("isRun"), 1);
}

// The throw is proportional to the distance, not a normalised direction, so a distance of zero
// gives zero velocity rather than NaN. The fall shows only in the frames after the opening.
TEST_F(Chest, ACoinAtTheSkatersFeetJustFalls) {
    auto& coin = AddCoin(kSkaterAt);
    chest.StartChestAnim();
    Tick(kOpenFrames);
    EXPECT_TRUE(coin.useGravity);
    EXPECT_EQ(coin.velocity, engine::Vector3(0.0f));
    Tick(10);
    EXPECT_LT(coin.velocity.y, 0.0f);
    EXPECT_EQ(coin.velocity.x, 0.0f);
    EXPECT_EQ(coin.velocity.z, 0.0f);
}

// Each opening keeps its own wait of 81 frames: started at frames 0 and 30, they throw at frames
// 81 and 111. The second throw adds to the velocity the coin already has, and it is aimed from
// where the coin has flown by then, not from its start.
TEST_F(Chest, OpeningTwiceThrowsTheCoinsTwice) {
    engine.physics().gravity = {0.0f, 0.0f, 0.0f};  // so only the throws change the velocity
    auto& coin = AddCoin({0.5f, 0.5f, 2.0f});
    const engine::Vector3 start = coin.position();
    chest.StartChestAnim();
    Tick(30);
    chest.StartChestAnim();
    EXPECT_EQ(chest.chestAC->TriggerCount("isRun"), 2);

    Tick(kOpenFrames - 30);
    const engine::Vector3 first = Throw(start);
    ExpectNear(coin.velocity, first);
    Tick(29);
    ExpectNear(coin.velocity, first);
    Tick(1);
    ExpectNear(coin.velocity, first + Throw(coin.position()));
}

// The skater goes before the chest is opened, yet the end of the wait must still switch gravity
// on. With nobody to aim at, the coin may get no sideways push.
TEST_F(Chest, WithTheSkaterGoneTheCoinsAreLetFallUnaimed) {
    auto& coin = AddCoin({0.5f, 0.5f, 2.0f});
    engine.Destroy(skater);
    chest.StartChestAnim();
    Tick(kOpenFrames);
    EXPECT_TRUE(coin.useGravity);
    EXPECT_EQ(coin.velocity.x, 0.0f);
    EXPECT_EQ(coin.velocity.z, 0.0f);
}

}  // namespace
}  // namespace game
