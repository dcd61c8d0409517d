/*
 * Draws the pictures of the things the shop sells and saves them as PNG files. WriteItemPictures
 * takes the lists of textures and boards from the skater's template, then goes through the store
 * carousels in the scene: a carousel's title picks a Department, whose draw renders the item at an
 * index. After that it draws the five-slot shop from its own template. Positions link the lists,
 * so picture i shows item i.
 */
#include "tools/ui_art_gen/item_pictures.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <stdexcept>

#include "tools/ui_art_gen/model_view.h"

namespace ui_art {
namespace {

using nlohmann::json;

constexpr int kSize = 256;
constexpr float kMargin = 14.0f;
constexpr const char* kSkater = "Player/Player";
constexpr const char* kPosedBody = "AnimatedBody";  // the skater as he stands on the menu
constexpr const char* kBodyMaterial = "Materials/Player/Body";
constexpr const char* kHatMaterial = "Materials/Shop/PlayerHat";
constexpr const char* kShopTemplate = "UI/ShopPanel";

json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("no file " + file.string());
    // With exceptions off, the parser hands back a discarded value instead, so the message can
    // name the file.
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded()) throw std::runtime_error(file.string() + ": not JSON");
    return j;
}

// Searches depth first and keeps going inside a match. The pointers lead into j, which has to
// outlive them unchanged.
void FindComponents(const json& j, const std::string& type, std::vector<const json*>& found) {
    if (j.is_object()) {
        if (j.value("type", "") == type) found.push_back(&j);
        for (const auto& [key, value] : j.items()) FindComponents(value, type, found);
    } else if (j.is_array()) {
        for (const json& value : j) FindComponents(value, type, found);
    }
}

const json& OnlyComponent(const json& root, const std::string& type, const std::string& file) {
    std::vector<const json*> found;
    FindComponents(root, type, found);
    if (found.size() != 1)
        throw std::runtime_error(file + ": expected one " + type + ", found " + std::to_string(found.size()));
    return *found.front();
}

// The text of the label an object path of the scene names.
std::string LabelAt(const json& scene, const std::string& path) {
    const json* objects = &scene.at("objects");
    const json* object = nullptr;
    for (size_t start = 0; start <= path.size();) {
        // The first name is looked up among the scene's objects, each later one among the children
        // of the one before. The first sibling of that name wins.
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, slash - start);
        object = nullptr;
        for (const json& candidate : *objects)
            if (candidate.value("name", "") == name) {
                object = &candidate;
                break;
            }
        if (!object) throw std::runtime_error("no object " + path + " in the main scene");
        objects = &(*object)["children"];
        start = slash + 1;
    }
    // The first Text component counts, even if it has no text: then the result is an empty string
    // rather than an error.
    for (const json& c : object->at("components"))
        if (c.value("type", "") == "Text") return c.value("text", "");
    throw std::runtime_error(path + " has no label");
}

}  // namespace

