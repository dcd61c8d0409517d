// A component type with a field named "type" of its own names itself with "component".
#include <gtest/gtest.h>

#include "engine/content/field_codec.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/engine/content/content_probes.h"
#include "tests/support/temp_content.h"

namespace engine::testing {
namespace {

// Gives a component a field whose name clashes with the usual key for the type name, and loads it
// through Resources from a Kinded.json written for the test. When an entry of "components" has a
// "component" key, that key names the type and "type" is read as an ordinary field. One test
// follows the values into the instantiated copy, the other checks which key an error points to.
class KindedProbe : public Component {
public:
    std::string type;
    int32_t speed = 0;
    static void Describe(TypeBuilder<KindedProbe>& b) {
        b.Field("type", &KindedProbe::type).Field("speed", &KindedProbe::speed);
    }
};
// Content finds the type by its registered name, so the "KindedProbe" in the JSON below must match
// it.
GK_REGISTER_COMPONENT(KindedProbe);

TEST(ContentComponentKey, ATypeFieldIsReadWhenTheComponentNamesItselfWithComponent) {
    support::TempContent content;
    content.WriteFile("Kinded.json", R"({"name": "Root", "components": [
        {"component": "KindedProbe", "type": "Hammer", "speed": 3}]})");
    Engine engine(ContentConfig(content.dir()));
    LogCapture log;
    auto prefab = engine.resources().LoadPrefab("Kinded");
    ASSERT_TRUE(prefab) << ::testing::PrintToString(log.Texts());
    auto root = engine.Instantiate(*prefab, Vector3(0.0f), Identity());
    auto* probe = root->GetComponent<KindedProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->type, "Hammer");
    EXPECT_EQ(probe->speed, 3);
}

TEST(ContentComponentKey, AnUnknownTypeUnderComponentIsNamed) {
    support::TempContent content;
    content.WriteFile("Kinded.json", R"({"name": "Root", "components": [{"component": "NoSuchType", "type": "x"}]})");
    Engine engine(ContentConfig(content.dir()));
    LogCapture log;
    EXPECT_FALSE(engine.resources().LoadPrefab("Kinded"));
    // The pointer ends in /component and the message names NoSuchType, so "type": "x" was not
    // taken for the type name.
    EXPECT_TRUE(log.Contains("content/Kinded.json: /components/0/component: unknown component type \"NoSuchType\""))
        << ::testing::PrintToString(log.Texts());
}

}  // namespace
}  // namespace engine::testing
