// Where a program finds its content when no --content names it.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "app/common/content_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;

class ContentDir : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps two test programs running at the same time out of each other's
        // folder. Tests within one process share the path, which works because TearDown removes it
        // after each of them.
        prefix_ = fs::temp_directory_path() / ("gk_content_dir_" + std::to_string(::getpid()));
        fs::create_directories(prefix_ / "bin");
    }
    void TearDown() override { fs::remove_all(prefix_); }

    fs::path prefix_;
};

TEST_F(ContentDir, AnInstalledProgramReadsTheContentInstalledBesideIt) {
    fs::create_directories(prefix_ / "share/gravelkid/content");
    // No file bin/gravelkid is created, only its folder, so the answer has to come from the path
    // alone.
    EXPECT_EQ(ContentDirFor(prefix_ / "bin/gravelkid"), prefix_ / "share/gravelkid/content");
}

TEST_F(ContentDir, AProgramWithNoContentBesideItReadsTheSourceTree) {
    // share/gravelkid is there but its content folder is not: the fallback must hinge on the
    // content folder itself, not on its parent.
    fs::create_directories(prefix_ / "share/gravelkid");
    EXPECT_EQ(ContentDirFor(prefix_ / "bin/gravelkid"), fs::path(GK_SOURCE_DIR "/content"));
}

TEST_F(ContentDir, AProgramInTheBuildFolderReadsTheSourceTree) {
    EXPECT_EQ(DefaultContentDir(), fs::path(GK_SOURCE_DIR "/content"));
}

}  // namespace
}  // namespace app
