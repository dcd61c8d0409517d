// The shipped skater (meshes, materials, clips and the bodies that wear them) is what
// build/bin/skater_gen writes.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(GK_SOURCE_DIR) / "content";

fs::path BinDir() {
    if (const char* dir = std::getenv("GK_BIN_DIR")) return dir;
    return fs::read_symlink("/proc/self/exe").parent_path();
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SkaterContent, IsWhatTheSkaterGeneratorWrites) {
    const fs::path out = fs::temp_directory_path() / ("gk_skater_test_" + std::to_string(::getpid())) / "content";
    fs::remove_all(out.parent_path());
    // The generator dresses the bodies of these two files in place.
    for (const char* file : {"Player/Player.json", "Scenes/Main.json"}) {
        fs::create_directories((out / file).parent_path());
        fs::copy_file(kContent / file, out / file);
    }
    const std::string command = (BinDir() / "skater_gen").string() + " --content " + out.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::size_t written = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), out);
        EXPECT_EQ(ReadFile(entry.path()), ReadFile(kContent / relative)) << relative << " differs from the generator's";
        ++written;
    }
    for (const char* folder : {"Meshes/Skater", "Animations/Skater"})
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kContent / folder))
            EXPECT_TRUE(fs::exists(out / fs::relative(entry.path(), kContent))) << entry.path() << " is not generated";
    EXPECT_GT(written, 20u);
    fs::remove_all(out.parent_path());
}

}  // namespace