std::vector<WrittenPicture> WriteItemPictures(const std::filesystem::path& contentDir,
                                              const std::filesystem::path& outDir) {
    const ModelReader reader(contentDir);
    const std::string skaterFile = (contentDir / (std::string(kSkater) + ".json")).string();
    const json skater = ReadJson(skaterFile);
    const json& looks = OnlyComponent(skater, "UserConfigration", skaterFile);
    const auto list = [&](const char* field) { return looks.at(field).get<std::vector<std::string>>(); };
    // The field names are spelled as the content has them. Skins and hats need at least one entry,
    // since a skin is drawn with the first hat and a hat on the first skin.
    const std::vector<std::string> skins = list("skins"), hats = list("heats"), boards = list("skates");

    // A carousel belongs to the department whose titleWord occurs in its title, with case as
    // written. draw holds the lists and the reader by reference, so it must not outlive this
    // function's call.
    struct Department {
        const char* titleWord;
        const char* what;
        std::function<void(size_t, Picture&)> draw;
    };
    const std::vector<Department> departments = {
        {"Skins", "skin",
         [&](size_t i, Picture& p) {
             DrawModel(reader.Read(kSkater, kPosedBody, {{kBodyMaterial, skins.at(i)}, {kHatMaterial, hats.front()}}),
                       25.0f, 8.0f, kMargin, p);
         }},
        {"Heat", "hat",
         [&](size_t i, Picture& p) {
             const auto parts =
                 reader.Read(kSkater, kPosedBody, {{kBodyMaterial, skins.front()}, {kHatMaterial, hats.at(i)}});
             // The whole skater is read so that the hat sits as it does on him; then all but the
             // head and hat is left out.
             DrawModel(ModelReader::Only(parts, {"Head", "Hat"}), 25.0f, 18.0f, kMargin, p);
         }},
        {"Skates", "board",
         [&](size_t i, Picture& p) {
             // The deck keeps the print the five-slot shop gives it; the board's own shape and trim differ.
             DrawModel(reader.Read(boards.at(i), "", {}), 55.0f, 40.0f, kMargin, p);
         }},
    };

    const std::string sceneFile = (contentDir / "Scenes/Main.json").string();
    const json scene = ReadJson(sceneFile);
    std::vector<const json*> carousels;
    FindComponents(scene, "DepartmentObject", carousels);
    std::vector<WrittenPicture> written;
    for (const json* carousel : carousels) {
        const std::string title = LabelAt(scene, carousel->at("titleText"));
        const Department* department = nullptr;
        for (const Department& d : departments)
            if (title.find(d.titleWord) != std::string::npos) department = &d;
        if (!department)
            throw std::runtime_error(sceneFile + ": the carousel titled \"" + title + "\" sells nothing known");
        const auto pictures = carousel->at("objects").get<std::vector<std::string>>();
        for (size_t i = 0; i < pictures.size(); ++i) {
            Picture picture(kSize, kSize);
            // draw takes its item with at, so a carousel listing more pictures than there are
            // items throws; with fewer, the items left over get no picture.
            department->draw(i, picture);
            const std::filesystem::path file = outDir / (pictures[i] + ".png");
            std::string error;
            if (!picture.Save(file, error)) throw std::runtime_error(error);
            written.push_back({file, std::string(department->what) + " " + std::to_string(i)});
        }
    }

    // The five-slot shop: each slot's hat and board print on the shop's own preview props.
    const std::string shopFile = (contentDir / (std::string(kShopTemplate) + ".json")).string();
    const json shopTemplate = ReadJson(shopFile);
    const json& shop = OnlyComponent(shopTemplate, "ShopController", shopFile);
    const auto hatPrints = shop.at("playerHatTextures").get<std::vector<std::string>>();
    const auto boardPrints = shop.at("playerSkateTextures").get<std::vector<std::string>>();
    const std::string hatMaterial = shop.at("shopPanelHatMat"), boardMaterial = shop.at("shopPanelSkateMat");
    // Stops at the shorter list, since a slot shows one hat and one board: five hats and four
    // boards give four pictures.
    for (size_t i = 0; i < hatPrints.size() && i < boardPrints.size(); ++i) {
        Picture picture(kSize, kSize);
        const auto parts =
            reader.Read(kShopTemplate, "ShopObjects", {{hatMaterial, hatPrints[i]}, {boardMaterial, boardPrints[i]}});
        DrawModel(ModelReader::Only(parts, {"PreviewHat", "PreviewSkate"}), 30.0f, 20.0f, kMargin, picture);
        // Unlike the carousels' pictures, these are named here by slot number, not by the content.
        const std::filesystem::path file = outDir / ("Sprites/Shop/Slots/Slot" + std::to_string(i) + ".png");
        std::string error;
        if (!picture.Save(file, error)) throw std::runtime_error(error);
        written.push_back({file, "shop slot " + std::to_string(i)});
    }
    return written;
}

}  // namespace ui_art
