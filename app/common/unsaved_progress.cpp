#include "app/common/unsaved_progress.h"

#include <cstdio>

#include "engine/content/preferences.h"
#include "engine/core/engine.h"

namespace app {

int FinishWithProgressSaved(engine::Engine& engine, const char* program, int exitCode) {
    engine::Preferences& preferences = engine.preferences();
    if (preferences.Commit()) return exitCode;
    std::fflush(stdout);  // the log goes there; this line must come after it
    std::fprintf(stderr, "%s: progress not saved: %s (%s)\n", program, preferences.file().c_str(),
                 preferences.failure().c_str());
    return kUnsavedProgressExitCode;
}

}  // namespace app
