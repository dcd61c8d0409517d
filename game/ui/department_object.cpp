/*
 * Builds a row of shop items from a list of sprites and turns it like a carousel. Start lays the
 * items out through AddItem, then SetPos plays as many left turns as the stored choice asks for. A
 * turn rotates objectList while positions stays fixed, so an item's new index is the slot it has
 * to slide to. TweenScales resizes by slot, and FinishTurn records the centre slot and schedules
 * ObjectActive to show the item hidden during its wrap.
 */
#include "game/ui/department_object.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "engine/content/field_codec.h"
#include "engine/content/preferences.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/ui_image.h"
#include "game/ui/store_object.h"
#include "platform/tween/tweens.h"

namespace game {
namespace {

struct Department {
    StoreObject::Type type;
    const char* storedChoiceKey;  // the appearance's key of the equipped item
};

// The department a title names, tested in this order; none for a title that names none.
[[nodiscard]] std::optional<Department> DepartmentNamedBy(std::string_view title) {
    if (title.find("Heat") != std::string_view::npos) return Department{StoreObject::Type::Heat, "heat"};
    if (title.find("Skates") != std::string_view::npos) return Department{StoreObject::Type::Skate, "skate"};
    if (title.find("Skins") != std::string_view::npos) return Department{StoreObject::Type::Skin, "skin"};
    return std::nullopt;
}

void SetOpacity(engine::RectTransform& item, float alpha) {
    if (auto* background = item.GetComponent<engine::Image>()) background->color.a = alpha;
}

}  // namespace

GK_REGISTER_COMPONENT(DepartmentObject);

void DepartmentObject::Describe(engine::TypeBuilder<DepartmentObject>& b) {
    b.Field("activeIndex", &DepartmentObject::activeIndex)
        .Field("objects", &DepartmentObject::objects)
        .Field("titleText", &DepartmentObject::titleText)
        .Field("leftButton", &DepartmentObject::leftButton)
        .Field("rightButton", &DepartmentObject::rightButton)
        .Field("objectsContainer", &DepartmentObject::objectsContainer)
        .Field("objectTemplate", &DepartmentObject::objectTemplate)
        .Field("padding", &DepartmentObject::padding)
        .Method("OnPressLeftButton", &DepartmentObject::OnPressLeftButton)
        .Method("OnPressRightButton", &DepartmentObject::OnPressRightButton)
        .Method("SetColors", &DepartmentObject::SetColors)
        .Method("ObjectActive", &DepartmentObject::ObjectActive);
}

void DepartmentObject::Start() {
    // The row has to exist first: a turn with an empty objectList does nothing.
    AlignObjects();
    StartCoroutine(SetPos(StartingTurns()));
}

std::string DepartmentObject::title() const { return titleText ? titleText->text : std::string(); }

void DepartmentObject::AlignObjects() {
    const int count = static_cast<int>(objects.size());
    if (count > 0 && (!objectTemplate || !objectsContainer)) {
        engine::Log::Warning("DepartmentObject \"" + gameObject().name() + "\": no " +
                             (objectTemplate ? "objectsContainer" : "objectTemplate") + "; its row stays empty");
        return;
    }
    float itemWidth = 0.0f;
    for (int i = 0; i < count; ++i) {
        if (!AddItem(i, count)) break;
        itemWidth = objectList.back()->rect().width;
    }
    if (!objectsContainer) return;
    const float width = (itemWidth + padding) * static_cast<float>(objectList.size());
    // Shifting sizeDelta by the shortfall sets the width under stretched anchors too: five items
    // of 200 with padding 20 need 1100, so a container 800 wide gets 300 more.
    objectsContainer->sizeDelta.x += width - objectsContainer->rect().width;
}

bool DepartmentObject::AddItem(int i, int count) {
    engine::Transform& container = objectsContainer->transform();
    engine::GameObject* item =
        engine().Instantiate(*objectTemplate, container.position(), container.rotation(), &container).get();
    if (!item) return false;
    auto* rect = item->GetComponent<engine::RectTransform>();
    if (!rect) {
        engine::Log::Warning("DepartmentObject \"" + gameObject().name() + "\": its objectTemplate \"" +
                             objectTemplate->path() + "\" has no RectTransform at its root; its row stays short");
        engine().Destroy(*item);
        return false;
    }
    item->transform().SetLocalScale(engine::Vector3(1.0f));
    item->layer = kUiLayer;

    // Items are w + p apart, centred on the container and, as the row always was, one unit right.
    const float width = rect->rect().width;
    // With five items of 200 and padding 20 the step is 220, so x runs -439, -219, 1, 221, 441.
    // The centring uses the full count, so a row cut short is not centred again.
    const float x = (width + padding) * (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) + 1.0f;
    rect->anchoredPosition = {x, 0.0f};
    // Both lists grow together, because the turns index positions by places in objectList.
    objectList.push_back(engine::RefTo(rect));
    positions.emplace_back(x, 0.0f, 0.0f);

    const std::shared_ptr<engine::Sprite>& picture = objects[static_cast<std::size_t>(i)];
    const std::string name = title();
    if (auto* store = item->GetComponent<StoreObject>()) {
        if (store->image) store->image->sprite = picture;
        if (store->price) store->price->text = picture ? picture->name : std::string();
        store->index = i;
        store->department = engine::RefTo(this);
        // A title that names no department leaves the type the template came with.
        if (const auto department = DepartmentNamedBy(name)) store->type = department->type;
    }
    item->set_name(name + std::to_string(i));
    if (i != activeIndex) SetOpacity(*rect, kSideOpacity);
    return true;
}

int32_t DepartmentObject::StartingTurns() const {
    const auto department = DepartmentNamedBy(title());
    if (!department) return 0;
    const int32_t stored = engine().preferences().GetInt(department->storedChoiceKey, 0);
    // With five items a stored 3 gives two left turns, which carry the item in slot 0 to centre
    // slot 2. Nothing stored reads as 0 and gives 5 + 2 = 7 turns, one full round and the same
    // two.
    return stored != 0 ? stored - 1 : static_cast<int32_t>(objects.size()) + 2;
}

engine::Routine DepartmentObject::SetPos(int32_t _index) {
    // The pause after a turn equals the slide time, giving each move its length before the next
    // begins. Zero turns leave the row as built, with every item at full scale.
    for (int32_t t = 0; t < _index; ++t) {
        OnPressLeftButton();
        co_await engine::WaitForSeconds{kTurnSeconds};
    }
}

void DepartmentObject::OnPressLeftButton() {
    if (objectList.empty()) return;
    // Rotating through reverse iterators brings the last item to the front: a b c d e becomes e a
    // b c d, and each item but e slides one slot right.
    std::rotate(objectList.rbegin(), objectList.rbegin() + 1, objectList.rend());
    TweenScales();
    for (std::size_t i = 0; i < objectList.size(); ++i) {
        engine::RectTransform* item = objectList[i].get();
        // An item that is gone keeps its place in the list, so the slots of the others hold.
        if (!item) continue;
        auto move = platform::tween::AnchorPosTo(engine(), *item, engine::Vector2(positions[i]), kTurnSeconds);
        if (i == 0) {
            // The item wrapping around from the right end stays out of sight while it crosses.
            item->gameObject().SetActive(false);
            move.OnComplete([wrapped = engine::RefTo(&item->gameObject())] {
                if (engine::GameObject* object = wrapped.get()) object->SetActive(true);
            });
        }
    }
    FinishTurn();
}

void DepartmentObject::OnPressRightButton() {
    if (objectList.empty()) return;
    // The first item goes to the back: a b c d e becomes b c d e a.
    std::rotate(objectList.begin(), objectList.begin() + 1, objectList.end());
    TweenScales();
    for (std::size_t i = 0; i < objectList.size(); ++i) {
        engine::RectTransform* item = objectList[i].get();
        if (!item) continue;
        // The wrapping item is hidden for its trip; ObjectActive shows it again once FinishTurn's
        // delay is over.
        if (i + 1 == objectList.size()) item->gameObject().SetActive(false);
        platform::tween::AnchorPosTo(engine(), *item, engine::Vector2(positions[i]), kTurnSeconds);
    }
    FinishTurn();
}

void DepartmentObject::TweenScales() {
    // Needs the list already rotated, since scale goes by the slot an item now holds. In an even
    // row the centre is the left of the middle two: slot 1 of four.
    const std::size_t centre = static_cast<std::size_t>(centreSlot());
    for (std::size_t i = 0; i < objectList.size(); ++i)
        if (engine::RectTransform* item = objectList[i].get()) {
            if (i == centre)
                platform::tween::ScaleTo(engine(), item->transform(), 1.0f, kCentreScaleSeconds);
            else
                platform::tween::ScaleTo(engine(), item->transform(), kSideScale, kTurnSeconds);
        }
}

void DepartmentObject::FinishTurn() {
    // The delay matches the slide, so the wrapped item reappears about when it reaches its slot.
    Invoke("ObjectActive", kTurnSeconds);
    activeIndex = centreSlot();
}

void DepartmentObject::ObjectActive() {
    for (const auto& item : objectList)
        if (item) item->gameObject().SetActive(true);
}

void DepartmentObject::SetColors() {
    for (std::size_t j = 0; j < objectList.size(); ++j)
        if (engine::RectTransform* item = objectList[j].get())
            SetOpacity(*item, static_cast<int32_t>(j) == activeIndex ? 1.0f : kSideOpacity);
}

}  // namespace game
