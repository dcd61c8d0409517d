#include "app/web/progress_store.h"

#include <emscripten.h>

#include "engine/content/preferences.h"

namespace web {
namespace {
EM_JS(void, ProgressPersist, (), { Module.gk.progress.persist(); });
}

ProgressStore::ProgressStore(const engine::Preferences& preferences)
    : preferences_(preferences), persisted_(preferences.values()) {}

void ProgressStore::Update() {
    // A failed commit leaves the changes pending and the file as it was: nothing new to write yet.
    if (preferences_.dirty() || preferences_.values() == persisted_) return;
    persisted_ = preferences_.values();
    ProgressPersist();
}

}  // namespace web
