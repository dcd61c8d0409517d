#include "engine/content/preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/content/bounded_file.h"
#include "engine/content/json_reader.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using Values = std::map<std::string, int32_t>;

// Reads errno before anything else can change it.
std::string ErrnoText(std::string_view action, const std::filesystem::path& subject = {}) {
    const int error = errno;
    std::string text(action);
    if (!subject.empty()) text.append(" ").append(subject.string());
    return text + ": " + std::system_category().message(error);
}

// Closes on every path out of a function; the commit closes its temp file itself to see the error.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) noexcept : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    [[nodiscard]] int get() const noexcept { return fd_; }
    [[nodiscard]] bool Close() noexcept { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

std::string Describe(const nlohmann::json& value) {
    if (value.is_number()) return value.dump();
    if (value.is_string()) return "a string";
    if (value.is_boolean()) return "a boolean";
    if (value.is_null()) return "null";
    if (value.is_array()) return "an array";
    return "an object";
}

// nlohmann's messages start with an id in brackets that means nothing to a reader of the log.
std::string_view WithoutExceptionId(std::string_view message) {
    auto end = message.find("] ");
    return end == std::string_view::npos ? message : message.substr(end + 2);
}

// Fills `values` or returns what is wrong with the text.
std::optional<std::string> Parse(const std::string& text, Values& values) {
    JsonProblem problem;
    std::optional<nlohmann::json> parsed = ParseJson(text, problem);
    if (!parsed) return "bad JSON: " + problem.message + (problem.pointer.empty() ? "" : " at " + problem.pointer);
    const nlohmann::json& document = *parsed;
    if (!document.is_object()) return "expected a JSON object, found " + Describe(document);

    constexpr auto kMin = std::numeric_limits<int32_t>::min();
    constexpr auto kMax = std::numeric_limits<int32_t>::max();
    for (const auto& [key, value] : document.items()) {
        const std::string where = "\"" + key + "\" holds " + Describe(value);
        if (!value.is_number_integer()) return where + ", not an integer";
        bool inRange = value.is_number_unsigned() ? value.get<uint64_t>() <= static_cast<uint64_t>(kMax)
                                                  : value.get<int64_t>() >= kMin && value.get<int64_t>() <= kMax;
        if (!inRange) return where + ", outside the 32-bit range";
        values[key] = value.get<int32_t>();
    }
    return std::nullopt;
}

// Renames a bad file to the first free "<name>.corrupt-N" so an earlier kept file survives.
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file, std::string& error) {
    for (int n = 1;; ++n) {
        std::filesystem::path aside = file;
        aside += ".corrupt-" + std::to_string(n);
        std::error_code ec;
        auto type = std::filesystem::symlink_status(aside, ec).type();
        if (type == std::filesystem::file_type::not_found) {
            std::filesystem::rename(file, aside, ec);
            if (!ec) return aside;
        }
        if (ec) {
            error = ec.message();
            return std::nullopt;
        }
    }
}

bool WriteAll(int fd, std::string_view text) noexcept {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The file a commit replaces: a symbolic link is followed to its target, which the player may
// keep elsewhere on purpose; replacing the link itself would leave the target stale.
std::optional<std::filesystem::path> FollowLinks(std::filesystem::path file, std::string& error) {
    constexpr int kMostLinks = 40;  // as the system itself follows
    for (int hops = 0; hops < kMostLinks; ++hops) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(file, ec))) return file;
        std::filesystem::path target = std::filesystem::read_symlink(file, ec);
        if (ec) {
            error = "cannot read the link " + file.string() + ": " + ec.message();
            return std::nullopt;
        }
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    error = "too many symbolic links at " + file.string();
    return std::nullopt;
}

// Temp file in the same folder, fsync, rename over, fsync the folder: after a crash at any point
// the file holds either the old or the new text. A file without write permission is the player's
// way of saying "leave it", even to a user whom the system would let replace it. Returns what
// failed, if anything.
std::optional<std::string> ReplaceAtomically(const std::filesystem::path& file, std::string_view text) {
    mode_t mode = 0644;
    struct stat existing {};
    if (::stat(file.c_str(), &existing) == 0) {
        if ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(file.c_str(), W_OK) != 0)
            return "the file is read-only";
        mode = existing.st_mode & 07777;
    }
    std::filesystem::path temp = file;
    temp += ".tmp";
    FileDescriptor out(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
    if (out.get() < 0) return ErrnoText("cannot create", temp);

    std::optional<std::string> failure;
    if (!WriteAll(out.get(), text))
        failure = ErrnoText("cannot write", temp);
    else if (::fsync(out.get()) != 0)
        failure = ErrnoText("cannot flush", temp);
    else if (!out.Close())
        failure = ErrnoText("cannot close", temp);
    else if (::rename(temp.c_str(), file.c_str()) != 0)
        failure = ErrnoText("cannot rename", temp);
    if (failure) {
        ::unlink(temp.c_str());
        return failure;
    }

    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || ::fsync(dir.get()) != 0) return ErrnoText("cannot flush folder", folder);
    return std::nullopt;
}

std::optional<std::string> Save(const std::filesystem::path& file, const Values& values) {
    std::string error;
    std::optional<std::filesystem::path> target = FollowLinks(file, error);
    if (!target) return error;
    try {
        // nlohmann keeps object keys sorted, so the file diffs cleanly from one commit to the next.
        return ReplaceAtomically(*target, nlohmann::json(values).dump(2) + "\n");
    } catch (const nlohmann::json::exception& e) {
        return std::string(WithoutExceptionId(e.what()));  // a key that is not valid UTF-8
    }
}

}  // namespace

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) { Load(); }

int32_t Preferences::GetInt(const std::string& key, int32_t defaultValue) const noexcept {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void Preferences::SetInt(const std::string& key, int32_t value) {
    auto [it, inserted] = values_.try_emplace(key, value);
    if (!inserted && it->second == value) return;
    it->second = value;
    dirty_ = true;
}

bool Preferences::HasKey(const std::string& key) const noexcept { return values_.contains(key); }

void Preferences::DeleteKey(const std::string& key) {
    if (values_.erase(key) > 0) dirty_ = true;
}

void Preferences::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool Preferences::Commit() {
    if (!dirty_) return true;
    if (file_.empty()) {
        dirty_ = false;
        return true;
    }
    // Commits run every frame: a lasting failure is one line when it starts and one when it ends.
    if (std::optional<std::string> failure = Save(file_, values_)) {
        if (!failing())
            Log::Error("Preferences: could not save " + file_.string() + " (" + *failure +
                       "); the changes stay pending");
        failure_ = std::move(*failure);
        return false;
    }
    if (failing()) Log::Info("Preferences: saved " + file_.string() + " again");
    failure_.clear();
    dirty_ = false;
    return true;
}

void Preferences::Load() {
    if (file_.empty()) return;
    BoundedRead read = ReadBoundedFile(file_, kMaxJsonBytes);
    if (read.missing) return;

    Values loaded;
    std::optional<std::string> problem = read.problem ? read.problem : Parse(read.text, loaded);
    if (!problem) {
        values_ = std::move(loaded);
        return;
    }
    std::string line = "Preferences: cannot load " + file_.string() + " (" + *problem + "); ";
    std::string error;
    if (auto aside = KeepAside(file_, error))
        line += "kept it as " + aside->string();
    else
        line += "could not keep it aside (" + error + ")";
    Log::Error(line + ", starting from defaults");
}

}  // namespace engine
