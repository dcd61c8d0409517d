// validate_content: loads every shipped level with the real engine and game components and
// checks what a level must hold. One line per problem, naming the level, on stdout; progress on
// stderr; exit status 1 when anything is wrong.
//
//   validate_content [--content DIR] [--obstacles] [--help] [LEVEL...]
//
// LEVEL as "Level7" or "Bonus2"; by default every level the catalogue can name and every file in
// content/Levels. --obstacles lists each obstacle's free phase, for tuning.

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/common/command_line.h"
#include "tools/validate_content/level_check.h"
#include "tools/validate_content/options.h"
#include "tools/validate_content/template_check.h"

namespace {

namespace fs = std::filesystem;
using namespace tools::validate;

// The level catalogue's generated names run through Level1 to this one.
constexpr int kCatalogueLevels = 120;

// The n of "Leveln", or -1 for another name.
int LevelNumber(const std::string& name) {
    // A name without the prefix, and "Level" on its own, both leave this empty and get -1 below.
    const std::string digits = name.starts_with("Level") ? name.substr(5) : "";
    // At most six digits are let through, so std::stoi can neither overflow an int nor meet a
    // character it can't read. The unsigned char parameter matters because std::isdigit is
    // undefined for negative values.
    if (digits.empty() || digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
        return -1;
    return std::stoi(digits);
}

// "Level7" before "Level10", the others after them by name.
bool CatalogueOrder(const std::string& a, const std::string& b) {
    const int na = LevelNumber(a);
    const int nb = LevelNumber(b);
    // When just one of the two is numbered, that one goes first: for "Bonus2" and "Level10", na is
    // -1 and nb is 10, so the answer is false and Level10 leads.
    if ((na >= 0) != (nb >= 0)) return na >= 0;
    return na >= 0 ? na < nb : a < b;
}

// Walks the whole JSON tree by recursion, so a LevelManager is found however deep it is nested,
// and adds its string entries to `names`. A scalar or a discarded parse result is neither object
// nor array and adds nothing.
void FindSceneLevels(const nlohmann::json& j, std::set<std::string>& names) {
    if (j.is_object()) {
        if (j.value("type", "") == "LevelManager" && j.contains("levels") && j["levels"].is_array())
            for (const auto& name : j["levels"])
                if (name.is_string()) names.insert(name.get<std::string>());
        // The search goes on inside a LevelManager too, so one nested in another would also be
        // read.
        for (const auto& [key, value] : j.items()) FindSceneLevels(value, names);
    } else if (j.is_array()) {
        for (const auto& value : j) FindSceneLevels(value, names);
    }
}

// The names the game's catalogue can hold: the generated ones, those the main scene lists.
std::set<std::string> CatalogueNames(const fs::path& content) {
    std::set<std::string> names;
    for (int n = 1; n <= kCatalogueLevels; ++n) names.insert("Level" + std::to_string(n));
    std::string mainScene = "Main";
    // A settings file that can't be opened or parsed, or has no string "mainScene", leaves the
    // default "Main" in place.
    if (std::ifstream settings(content / "settings.json"); settings) {
        // With exceptions turned off, malformed JSON gives a discarded value, which the is_object
        // test on the next line rejects.
        const nlohmann::json j = nlohmann::json::parse(settings, nullptr, false);
        if (j.is_object() && j.contains("mainScene") && j["mainScene"].is_string()) mainScene = j["mainScene"];
    }
    // Without a readable scene the set still holds the generated names.
    if (std::ifstream scene(content / "Scenes" / (mainScene + ".json")); scene)
        FindSceneLevels(nlohmann::json::parse(scene, nullptr, false), names);
    return names;
}

// Levels named on the command line are returned as given, in their order and with repeats, and
// bypass the catalogue comparison, so `problems` stays untouched. Otherwise the result joins the
// catalogue names that have a file with the files found in the folder.
std::vector<std::string> LevelsToCheck(const Options& options, std::vector<std::string>& problems) {
    if (!options.levels.empty()) return options.levels;
    std::set<std::string> names;
    for (const std::string& name : CatalogueNames(options.content)) {
        if (fs::is_regular_file(options.content / "Levels" / (name + ".json")))
            names.insert(name);
        else
            problems.push_back(name + ": the level catalogue names it, but there is no content/Levels/" + name +
                               ".json");
    }
    // This adds the files that the catalogue doesn't name; the set drops those already found
    // above.
    if (fs::is_directory(options.content / "Levels"))
        for (const fs::directory_entry& entry : fs::directory_iterator(options.content / "Levels"))
            if (entry.path().extension() == ".json") names.insert(entry.path().stem().string());
    // The set is in plain string order, which puts "Level10" before "Level2", hence the second
    // sort.
    std::vector<std::string> levels(names.begin(), names.end());
    std::sort(levels.begin(), levels.end(), CatalogueOrder);
    return levels;
}

}  // namespace

// The templates are checked first because the rider shape they yield is needed by CheckLevel.
// Problems from the templates, the level list and the levels all pass through `report`, whose
// count decides the exit status.
int main(int argc, char** argv) {
    std::string parseError;
    const std::optional<Options> parsed = ParseOptions(app::Arguments(argc, argv), parseError);
    if (!parsed) return app::Refuse(kProgram, parseError);
    if (parsed->help) return app::PrintHelp(HelpText());
    const Options& options = *parsed;
    const auto started = std::chrono::steady_clock::now();
    const bool terminal = isatty(STDERR_FILENO) != 0;
    std::size_t problemCount = 0;
    const auto report = [&](const std::string& line) {
        // On a terminal the progress text has no newline, so it's wiped before a problem is
        // printed over it.
        if (terminal) std::cerr << "\r\033[K";
        // std::endl flushes, so a problem shows at once and in step with the progress on stderr.
        std::cout << line << std::endl;
        ++problemCount;
    };

    const TemplateReport templates = CheckTemplates(options.content);
    for (const std::string& problem : templates.problems) report(problem);

    std::vector<std::string> missing;
    const std::vector<std::string> levels = LevelsToCheck(options, missing);
    for (const std::string& problem : missing) report(problem);

    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto levelStarted = std::chrono::steady_clock::now();
        const LevelReport level = CheckLevel(options.content, levels[i], templates.rider);
        for (const std::string& problem : level.problems) report(levels[i] + ": " + problem);
        if (options.listObstacles)
            for (const auto& [obstacle, phase] : level.freePhases)
                std::printf("%s: obstacle \"%s\" free for %.2f s\n", levels[i].c_str(), obstacle.c_str(),
                            static_cast<double>(phase));
        float shortest = 0.0f;
        for (const auto& [obstacle, phase] : level.freePhases)
            shortest = shortest == 0.0f ? phase : std::min(shortest, phase);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - levelStarted).count();
        // snprintf cuts the text to fit, so a long level name can't overrun the buffer.
        char progress[200];
        std::snprintf(
            progress, sizeof progress,
            "[%3zu/%zu] %-9s %s: path %.1f long, %zu vertices, %d obstacles, shortest free phase %.2f s (%.2f s)",
            i + 1, levels.size(), levels[i].c_str(), level.problems.empty() ? "ok" : "PROBLEMS",
            static_cast<double>(level.pathLength), level.pathVertices, level.obstacles, static_cast<double>(shortest),
            seconds);
        // A terminal shows one line that is rewritten for each level; a redirected stderr gets a
        // line per level.
        if (terminal)
            std::cerr << "\r\033[K" << progress << std::flush;
        else
            std::cerr << progress << "\n";
    }
    if (terminal) std::cerr << "\r\033[K";
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("validate_content: %zu levels checked in %.1f s, %zu problems\n", levels.size(), seconds, problemCount);
    return problemCount == 0 ? 0 : 1;
}
