// What a script's target names and what "inspect" prints of it, on objects built in code.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/headless/player.h"
#include "app/headless/targets.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui_image.h"

namespace headless {
namespace {

// Builds a small tree without any scene file: "Coins" has five children all named "Coin", at x =
// 0, 1, 2, 3 and 9, and only the one at 2 has a child "Star". The names are the same, so x is what
// tells the tests which coin a path has found.
class ScriptTargets : public ::testing::Test {
protected:
    ScriptTargets() {
        engine_.CreateGameObject("Main Camera");
        engine::GameObject& coins = engine_.CreateGameObject("Coins");
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& coin = engine_.CreateGameObject("Coin", &coins.transform());
            coin.transform().SetLocalPosition({static_cast<float>(i), 0.0f, 0.0f});
            if (i == 2) engine_.CreateGameObject("Star", &coin.transform());
        }
        engine_.CreateGameObject("Coin", &coins.transform()).transform().SetLocalPosition({9.0f, 0.0f, 0.0f});
    }

    engine::GameObject* Resolve(const std::string& target, std::string& why) {
        return ResolveTarget(engine_, target, why);
    }

    // What "inspect TARGET" prints.
    std::string Inspect(const std::string& target) {
        // The event is made by hand, so neither the script parser nor its quoting rules take part.
        // Its time stays at the default and no frame has run, yet ApplyDue is expected to carry it
        // out at once.
        ScriptEvent e;
        e.verb = "inspect";
        e.args = {target};
        ScriptPlayer player(engine_, {e});
        ::testing::internal::CaptureStdout();
        const bool applied = player.ApplyDue();
        // The capture ends before the check below, since gtest prints failures to standard output
        // and the message would otherwise be swallowed.
        std::string printed = ::testing::internal::GetCapturedStdout();
        EXPECT_TRUE(applied) << target;
        return printed;
    }

    engine::Engine engine_;
};

TEST_F(ScriptTargets, APathStepMayPickTheNthChildOfAName) {
    struct Case {
        const char* target;
        float x;  // of the object found; below 0: none
    };
    // A step without an index is not tied to the first match. "Coins/Coin" gives the coin at 0,
    // but "Coins/Coin/Star" passes over the coins that have no Star and goes through the one at 2.
    // "Coin[1]" means that coin alone, so "Coins/Coin[1]/Star" finds nothing. Indexes count from
    // 0, which makes [4] the last coin and [5] one too many.
    const Case cases[] = {
        {"Coins/Coin", 0.0f},         {"Coins/Coin[0]", 0.0f},       {"Coins/Coin[3]", 3.0f},
        {"Coins/Coin[4]", 9.0f},      {"Coins/Coin[5]", -1.0f},      {"Coins/Coin/Star", 2.0f},
        {"Coins/Coin[2]/Star", 2.0f}, {"Coins/Coin[1]/Star", -1.0f}, {"Coins[0]/Coin[1]", 1.0f},
        {"Main Camera", 0.0f},
    };
    for (const Case& c : cases) {
        std::string why;
        engine::GameObject* found = Resolve(c.target, why);
        if (c.x < 0.0f) {
            EXPECT_EQ(found, nullptr) << c.target;
            EXPECT_EQ(why, "no object at \"" + std::string(c.target) + "\"");
            continue;
        }
        ASSERT_NE(found, nullptr) << c.target << ": " << why;
        // A Star is judged by its parent, so x shows which coin the path went through.
        const engine::GameObject* coin = found->name() == "Star" ? &found->transform().parent()->gameObject() : found;
        EXPECT_FLOAT_EQ(coin->transform().position().x, c.x) << c.target;
    }
}

TEST_F(ScriptTargets, AnIndexThatIsNoNumberIsAnError) {
    // The whole text between the brackets must be a number: "1x" is not read as 1, and "-1" is
    // refused here rather than treated as an index without an object, as [5] is above.
    for (const char* target : {"Coins/Coin[x]", "Coins/Coin[]", "Coins/Coin[-1]", "Coins/Coin[1x]"}) {
        std::string why;
        EXPECT_EQ(Resolve(target, why), nullptr) << target;
        EXPECT_EQ(why, "\"" + std::string(target) + "\" has a step whose [N] is not a number");
    }
}

TEST_F(ScriptTargets, InspectPrintsChildrenRotationColourSpriteAnimatorAndAudio) {
    engine::GameObject& badge = engine_.CreateGameObject("Badge");
    auto* image = badge.AddComponent<engine::Image>();
    image->color = {1.0f, 0.5f, 0.25f, 1.0f};
    image->sprite = std::make_shared<engine::Sprite>();
    image->sprite->name = "Coin";
    engine_.CreateGameObject("Shine", &badge.transform());

    engine::GameObject& hat = engine_.CreateGameObject("Hat");
    hat.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
    auto material = std::make_shared<engine::Material>();
    material->color = {0.0f, 0.0f, 1.0f, 0.5f};
    // A mesh has no colour of its own here; the one that inspect prints for the hat comes from
    // this shared material.
    hat.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    auto* animator = hat.AddComponent<engine::Animator>();
    // No state is chosen, and the line below still shows "Idle", the first in the list.
    animator->states = {"Idle", "Dance"};
    auto* source = hat.AddComponent<engine::AudioSource>();
    source->clip = std::make_shared<engine::AudioClip>();
    source->clip->name = "Hit Sound";
    source->clip->length = 2.0f;
    // With this off, the call to Play is the only thing that starts the sound.
    source->playOnAwake = false;
    source->Play();

    // The whole line is compared, so the order of the fields and their three decimals are part of
    // the format. Fields show up only where there is something to tell: fill and sprite for the
    // image, animator and audio for the hat. A name with a blank is quoted, be it target or clip,
    // so the line can still be split into words.
    EXPECT_EQ(Inspect("Hat"),
              "inspect Hat: active=1 position=0.000,0.000,0.000 rotation=0.000,90.000,0.000 children=0 "
              "color=0.000,0.000,1.000,0.500 animator=Idle audio=\"Hit Sound\"\n");
    EXPECT_EQ(Inspect("Badge"),
              "inspect Badge: active=1 fill=1.000 position=0.000,0.000,0.000 rotation=0.000,0.000,0.000 children=1 "
              "color=1.000,0.500,0.250,1.000 sprite=Coin\n");
    // Only direct children count: the Star below one coin does not make it six.
    EXPECT_EQ(Inspect("Coins"),
              "inspect Coins: active=1 position=0.000,0.000,0.000 rotation=0.000,0.000,0.000 children=5\n");
    EXPECT_EQ(Inspect("Main Camera"),
              "inspect \"Main Camera\": active=1 position=0.000,0.000,0.000 rotation=0.000,0.000,0.000 children=0\n");
    source->Stop();
    EXPECT_EQ(Inspect("Hat").find("audio="), std::string::npos) << "a clip that does not play is not shown";
}

}  // namespace
}  // namespace headless
