/*
 * Gives the running test a private folder under the system's temporary directory, fills it with
 * JSON resources and deletes it when the object dies. Resources are named by path without the
 * extension, for writing and removing alike.
 */
#pragma once
// A content folder of its own for one test, removed afterwards.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace game::testing {

class TempContent {
public:
    TempContent() {
        // Null outside a running test, so construct this only in a test body or fixture.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Typed and parameterised test names contain slashes, which would otherwise split the
        // folder name into nested directories.
        for (char& c : name)
            if (c == '/') c = '_';
        dir_ = std::filesystem::temp_directory_path() / ("gk_core_" + name + "_" + std::to_string(::getpid())) /
               "content";
        // The parent is the folder unique to this test and process; dir_ is just "content" inside
        // it, so cleanup works on the parent.
        std::filesystem::remove_all(dir_.parent_path());
        std::filesystem::create_directories(dir_);
    }
    ~TempContent() { std::filesystem::remove_all(dir_.parent_path()); }
    // A copy would delete the folder while the other object still uses it.
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    // Writes content/<resourcePath>.json.
    void Write(const std::string& resourcePath, const nlohmann::json& document) const {
        const std::filesystem::path file = dir_ / (resourcePath + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << document.dump(2);
    }
    void Remove(const std::string& resourcePath) const { std::filesystem::remove(dir_ / (resourcePath + ".json")); }

    [[nodiscard]] const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

}  // namespace game::testing
