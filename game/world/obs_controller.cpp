#include "game/world/obs_controller.h"

#include "engine/content/field_codec.h"
#include "engine/core/engine.h"

namespace game {

GK_REGISTER_COMPONENT(ObsController);

void ObsController::Describe(engine::TypeBuilder<ObsController>& b) {
    b.Field("type", &ObsController::type).Method("DestroyObject", &ObsController::DestroyObject);
}

void ObsController::DestroyObject() { engine().Destroy(gameObject()); }

const char* ToString(ObsController::Type type) noexcept {
    // The table's names are literals, so their views end in a terminating zero.
    for (const auto& [value, name] : engine::EnumNames<ObsController::Type>::values)
        if (value == type) return name.data();
    return "";
}

}  // namespace game
