#pragma once
// One store department's carousel: a row of item buttons built from the department's pictures,
// turned one slot at a time by two arrow buttons. The item in the centre slot is drawn full
// size, the others at three quarters; the row starts turned towards the stored choice.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"

namespace engine {
class Prefab;
}

namespace game {

class DepartmentObject : public engine::Component {
public:
    static constexpr float kTurnSeconds = 0.1f;
    static constexpr float kCentreScaleSeconds = 0.2f;
    static constexpr float kSideScale = 0.75f;
    static constexpr float kSideOpacity = 0.75f;
    static constexpr int kUiLayer = 5;

    // The centre slot after the last turn; before any turn, the item built fully opaque.
    int32_t activeIndex = 0;
    // Each sprite is named by its item's price in decimal ("0" for free).
    std::vector<std::shared_ptr<engine::Sprite>> objects;
    // Names the department: contains "Heat", "Skates" or "Skins".
    engine::Ref<engine::Text> titleText;
    // Their clicks are bound to OnPressLeftButton and OnPressRightButton in content.
    engine::Ref<engine::Button> leftButton;
    engine::Ref<engine::Button> rightButton;
    engine::Ref<engine::RectTransform> objectsContainer;
    std::shared_ptr<const engine::Prefab> objectTemplate;
    float padding = 20.0f;
    // The items by the slot they stand in, slot 0 leftmost, and each slot's anchored position.
    std::vector<engine::Ref<engine::RectTransform>> objectList;
    std::vector<engine::Vector3> positions;

    void Start() override;

    // Turns the row one slot to the right: the centre's left neighbour comes to the centre.
    void OnPressLeftButton();
    // Turns the row one slot to the left: the centre's right neighbour comes to the centre.
    void OnPressRightButton();
    // The item in slot activeIndex fully opaque, every other one at three quarters.
    void SetColors();
    // Shows every item again, the one that wrapped around in the last turn included.
    void ObjectActive();
    // `_index` left turns, kTurnSeconds apart, the first at once.
    engine::Routine SetPos(int32_t _index);

    // (n - 1) / 2 rounded down for n items.
    [[nodiscard]] int centreSlot() const { return (static_cast<int>(objectList.size()) - 1) / 2; }

    static void Describe(engine::TypeBuilder<DepartmentObject>& type);

private:
    void AlignObjects();
    // Builds item i of `count`; false when the template gives no item to place.
    bool AddItem(int i, int count);
    // How many left turns bring the row to its starting position, from the stored choice.
    [[nodiscard]] int32_t StartingTurns() const;
    // Scale tweens of every slot after a turn, then each item's move to its slot.
    void TweenScales();
    void FinishTurn();
    [[nodiscard]] std::string title() const;
};

}  // namespace game
