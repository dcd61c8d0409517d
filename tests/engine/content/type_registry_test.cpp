// The registry of component types: lookup, creation, fields and named methods, base types.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/field_codec.h"
#include "engine/content/load_context.h"
#include "engine/content/type_registry.h"
#include "tests/engine/core/recorder.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Reset records -1 and the derived SetLevel records its argument, so the calls list shows which
// method ran and with what.
class RegistryBase : public Component {
public:
    int speed = 3;
    std::vector<int> calls;
    void Reset() { calls.push_back(-1); }
    static void Describe(TypeBuilder<RegistryBase>& type) {
        type.Field("speed", &RegistryBase::speed).Method("Reset", &RegistryBase::Reset);
    }
};
GK_REGISTER_COMPONENT(RegistryBase);

class RegistryDerived : public RegistryBase {
public:
    float height = 1.5f;
    Ref<GameObject> target;
    void SetLevel(int level) { calls.push_back(level); }
    static void Describe(TypeBuilder<RegistryDerived>& type) {
        // Naming the base type links its description, so speed and Reset are found through this
        // type without being listed again.
        type.Base<RegistryBase>()
            .Field("height", &RegistryDerived::height)
            .Field("target", &RegistryDerived::target)
            .Method("SetLevel", &RegistryDerived::SetLevel);
    }
};
GK_REGISTER_COMPONENT(RegistryDerived);

// The pure virtual Act means no instance can be made; the type is still registered, and its entry
// has an empty create.
class RegistryAbstract : public Component {
public:
    virtual void Act() = 0;
    static void Describe(TypeBuilder<RegistryAbstract>&) {}
};
GK_REGISTER_COMPONENT(RegistryAbstract);

// Left out of the registry, so lookups for it give null.
class Unregistered : public Component {};

TEST(TypeRegistry, FindsTypesByNameAndByCppType) {
    const TypeRegistry& registry = TypeRegistry::Global();
    const TypeInfo* byName = registry.Find("RegistryDerived");
    ASSERT_NE(byName, nullptr);
    // Lookup by name and by C++ type must give the same entry, not equal copies.
    EXPECT_EQ(byName, registry.Find(std::type_index(typeid(RegistryDerived))));
    EXPECT_EQ(byName->name, "RegistryDerived");
    EXPECT_EQ(byName->base(), registry.Find("RegistryBase"));
    EXPECT_EQ(registry.Find("RegistryBase")->base(), nullptr);
    EXPECT_EQ(registry.Find("NoSuchType"), nullptr);
    EXPECT_EQ(registry.Find(std::type_index(typeid(Unregistered))), nullptr);
    auto all = registry.All();
    EXPECT_NE(std::find(all.begin(), all.end(), byName), all.end());
}

TEST(TypeRegistry, CreatesInstancesOfConcreteTypesOnly) {
    const TypeInfo* derived = TypeRegistry::Global().Find("RegistryDerived");
    // create may be empty, as it is for RegistryAbstract, so it has to be tested before it is
    // called.
    ASSERT_TRUE(derived->create);
    std::shared_ptr<Component> made = derived->create();
    EXPECT_NE(dynamic_cast<RegistryDerived*>(made.get()), nullptr);
    EXPECT_FALSE(TypeRegistry::Global().Find("RegistryAbstract")->create);
}

TEST(TypeRegistry, ComponentKnowsItsDescriptionByItsDynamicType) {
    Engine engine;
    GameObject& object = engine.CreateGameObject("A");
    // Held as a Component pointer, so typeInfo has to go by the dynamic type of the object.
    Component* derived = object.AddComponent<RegistryDerived>();
    EXPECT_EQ(derived->typeInfo(), TypeRegistry::Global().Find("RegistryDerived"));
    EXPECT_EQ(object.AddComponent<Unregistered>()->typeInfo(), nullptr);
}

