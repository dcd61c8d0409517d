// The shipped interface pictures (stars, icons, the store's and shop's item pictures) are what
// build/bin/ui_art_gen draws from the shipped content.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/file_text.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Runs the art generator into a temporary folder and compares its files with the shipped content
// in both directions: each generated file must equal the shipped one at the same relative path,
// and each file in two shipped folders must have been generated.
const fs::path kContent = fs::path(GK_SOURCE_DIR) / "content";

TEST(InterfaceArt, IsWhatTheArtGeneratorDrawsFromTheShippedContent) {
    const support::TempFolder folder("interface-art");
    const fs::path out = folder / "content";
    // The shell folds the error stream into the output, so a failed run shows its messages in the
    // assertion below.
    const support::ProgramRun run = support::RunCommand(
        support::ShellQuoted(support::BuiltProgram("ui_art_gen").string()) + " --content " +
        support::ShellQuoted(kContent.string()) + " --out " + support::ShellQuoted(out.string()) + " 2>&1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::size_t written = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), out);
        // A plain comparison inside EXPECT_TRUE keeps a mismatch from printing the contents of
        // both pictures.
        EXPECT_TRUE(support::ReadFileText(entry.path()) == support::ReadFileText(kContent / relative))
            << relative << " differs from the generator's: run build/bin/ui_art_gen";
        ++written;
    }
    for (const char* shipped : {"Sprites/UI", "Sprites/Shop"})
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kContent / shipped))
            if (entry.is_regular_file()) {
                EXPECT_TRUE(fs::exists(out / fs::relative(entry.path(), kContent))) << entry.path() << " is not drawn";
            }
    // An empty output folder would pass the first loop without a single comparison.
    EXPECT_GT(written, 30u);
}

}  // namespace
