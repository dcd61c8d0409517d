#pragma once
// The preference store's file lives in the page's file system under a folder backed by the
// browser's IndexedDB. The engine commits the file by an atomic replace; after each frame whose
// commit changed it, the folder is written to IndexedDB in one transaction, so the browser holds
// either the old file or the new one, never part of one. Two tabs each write their whole file:
// the last commit wins whole.

#include <cstdint>
#include <map>
#include <string>

namespace engine {
class Preferences;
}

namespace web {

class ProgressStore {
public:
    // The folder the store's file goes in; page_glue.js mounts it and reads it in before main().
    static constexpr const char* kFolder = "/progress";

    explicit ProgressStore(const engine::Preferences& preferences);

    // After each frame and after a commit of its own: writes the folder to the browser when the
    // committed values changed since the last write (one write at a time; another asked for
    // meanwhile follows it). A tab that changed nothing writes nothing, so it never puts its old
    // file over another tab's newer one.
    void Update();

private:
    const engine::Preferences& preferences_;
    std::map<std::string, int32_t> persisted_;
};

}  // namespace web
