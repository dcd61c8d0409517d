// The one-step open beneath the content folder takes plain files on plain ways and leaves
// everything else to the careful checks: links, ways out, pipes, folders and missing files.
#include "engine/content/content_folder.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

#include "engine/content/bounded_file.h"
#include "tests/support/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Fills a folder with one plain file and several entries that are not plain or not plainly
// reached, then asks ContentFolder::OpenPlainFile for them. An OpenFile comes back for the plain
// file reached through plain folders; the other paths give an empty optional. Both folders are
// members, so they exist before the constructor body fills them.
class ContentFolderTest : public ::testing::Test {
protected:
    ContentFolderTest() {
        outside.Write("secret.json", "{}");
        content.Write("Meshes/Road.json", R"({"vertices": []})");
        fs::create_symlink(content / "Meshes/Road.json", content / "Meshes/Alias.json");
        fs::create_directory_symlink(content / "Meshes", content / "Linked");
        fs::create_symlink(outside / "secret.json", content / "Out.json");
        ::mkfifo((content / "Pipe.json").c_str(), 0600);
    }

    support::TempFolder content{"content"};
    support::TempFolder outside{"outside"};
};

TEST_F(ContentFolderTest, OpensAPlainFileOnAPlainWay) {
    const ContentFolder folder(content.path());
    const std::optional<OpenFile> file = folder.OpenPlainFile("Meshes/Road.json");
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->plain());
    EXPECT_EQ(ReadBoundedFile(*file, 1000).text, R"({"vertices": []})");
}

TEST_F(ContentFolderTest, LeavesEverythingElseToTheCarefulChecks) {
    const ContentFolder folder(content.path());
    // Alias.json and Linked lead to places inside the folder and are still turned down, since a
    // link on the way is enough to rule a file out here. Opening a pipe for reading can block
    // until a writer appears, so a blocking open would hang this test.
    for (const char* file : {"Meshes/Alias.json", "Linked/Road.json", "Out.json", "Pipe.json", "Meshes",
                             "Meshes/None.json", "../outside.json", "/etc/hostname"}) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(folder.OpenPlainFile(file));
    }
}

TEST_F(ContentFolderTest, AFolderThatIsNotThereOpensNothing) {
    // Constructing it on a folder that does not exist must not fail; the open reports it, with an
    // empty result.
    const ContentFolder folder(content / "Nowhere");
    EXPECT_FALSE(folder.OpenPlainFile("Meshes/Road.json"));
}

}  // namespace
}  // namespace engine
