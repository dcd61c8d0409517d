// The shipped skater (meshes, materials, clips and the bodies that wear them) is what
// build/bin/skater_gen writes.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/file_text.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs the generator on a temporary content folder seeded with the two scene files it edits, then
// compares the result with the shipped content in both directions.
const fs::path kContent = fs::path(GK_SOURCE_DIR) / "content";

TEST(SkaterContent, IsWhatTheSkaterGeneratorWrites) {
    const support::TempFolder folder("skater");
    const fs::path out = folder / "content";
    // The generator dresses the bodies of these two files in place.
    for (const char* file : {"Player/Player.json", "Scenes/Main.json"}) {
        fs::create_directories((out / file).parent_path());
        fs::copy_file(kContent / file, out / file);
    }
    // Error output is merged into the captured text, so a failed run shows its messages in the
    // assertion below.
    const support::ProgramRun run =
        support::RunCommand(support::ShellQuoted(support::BuiltProgram("skater_gen").string()) + " --content " +
                            support::ShellQuoted(out.string()) + " 2>&1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::size_t written = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), out);
        // The seeded files are compared as well, so running the generator over its own shipped
        // result must leave them unchanged.
        EXPECT_EQ(support::ReadFileText(entry.path()), support::ReadFileText(kContent / relative))
            << relative << " differs from the generator's";
        ++written;
    }
    // The reverse check finds shipped files in these two folders that the generator no longer
    // writes, which the loop above cannot see.
    for (const char* folder : {"Meshes/Skater", "Animations/Skater"})
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kContent / folder))
            EXPECT_TRUE(fs::exists(out / fs::relative(entry.path(), kContent))) << entry.path() << " is not generated";
    // Guards against a run that exits with 0 but writes little. The two seeded files are part of
    // this count.
    EXPECT_GT(written, 20u);
}

}  // namespace
