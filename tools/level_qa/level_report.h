#pragma once
// What the bot's play of one level showed, and the report files written from all of them.

#include <filesystem>
#include <string>
#include <vector>

namespace level_qa {

struct LevelResult {
    std::string name;
    int number = 0;           // the position on the chart, 1-based
    float pathLength = 0.0f;  // metres
    int obstacleCount = 0;
    std::string obstacleKinds;  // distinct kinds, '+'-separated
    bool won = false;
    double time = 0.0;  // game seconds from the first touch to the finish line
    int stops = 0;
    std::string crash;      // the obstacle kind that ended the run, "" when none
    std::string problem;    // why the level could not be played at all, "" when none
    double gameTime = 0.0;  // game seconds of the whole play: menu, race, chest and dance

    // Obstacles per 100 m of road: how crowded the ride is.
    [[nodiscard]] double difficulty() const { return pathLength > 0.0f ? 100.0 * obstacleCount / pathLength : 0.0; }
};

// Writes levels.csv and levels.svg into `folder`; false with the reason on a write failure.
[[nodiscard]] bool WriteReport(const std::vector<LevelResult>& results, const std::filesystem::path& folder,
                               std::string& error);

[[nodiscard]] std::string CsvOf(const std::vector<LevelResult>& results);
[[nodiscard]] std::string SvgOf(const std::vector<LevelResult>& results);

}  // namespace level_qa
