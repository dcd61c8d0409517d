#pragma once
// The last word of a run: the preference store's final commit, and when progress is left that
// could not be saved, a last line saying so and an exit code that says it failed.

namespace engine {
class Engine;
}

namespace app {

inline constexpr int kUnsavedProgressExitCode = 1;

// `program` names the executable in the line ("gravelkid-headless"); returns `exitCode` when
// everything is saved.
[[nodiscard]] int FinishWithProgressSaved(engine::Engine& engine, const char* program, int exitCode);

}  // namespace app
