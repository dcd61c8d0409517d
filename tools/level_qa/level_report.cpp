/*
 * Turns the results of a QA run into a CSV table and an SVG chart, and writes both to disk.
 * WriteReport gets the two texts from CsvOf and SvgOf, which read the same vector and keep its
 * order, so the table's rows and the chart's points run from first to last alike. The chart lays
 * two curves over one plot area, each with a vertical scale of its own: difficulty is read on the
 * left, time on the right.
 */
#include "tools/level_qa/level_report.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace level_qa {
namespace {

// A fixed number of decimals, so Fixed(2.5, 2) gives "2.50". snprintf stops at the buffer's end.
std::string Fixed(double v, int decimals) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

// The chart's frame, in SVG user units.
constexpr double kWidth = 960, kHeight = 420, kLeft = 60, kRight = 60, kTop = 40, kBottom = 50;

// Maps 0..max onto the plot's height. SVG's y grows downwards, hence the 1 - v / max: with max 5,
// the value 5 lands at 40, 2.5 at 205 and 0 at 370. max must not be zero, which NiceMax ensures.
struct Axis {
    double max;
    [[nodiscard]] double Y(double v) const { return kTop + (kHeight - kTop - kBottom) * (1.0 - v / max); }
};

// The points are spaced by index in the vector, not by LevelResult::number. `value` is a plain
// function pointer, so a lambda passed here cannot capture.
std::string Polyline(const std::vector<LevelResult>& results, const Axis& axis, double (*value)(const LevelResult&),
                     const char* colour) {
    // N points have N - 1 gaps: 125 results across 840 units stand about 6.8 apart. The floor of 1
    // keeps a single result from dividing by zero.
    const double step = (kWidth - kLeft - kRight) / std::max<std::size_t>(1, results.size() - 1);
    std::string points;
    for (std::size_t i = 0; i < results.size(); ++i)
        points += Fixed(kLeft + step * i, 1) + "," + Fixed(axis.Y(value(results[i])), 1) + " ";
    return "<polyline fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"1.5\" points=\"" + points +
           "\"/>\n";
}

// Rounds up to the next round step: 2.5 gives 5 and 9.5 gives 10. A run of all zeros gives 1, and
// a value above 500 is its own maximum.
double NiceMax(double v) {
    for (double m : {1.0, 2.0, 5.0, 10.0, 20.0, 30.0, 50.0, 100.0, 200.0, 500.0})
        if (v <= m) return m;
    return v;
}

}  // namespace

// The last column holds one reason: a problem, when set, takes the place of the crash.
std::string CsvOf(const std::vector<LevelResult>& results) {
    std::string out = "level,path_length_m,obstacles,kinds,difficulty,won,time_s,stops,crash\n";
    for (const auto& r : results)
        out += r.name + "," + Fixed(r.pathLength, 1) + "," + std::to_string(r.obstacleCount) + "," + r.obstacleKinds +
               "," + Fixed(r.difficulty(), 2) + "," + (r.won ? "yes" : "no") + "," + Fixed(r.time, 2) + "," +
               std::to_string(r.stops) + "," + (r.problem.empty() ? r.crash : r.problem) + "\n";
    return out;
}

// SVG paints later elements over earlier ones, so the background and grid come first and the
// curves after them.
std::string SvgOf(const std::vector<LevelResult>& results) {
    double maxDifficulty = 0, maxTime = 0;
    for (const auto& r : results) {
        maxDifficulty = std::max(maxDifficulty, r.difficulty());
        maxTime = std::max(maxTime, r.time);
    }
    const Axis difficulty{NiceMax(maxDifficulty)}, time{NiceMax(maxTime)};
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\"" << kHeight
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << kWidth / 2 << "\" y=\"22\" text-anchor=\"middle\" font-size=\"15\">Level QA: "
        << "difficulty (obstacles per 100 m) and bot time (s) by level</text>\n";
    const double bottom = kHeight - kBottom;
    svg << "<line x1=\"" << kLeft << "\" y1=\"" << bottom << "\" x2=\"" << kWidth - kRight << "\" y2=\"" << bottom
        << "\" stroke=\"black\"/>\n";
    // Tick 0 is the top line, so the labels count down from max to 0: with max 10, tick 1 reads
    // 7.5 on the left.
    for (int tick = 0; tick <= 4; ++tick) {
        const double y = kTop + (bottom - kTop) * tick / 4.0;
        svg << "<line x1=\"" << kLeft << "\" y1=\"" << y << "\" x2=\"" << kWidth - kRight << "\" y2=\"" << y
            << "\" stroke=\"#ddd\"/>\n"
            << "<text x=\"" << kLeft - 6 << "\" y=\"" << y + 4 << "\" text-anchor=\"end\" fill=\"#c03\">"
            << Fixed(difficulty.max * (4 - tick) / 4.0, 1) << "</text>\n"
            << "<text x=\"" << kWidth - kRight + 6 << "\" y=\"" << y + 4 << "\" fill=\"#06c\">"
            << Fixed(time.max * (4 - tick) / 4.0, 0) << "</text>\n";
    }
    // Must equal the step in Polyline, or the names and red dots would drift from their points.
    const double step = (kWidth - kLeft - kRight) / std::max<std::size_t>(1, results.size() - 1);
    for (std::size_t i = 0; i < results.size(); ++i) {
        const double x = kLeft + step * i;
        // Every tenth name, to keep them from overlapping, and the last one: for 125 results,
        // indexes 0, 10, ... 120 and 124.
        if (i % 10 == 0 || i + 1 == results.size())
            svg << "<text x=\"" << Fixed(x, 1) << "\" y=\"" << bottom + 16 << "\" text-anchor=\"middle\">"
                << results[i].name << "</text>\n";
        if (!results[i].won)
            svg << "<circle cx=\"" << Fixed(x, 1) << "\" cy=\"" << bottom << "\" r=\"4\" fill=\"red\"/>\n";
    }
    svg << Polyline(
               results, difficulty, [](const LevelResult& r) { return r.difficulty(); }, "#c03")
        << Polyline(
               results, time, [](const LevelResult& r) { return r.time; }, "#06c")
        << "<text x=\"" << kLeft << "\" y=\"" << kHeight - 12 << "\" fill=\"#c03\">difficulty</text>\n"
        << "<text x=\"" << kLeft + 90 << "\" y=\"" << kHeight - 12 << "\" fill=\"#06c\">bot time</text>\n"
        << "<text x=\"" << kLeft + 170 << "\" y=\"" << kHeight - 12 << "\" fill=\"red\">&#9679; not won</text>\n"
        << "</svg>\n";
    return svg.str();
}

bool WriteReport(const std::vector<LevelResult>& results, const std::filesystem::path& folder, std::string& error) {
    // The error_code overload reports a failure instead of throwing. A folder that already exists
    // is no error.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }
    // Both texts are built before the first file is opened. If the second file fails, the first
    // stays on disk.
    for (const auto& [file, text] :
         {std::pair{"levels.csv", CsvOf(results)}, std::pair{"levels.svg", SvgOf(results)}}) {
        std::ofstream out(folder / file);
        out << text;
        // A file that did not open also leaves the stream failed, so this test covers that too.
        if (!out) {
            error = "cannot write " + (folder / file).string();
            return false;
        }
    }
    return true;
}

}  // namespace level_qa
