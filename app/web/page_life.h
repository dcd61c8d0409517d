#pragma once
// The page's life as a phone app's: the tab hidden (another tab, the home screen, the phone
// locked) is the application paused, the window losing focus is focus lost; coming back delivers
// the opposite. Before the page is hidden or closed the progress store commits and is written to
// the browser's storage.

#include <emscripten/html5.h>

namespace engine {
class Engine;
}

namespace web {

class ProgressStore;

class PageLife {
public:
    PageLife(engine::Engine& engine, ProgressStore& progress);

    [[nodiscard]] bool paused() const { return paused_; }

private:
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* event, void* self);
    static EM_BOOL OnFocus(int type, const EmscriptenFocusEvent* event, void* self);
    static const char* OnLeave(int type, const void* reserved, void* self);
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    void SaveNow();

    engine::Engine& engine_;
    ProgressStore& progress_;
    bool paused_ = false;
    bool focused_ = true;
};

}  // namespace web
