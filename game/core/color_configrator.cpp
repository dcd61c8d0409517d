/*
 * Loads a colour configuration from a JSON resource and lets a component field refer to it by
 * path. Load checks the path and the link, reads the file up to a size limit and parses it;
 * FromJson then fills the object through two tables that tie keys to members. A failure is
 * reported into a LoadContext and gives nullptr, so a half-filled configuration is not handed out.
 * The codec at the end calls Load to read a field and writes back just the path.
 */
#include "game/core/color_configrator.h"

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "engine/content/bounded_file.h"
#include "engine/content/json_reader.h"
#include "engine/content/resources.h"

namespace game {
namespace {

using nlohmann::json;

// A resource path stays inside the content folder.
[[nodiscard]] bool IsContentPath(std::string_view path) {
    // A leading slash is refused because joining an absolute path to the content folder would
    // replace the folder.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    // Compared part by part, so "a..b" passes while "Config/../x" does not.
    for (const auto& part : std::filesystem::path(path))
        if (part == ".." || part == ".") return false;
    return true;
}

using Colors = std::vector<engine::Color>;

// Colours and lists need separate tables because their member pointers differ in type. A new
// member needs a row in one of them, or its key is reported as unknown.
const std::pair<std::string_view, engine::Color ColorConfigrator::*> kColorKeys[] = {
    {"defaultWayAroundColor", &ColorConfigrator::defaultWayAroundColor},
    {"defaultWayMiddleColor", &ColorConfigrator::defaultWayMiddleColor},
};
const std::pair<std::string_view, Colors ColorConfigrator::*> kListKeys[] = {
    {"skateParticleColors", &ColorConfigrator::skateParticleColors},
    {"skateTrailColors", &ColorConfigrator::skateTrailColors},
    {"bonusWayAroundColors", &ColorConfigrator::bonusWayAroundColors},
    {"bonusWayMiddleColors", &ColorConfigrator::bonusWayMiddleColors},
    {"bonusTrailColor", &ColorConfigrator::bonusTrailColor},
};

// Reads a known key into its member: whether that went well, or nothing for an unknown key.
std::optional<bool> ReadKey(const std::string& key, const json& value, ColorConfigrator& config,
                            engine::LoadContext& ctx) {
    for (const auto& [name, member] : kColorKeys)
        if (name == key) return engine::ReadField(value, config.*member, ctx);
    for (const auto& [name, member] : kListKeys)
        if (name == key) return engine::ReadField(value, config.*member, ctx);
    return std::nullopt;
}

// The asset from its JSON object; nullptr after reporting into ctx.
std::shared_ptr<ColorConfigrator> FromJson(const json& j, engine::LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Fail("expected an object of colours");
        return nullptr;
    }
    auto config = std::make_shared<ColorConfigrator>();
    bool ok = true;
    for (const auto& [key, value] : j.items()) {
        auto step = ctx.Enter(key);
        const std::optional<bool> read = ReadKey(key, value, *config, ctx);
        // `ok` stands last so that ctx.Fail runs even after an earlier failure: two unknown keys
        // are both reported.
        ok = (read ? *read : ctx.Fail("unknown key")) && ok;
    }
    return ok ? config : nullptr;
}

}  // namespace

std::shared_ptr<const ColorConfigrator> ColorConfigrator::Load(engine::Resources& resources, std::string_view path) {
    const std::string relative = std::string(path) + ".json";
    engine::LoadContext ctx(resources, resources.DisplayName(relative));
    if (!IsContentPath(path)) {
        ctx.Fail("not a resource path inside the content folder");
        return nullptr;
    }
    // The check on the path's text cannot see where a link leads, so this one comes as well,
    // before the file is opened.
    if (resources.LeavesContentFolder(relative)) {
        ctx.Fail("is a symbolic link that leads out of the content folder");
        return nullptr;
    }
    const engine::BoundedRead read = engine::ReadBoundedFile(resources.contentDir() / relative, engine::kMaxJsonBytes);
    if (read.missing || read.problem) {
        ctx.Fail("cannot be read");
        return nullptr;
    }
    engine::JsonProblem problem;
    const std::optional<json> j = engine::ParseJson(read.text, problem);
    if (!j) {
        ctx.Fail("is not valid JSON: " + engine::Describe(problem));
        return nullptr;
    }
    std::shared_ptr<ColorConfigrator> config = FromJson(*j, ctx);
    // Kept without ".json", so that Write gives back the form Load takes.
    if (config) config->path = std::string(path);
    return config;
}

}  // namespace game

bool engine::FieldCodec<std::shared_ptr<const game::ColorConfigrator>>::Read(
    const nlohmann::json& j, std::shared_ptr<const game::ColorConfigrator>& out, engine::LoadContext& ctx) {
    // Cleared first, so neither null nor a failed read leaves an earlier configuration in place.
    out = nullptr;
    if (j.is_null()) return true;
    if (!j.is_string()) return ctx.Fail("expected the resource path of a colour configuration");
    const auto& path = j.get_ref<const std::string&>();
    out = game::ColorConfigrator::Load(ctx.resources(), path);
    // Load reports the cause in a context of its own; this message goes to the context of the
    // field that refers to the file.
    if (!out) return ctx.Fail("missing colour configuration \"" + path + "\"");
    return true;
}

nlohmann::json engine::FieldCodec<std::shared_ptr<const game::ColorConfigrator>>::Write(
    const std::shared_ptr<const game::ColorConfigrator>& value) {
    // No configuration becomes JSON null, which Read accepts as such.
    return value ? nlohmann::json(value->path) : nlohmann::json(nullptr);
}
