// The QA report: one CSV row per level, and a chart that shows both curves and every loss.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_folder.h"
#include "tools/level_qa/level_report.h"

namespace level_qa {
namespace {

// Two obstacles on 80 m give the difficulty of 2.5 that the CSV test expects. The second level is
// a copy of the first, so it differs only in name, outcome and crash.
std::vector<LevelResult> TwoLevels() {
    LevelResult won;
    won.name = "Level1";
    won.pathLength = 80.0f;
    won.obstacleCount = 2;
    won.obstacleKinds = "Hammer+SingleCube";
    won.won = true;
    won.time = 9.5;
    won.stops = 3;
    LevelResult crashed = won;
    crashed.name = "Level2";
    crashed.won = false;
    crashed.crash = "Slap";
    return {won, crashed};
}

// The search resumes one character after each hit, so overlapping matches would count too.
std::size_t Count(const std::string& text, const std::string& word) {
    std::size_t n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

TEST(LevelReport, CsvHasAHeaderAndOneRowPerLevelWithTheCrash) {
    EXPECT_EQ(CsvOf(TwoLevels()),
              "level,path_length_m,obstacles,kinds,difficulty,won,time_s,stops,crash\n"
              "Level1,80.0,2,Hammer+SingleCube,2.50,yes,9.50,3,\n"
              "Level2,80.0,2,Hammer+SingleCube,2.50,no,9.50,3,Slap\n");
}

// With the crash cleared, the last column must show the problem text.
TEST(LevelReport, CsvNamesWhyALevelCouldNotBePlayed) {
    auto levels = TwoLevels();
    levels[1].crash.clear();
    levels[1].problem = "no win within 240 s";
    EXPECT_NE(CsvOf(levels).find(",no,9.50,3,no win within 240 s\n"), std::string::npos);
}

// The default path length is 0, which must give 0 rather than a division by zero. Then 3 obstacles
// on 150 m give 2.
TEST(LevelReport, DifficultyIsObstaclesPerHundredMetresAndZeroWithoutARoad) {
    LevelResult level;
    level.obstacleCount = 3;
    EXPECT_EQ(level.difficulty(), 0.0);
    level.pathLength = 150.0f;
    EXPECT_DOUBLE_EQ(level.difficulty(), 2.0);
}

// The legend draws its dot as a text character, so the single circle is the mark of the one lost
// level.
TEST(LevelReport, ChartDrawsBothCurvesAndMarksEveryLevelNotWon) {
    const std::string svg = SvgOf(TwoLevels());
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_EQ(Count(svg, "<polyline"), 2u);
    EXPECT_EQ(Count(svg, "<circle"), 1u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
}

TEST(LevelReport, WritesBothFilesAndNamesAFolderItCannotCreate) {
    const support::TempFolder temp("level-qa-report");
    const std::filesystem::path folder = temp / "report";
    std::string error;
    ASSERT_TRUE(WriteReport(TwoLevels(), folder, error)) << error;
    EXPECT_TRUE(std::filesystem::exists(folder / "levels.csv"));
    EXPECT_TRUE(std::filesystem::exists(folder / "levels.svg"));

    // The temporary stream closes at the end of the statement, leaving a plain file where the next
    // call needs a folder, so creating the path below it fails.
    std::ofstream(folder / "a-file") << "x";
    EXPECT_FALSE(WriteReport(TwoLevels(), folder / "a-file" / "below", error));
    EXPECT_NE(error.find("a-file"), std::string::npos) << error;
}

}  // namespace
}  // namespace level_qa