// write turns a member into JSON and read sets it from JSON, here on a derived object through a
// field described by its base. Lookup goes up to the base, never down: RegistryBase knows nothing
// of height.
TEST(TypeRegistry, FieldsOfTheBaseTypeApplyToTheDerivedOne) {
    const TypeInfo* derived = TypeRegistry::Global().Find("RegistryDerived");
    RegistryDerived component;
    component.speed = 9;
    component.height = 2.25f;
    ASSERT_NE(derived->FindField("speed"), nullptr);
    EXPECT_EQ(derived->FindField("speed")->write(component), nlohmann::json(9));
    EXPECT_EQ(derived->FindField("height")->write(component), nlohmann::json(2.25f));
    EXPECT_EQ(derived->FindField("nope"), nullptr);
    EXPECT_EQ(TypeRegistry::Global().Find("RegistryBase")->FindField("height"), nullptr);

    Engine engine;
    LoadContext ctx(engine.resources(), "test.json");
    EXPECT_TRUE(derived->FindField("speed")->read(component, nlohmann::json(12), ctx));
    EXPECT_EQ(component.speed, 12);
    EXPECT_EQ(ctx.errorCount(), 0);
}

TEST(TypeRegistry, ReferenceFieldsTellWhatTheyPointAt) {
    Engine engine;
    GameObject& object = engine.CreateGameObject("A");
    GameObject& target = engine.CreateGameObject("Target");
    auto* component = object.AddComponent<RegistryDerived>();
    const TypeInfo* type = component->typeInfo();
    EXPECT_FALSE(type->FindField("height")->referencedObject);
    // Filled for target, which is a Ref, and empty for a plain field such as height. Calling it
    // gives the object pointed at, or null while the reference is unset.
    const auto& referenced = type->FindField("target")->referencedObject;
    ASSERT_TRUE(referenced);
    EXPECT_EQ(referenced(*component), nullptr);
    component->target = RefTo(&target);
    EXPECT_EQ(referenced(*component), &target);
    engine.Destroy(target);
    // After a frame has passed the target is gone, and the reference must read as null rather than
    // as a stale pointer.
    engine.Tick(0.02f);
    EXPECT_EQ(referenced(*component), nullptr);
}

TEST(TypeRegistry, NamedMethodsAreFoundThroughTheBaseAndTakeAnOptionalInteger) {
    const TypeInfo* derived = TypeRegistry::Global().Find("RegistryDerived");
    RegistryDerived component;
    const MethodInfo* reset = derived->FindMethod("Reset");
    const MethodInfo* setLevel = derived->FindMethod("SetLevel");
    ASSERT_NE(reset, nullptr);
    ASSERT_NE(setLevel, nullptr);
    EXPECT_FALSE(reset->takesInt);
    EXPECT_TRUE(setLevel->takesInt);
    // call has one signature for both kinds of method: Reset takes no argument, so the 5 is
    // ignored and -1 is recorded, while SetLevel receives the 7.
    reset->call(component, 5);
    setLevel->call(component, 7);
    EXPECT_THAT(component.calls, ElementsAre(-1, 7));
    EXPECT_EQ(derived->FindMethod("Missing"), nullptr);
    EXPECT_EQ(TypeRegistry::Global().Find("RegistryBase")->FindMethod("SetLevel"), nullptr);
}

// Has no registration macro, because the test registers it itself, twice.
class Reregistered : public Component {
public:
    int a = 0;
    int b = 0;
    void First() {}
    static void Describe(TypeBuilder<Reregistered>& type) {
        type.Field("a", &Reregistered::a).Method("First", &Reregistered::First);
    }
};

TEST(TypeRegistry, RegisteringAgainReplacesTheDescription) {
    TypeRegistry& registry = TypeRegistry::Global();
    registry.Register<Reregistered>("Reregistered").Apply(&Reregistered::Describe);
    const TypeInfo* first = registry.Find("Reregistered");
    // The second registration starts from an empty description: it adds only b, so the field a and
    // the method First from the first one must be gone.
    registry.Register<Reregistered>("Reregistered").Field("b", &Reregistered::b);
    const TypeInfo* second = registry.Find("Reregistered");
    EXPECT_EQ(first, second) << "the same entry, so pointers to it stay good";
    EXPECT_EQ(second->FindField("a"), nullptr);
    EXPECT_NE(second->FindField("b"), nullptr);
    EXPECT_THAT(second->methods, IsEmpty());
    EXPECT_EQ(second->fields.size(), 1u);
}

}  // namespace
}  // namespace engine
