// Field values of every supported kind read from a template, references resolved by path inside
// each copy, and values written back for inspection.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/field_codec.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/engine/content/content_probes.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Builds copies of the Kinds template and follows its values both ways: from JSON into the fields
// of ContentProbe and ContentDerived, and back to JSON through each field's write function in the
// type's description. Reference tests compare addresses, so an equal-looking object of another
// copy does not pass. Build is the common first step, and each test gets a fixture with its own
// engine and log.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class ContentFields : public ::testing::Test {
protected:
    Engine engine{ContentConfig(FixtureContentDir())};
    LogCapture log;

    GameObject& Build() {
        auto prefab = engine.resources().LoadPrefab("Kinds");
        EXPECT_NE(prefab, nullptr) << ::testing::PrintToString(log.Texts());
        // EXPECT only records a failure, and ASSERT cannot be used in a function that returns a
        // value, so the throw is what keeps a null template from being dereferenced on the next
        // line.
        if (!prefab) throw std::runtime_error("Kinds did not load");
        return *engine.Instantiate(*prefab, Vector3{0.0f}, Identity());
    }
};

TEST_F(ContentFields, ReadsPlainValues) {
    const auto& probe = *Build().GetComponent<ContentProbe>();
    EXPECT_TRUE(probe.flag);
    EXPECT_EQ(probe.count, -7);
    EXPECT_FLOAT_EQ(probe.speed, 2.5f);
    EXPECT_DOUBLE_EQ(probe.precise, 0.125);
    EXPECT_EQ(probe.label, "hello");
    EXPECT_EQ(probe.size, Vector2(1, 2));
    EXPECT_EQ(probe.offset, Vector3(1, 2, 3));
    EXPECT_EQ(probe.plane, Vector4(1, 2, 3, 4));
    ExpectNear(Rotate(probe.turn, kForward), kRight);  // 90 degrees of yaw
    EXPECT_EQ(probe.tint, (Color{0.5f, 0.25f, 1.0f, 1.0f}));
    // Two hex digits give one channel as value / 255: 80 is 128, about 0.502, and C0 is 192, about
    // 0.753.
    EXPECT_EQ(probe.hexTint, (Color{1.0f, 128 / 255.0f, 0.0f, 192 / 255.0f}));
    EXPECT_EQ(probe.mood, Mood::Wild);
    EXPECT_THAT(probe.counts, ElementsAre(1, -2, 3));
    EXPECT_THAT(probe.moods, ElementsAre(Mood::Wild, Mood::Calm));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(ContentFields, ReadsObjectPropertiesAndComponentSwitches) {
    GameObject& root = Build();
    EXPECT_EQ(root.name(), "Probe");
    EXPECT_EQ(root.tag, "Player");
    EXPECT_EQ(root.layer, 8);
    EXPECT_EQ(root.transform().localScale(), Vector3(2.0f));

    ASSERT_EQ(root.transform().childCount(), 2u);
    GameObject& arm = root.transform().GetChild(0).gameObject();
    EXPECT_EQ(arm.name(), "Arm");
    EXPECT_EQ(arm.tag, "Limb");
    EXPECT_EQ(arm.layer, 3);
    EXPECT_FALSE(arm.activeSelf());
    EXPECT_EQ(arm.transform().localPosition(), Vector3(0, 1, 0));
    ExpectNear(arm.transform().localEulerAngles(), {0, 90, 0});
    EXPECT_EQ(arm.transform().localScale(), Vector3(1, 2, 1));
    EXPECT_EQ(arm.transform().GetChild(0).gameObject().name(), "Hand");
    EXPECT_EQ(root.transform().GetChild(1).gameObject().name(), "Leg");

    auto* derived = arm.GetComponent<ContentDerived>();
    ASSERT_NE(derived, nullptr);
    EXPECT_FALSE(derived->enabled);
    EXPECT_EQ(derived->hits, 2);  // a field its base type describes
    EXPECT_EQ(derived->bonus, 5);
    // Untouched keys keep the type's defaults.
    EXPECT_TRUE(root.GetComponent<ContentProbe>()->enabled);
}

TEST_F(ContentFields, ResolvesReferencesInsideTheirOwnCopy) {
    // Both copies exist before either is checked, so a reference that landed in the other copy
    // would show up as a wrong address.
    GameObject& first = Build();
    GameObject& second = Build();
    for (GameObject* root : {&first, &second}) {
        const auto& probe = *root->GetComponent<ContentProbe>();
        Transform& arm = root->transform().GetChild(0);
        EXPECT_EQ(probe.buddy.get(), &arm.GetChild(0).gameObject());
        EXPECT_EQ(probe.anchor.get(), &root->transform().GetChild(1));
        // The first component of the field's type, here one of a derived type.
        EXPECT_EQ(probe.target.get(), arm.gameObject().GetComponent<ContentDerived>());
        EXPECT_EQ(probe.self.get(), &probe);
        ASSERT_EQ(probe.path.size(), 3u);
        EXPECT_EQ(probe.path[0].get(), root);
        EXPECT_EQ(probe.path[1].get(), &arm.gameObject());
        EXPECT_EQ(probe.path[2].get(), &arm.GetChild(0).gameObject());
    }
}

TEST_F(ContentFields, ReadsAssetsByResourcePath) {
    const auto& probe = *Build().GetComponent<ContentProbe>();
    Resources& resources = engine.resources();
    // These compare pointers, not contents: Resources hands out its cached asset for a path it has
    // already loaded, so loading again here yields the object the field holds.
    EXPECT_EQ(probe.material, resources.LoadMaterial("Materials/Road"));
    EXPECT_EQ(probe.texture, resources.LoadTexture("Textures/Road"));
    EXPECT_EQ(probe.sprite, resources.LoadSprite("Sprites/Shop/300"));
    EXPECT_EQ(probe.mesh, resources.LoadMesh("Builtin/Cube"));
    EXPECT_EQ(probe.clip, resources.LoadAudioClip("Sounds/Jump"));
    EXPECT_EQ(probe.spawn, resources.LoadPrefab("Coin"));
    ASSERT_EQ(probe.materials.size(), 3u);
    EXPECT_EQ(probe.materials[0], probe.material);
    EXPECT_EQ(probe.materials[1], resources.LoadMaterial("Materials/Red"));
    EXPECT_EQ(probe.materials[2], nullptr);
    // The comparisons above would also hold if both loads had failed and returned null, so these
    // assets are checked for null as well.
    for (const auto* asset : {static_cast<const void*>(probe.texture.get()),
                              static_cast<const void*>(probe.sprite.get()), static_cast<const void*>(probe.mesh.get()),
                              static_cast<const void*>(probe.clip.get()), static_cast<const void*>(probe.spawn.get())})
        EXPECT_NE(asset, nullptr);
}

TEST_F(ContentFields, WritesPlainValuesInTheFormTheyAreRead) {
    const auto& probe = *Build().GetComponent<ContentProbe>();
    std::ifstream file(FixtureContentDir() / "Kinds.json");
    // The raw JSON of the root's first component, the probe, serves as the expected value, so the
    // loop below needs no second copy of the numbers.
    const nlohmann::json source = nlohmann::json::parse(file)["components"][0];
    const TypeInfo& type = *probe.typeInfo();
    // nlohmann::json compares numbers by value across its integer and float kinds, so a vector
    // written as 1.0, 2.0 equals 1, 2 in a file.
    for (const char* field :
         {"flag", "count", "speed", "precise", "label", "size", "offset", "plane", "mood", "counts", "moods"})
        EXPECT_EQ(type.FindField(field)->write(probe), source[field]) << field;
    // The alternative colour forms come back as [r, g, b, a].
    EXPECT_EQ(type.FindField("tint")->write(probe), nlohmann::json::parse("[0.5, 0.25, 1.0, 1.0]"));
    // A rotation is written as Euler angles in degrees, with yaw at index 1; the way through a
    // quaternion costs some precision, hence the tolerance.
    const nlohmann::json turn = type.FindField("turn")->write(probe);
    EXPECT_NEAR(turn[1].get<float>(), 90.0f, 1e-3f);
}

TEST_F(ContentFields, WritesReferencesAsPathsAndAssetsByName) {
    const auto& probe = *Build().GetComponent<ContentProbe>();
    const TypeInfo& type = *probe.typeInfo();
    auto write = [&](const char* field) { return type.FindField(field)->write(probe); };
    // Written paths start with the root's own name, and a component reference is written as the
    // path of its object alone, as "target" shows with "Probe/Arm".
    EXPECT_EQ(write("buddy"), "Probe/Arm/Hand");
    EXPECT_EQ(write("anchor"), "Probe/Leg");
    EXPECT_EQ(write("target"), "Probe/Arm");
    // Only the last part of the resource path comes back: Materials/Road is written as "Road" and
    // Sprites/Shop/300 as "300".
    EXPECT_EQ(write("material"), "Road");
    EXPECT_EQ(write("sprite"), "300");
    EXPECT_EQ(write("spawn"), "Coin");
    EXPECT_EQ(write("materials"), nlohmann::json::parse(R"(["Road", "Red", null])"));
    // The component is written by the name the binding uses, ContentTarget, although the one on
    // Arm is a ContentDerived.
    EXPECT_EQ(write("onHit")[0],
              nlohmann::json::parse(
                  R"({"target": "Probe/Arm", "component": "ContentTarget", "method": "HitBy", "argument": 3})"));
    // An argument of nullopt leaves the key out instead of writing null.
    EXPECT_FALSE(write("onHit")[1].contains("argument"));
}

}  // namespace
}  // namespace engine::testing
