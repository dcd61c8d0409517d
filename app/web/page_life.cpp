/*
 * Turns the browser's visibility, focus and unload events into engine notices and saves. The
 * static callbacks recover the object from their user pointer and pass to setters that drop
 * repeated states. Hiding and leaving both end in the same save.
 */
#include "app/web/page_life.h"

#include "app/web/progress_store.h"
#include "engine/content/preferences.h"
#include "engine/core/engine.h"

namespace web {

PageLife::PageLife(engine::Engine& engine, ProgressStore& progress) : engine_(engine), progress_(progress) {
    // The browser keeps the raw `this`, so the object must stay at one address while events can
    // arrive.
    emscripten_set_visibilitychange_callback(this, false, &PageLife::OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &PageLife::OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, &PageLife::OnFocus);
    emscripten_set_beforeunload_callback(this, &PageLife::OnLeave);
}

EM_BOOL PageLife::OnVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* event, void* self) {
    static_cast<PageLife*>(self)->SetPaused(event->hidden != 0);
    return EM_FALSE;
}

EM_BOOL PageLife::OnFocus(int type, const EmscriptenFocusEvent* /*event*/, void* self) {
    static_cast<PageLife*>(self)->SetFocused(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}

const char* PageLife::OnLeave(int /*type*/, const void* /*reserved*/, void* self) {
    static_cast<PageLife*>(self)->SaveNow();
    return nullptr;  // no "leave this page?" question
}

// A phone app going to the background loses focus, then pauses; coming back it resumes, then
// regains focus.
void PageLife::SetPaused(bool paused) {
    if (paused == paused_) return;
    // If a blur came first, focused_ is already false and this does nothing, so the engine hears
    // one loss.
    if (paused) SetFocused(false);
    paused_ = paused;
    engine_.NotifyPause(paused);
    // Saving after NotifyPause includes any preference set during it.
    if (paused)
        SaveNow();
    else
        SetFocused(true);
}

void PageLife::SetFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    engine_.NotifyFocus(focused);
}

void PageLife::SaveNow() {
    // Commit goes first because Update writes nothing while preferences are dirty.
    engine_.preferences().Commit();
    progress_.Update();
}

}  // namespace web
