#pragma once
// What the shop and carousel tests share: the skater's appearance with small tables, the store
// panel's coin counter, a carousel item template built in code, and carousels built from
// pictures named by their prices, wired as the store panel's content wires them.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/services/store_manager.h"
#include "game/ui/department_object.h"
#include "game/ui/store_object.h"
#include "game/world/user_configration.h"
#include "tests/game/ui/ui_scene.h"

namespace game::testing {

inline constexpr int kTableSize = 5;
inline constexpr float kItemWidth = 100.0f;
// The background's colour, whose opacity marks the centre item.
inline constexpr engine::Color kItemColor{0.2f, 0.4f, 0.6f, 1.0f};

[[nodiscard]] inline std::shared_ptr<engine::Texture2D> Texture(std::string name) {
    auto texture = std::make_shared<engine::Texture2D>();
    texture->name = std::move(name);
    return texture;
}

[[nodiscard]] inline std::shared_ptr<engine::Sprite> Picture(std::string price) {
    return std::make_shared<engine::Sprite>(engine::Sprite{std::move(price), nullptr});
}

class ShopSceneTest : public UiSceneTest {
protected:
    ShopSceneTest() {
        itemTemplate =
            std::make_shared<CodePrefab>([this](engine::Engine&, engine::Transform* parent) -> engine::GameObject& {
                engine::GameObject& item = Element("StoreItem", parent ? &parent->gameObject() : nullptr);
                item.GetComponent<engine::RectTransform>()->sizeDelta = {kItemWidth, 80.0f};
                item.transform().SetLocalScale(engine::Vector3(0.5f));
                item.AddComponent<engine::Image>()->color = kItemColor;
                engine::GameObject& tag = Element("PriceArea", &item);
                auto* store = item.AddComponent<StoreObject>();
                store->type = templateType;
                store->image = engine::RefTo(Element("Picture", &item).AddComponent<engine::Image>());
                store->price = engine::RefTo(&Label("Price", &tag));
                store->priceArea = engine::RefTo(&tag);
                auto* button = item.AddComponent<engine::Button>();
                button->onClick.push_back({engine::RefTo(&item), "StoreObject", "OnPressedAction", std::nullopt});
                return item;
            });
    }

    // The skater with kTableSize hats, skins and boards ("Board0"...), dressed at creation.
    UserConfigration& AddAppearance() {
        engine().BeginCreationBatch();
        engine::GameObject& skater = Object("Player");
        holder = &Object("SkateHolder", &skater);
        auto* user = skater.AddComponent<UserConfigration>();
        user->heatMaterial = heatMaterial;
        user->bodyMaterial = bodyMaterial;
        user->skateTransform = engine::RefTo(&holder->transform());
        for (int i = 0; i < kTableSize; ++i) {
            user->heats.push_back(Texture("Heat" + std::to_string(i)));
            user->skins.push_back(Texture("Skin" + std::to_string(i)));
            const std::string board = "Board" + std::to_string(i);
            user->skates.push_back(std::make_shared<CodePrefab>(
                [board](engine::Engine& e, engine::Transform* parent) -> engine::GameObject& {
                    return e.CreateGameObject(board, parent);
                }));
        }
        engine().EndCreationBatch();
        return *user;
    }

    // The store panel's coin label, counting to each new balance.
    StoreManager& AddStoreManager() {
        engine::GameObject& panel = Element("StorePanel");
        engine().BeginCreationBatch();
        auto* store = panel.AddComponent<StoreManager>();
        coinLabel = &Label("UserMoneyText", &panel);
        store->userMoneyText = engine::RefTo(coinLabel);
        engine().EndCreationBatch();
        return *store;
    }

    // A carousel titled `title` with one picture per price, as a store panel holds it; its start
    // step runs in the next frame.
    DepartmentObject& AddDepartment(const std::string& title, const std::vector<std::string>& prices) {
        engine().BeginCreationBatch();
        engine::GameObject& root = Element(title + "Department");
        auto* department = root.AddComponent<DepartmentObject>();
        department->titleText = engine::RefTo(&Label("Title", &root, title));
        for (const char* side : {"Left", "Right"}) {
            auto* arrow = Element(std::string(side) + "Button", &root).AddComponent<engine::Button>();
            arrow->onClick.push_back(
                {engine::RefTo(&root), "DepartmentObject", std::string("OnPress") + side + "Button", std::nullopt});
            (std::string(side) == "Left" ? department->leftButton : department->rightButton) = engine::RefTo(arrow);
        }
        engine::GameObject& container = Element("Container", &root);
        container.GetComponent<engine::RectTransform>()->sizeDelta = {50.0f, 90.0f};
        department->objectsContainer = engine::RefTo(container.GetComponent<engine::RectTransform>());
        department->objectTemplate = itemTemplate;
        for (const std::string& price : prices) department->objects.push_back(Picture(price));
        engine().EndCreationBatch();
        return *department;
    }

    // The items of the row, slot 0 first, by their object names ("Heat0").
    [[nodiscard]] static std::vector<std::string> Order(const DepartmentObject& department) {
        std::vector<std::string> names;
        for (const auto& item : department.objectList) names.push_back(item->gameObject().name());
        return names;
    }
    [[nodiscard]] static StoreObject& ItemAt(const DepartmentObject& department, std::size_t slot) {
        return *department.objectList.at(slot)->GetComponent<StoreObject>();
    }
    // The item whose object is named `name`.
    [[nodiscard]] static StoreObject& Item(const DepartmentObject& department, const std::string& name) {
        for (const auto& item : department.objectList)
            if (item->gameObject().name() == name) return *item->GetComponent<StoreObject>();
        throw std::runtime_error("no item " + name);
    }
    [[nodiscard]] static float Opacity(const engine::RectTransform& item) {
        return item.GetComponent<engine::Image>()->color.a;
    }
    // The name of the board under the skate holder that stays after this frame.
    [[nodiscard]] std::string Board() const {
        for (const auto& child : holder->transform().children())
            if (!child->destroyPending()) return child->name();
        return "";
    }

    std::shared_ptr<engine::Material> heatMaterial = std::make_shared<engine::Material>();
    std::shared_ptr<engine::Material> bodyMaterial = std::make_shared<engine::Material>();
    std::shared_ptr<CodePrefab> itemTemplate;
    // The department kind the template gives its items before the carousel names them.
    StoreObject::Type templateType = StoreObject::Type::Skin;
    engine::GameObject* holder = nullptr;
    engine::Text* coinLabel = nullptr;
};

}  // namespace game::testing
