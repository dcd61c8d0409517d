#pragma once
// The persistent key-value store: 32-bit integers under text keys, kept in a JSON file.
// Changes made during a frame are committed together at the end of the frame (and at quit)
// by an atomic replace, so the file always holds either the old or the new state.
//
// A missing file is an empty store. A file that cannot be read or is not a JSON object of
// 32-bit integers is logged, renamed aside ("prefs.json.corrupt-1", "-2", ...) so the player's
// progress is never overwritten, and the store starts empty.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace engine {

class Preferences {
public:
    // An empty path keeps everything in memory (tests, headless runs without --prefs).
    explicit Preferences(std::filesystem::path file = {});

    // Two stores on one file would overwrite each other's commits.
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;
    Preferences(Preferences&&) = default;
    Preferences& operator=(Preferences&&) = default;

    [[nodiscard]] int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const noexcept;
    void SetInt(const std::string& key, int32_t value);
    [[nodiscard]] bool HasKey(const std::string& key) const noexcept;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes pending changes, if any. Called by the engine at the end of each frame and at quit.
    // Returns false when the write failed; the changes stay pending and are tried again at the
    // next commit. The first failure of a run of them logs an error naming the file, the first
    // success after it an info line. A symbolic link is written through to its target; a file
    // without write permission is never replaced.
    bool Commit();
    [[nodiscard]] bool dirty() const noexcept { return dirty_; }
    // Why the last commit failed; empty when it did not.
    [[nodiscard]] const std::string& failure() const noexcept { return failure_; }
    [[nodiscard]] bool failing() const noexcept { return !failure_.empty(); }
    [[nodiscard]] const std::filesystem::path& file() const noexcept { return file_; }
    [[nodiscard]] const std::map<std::string, int32_t>& values() const noexcept { return values_; }

private:
    void Load();

    std::filesystem::path file_;
    std::map<std::string, int32_t> values_;
    bool dirty_ = false;
    std::string failure_;
};

}  // namespace engine
