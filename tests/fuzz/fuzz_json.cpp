// The quick content readers against the careful ones: whatever the quick JSON reader takes, the
// library reads as the same document; whatever the quick clip reader takes, the general clip
// reader makes the same clip of.
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/anim/animation_clip.h"
#include "engine/anim/quick_clip.h"
#include "engine/content/json_reader.h"
#include "engine/content/load_context.h"
#include "engine/content/quick_json.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/clip_listing.h"

namespace {

// Compares one way only: a text the quick clip reader refuses ends the check, even if the general
// reader would take it.
void CheckClip(std::string_view text) {
    engine::AnimationClip quick;
    if (!engine::QuickReadAnimationClip(text, quick)) return;
    engine::JsonProblem problem;
    const std::optional<nlohmann::json> document = engine::ParseJson(text, problem);
    // Fail never returns, so the document holds a value from here on.
    if (!document) fuzz::Fail("the quick clip reader took JSON the careful parser refuses: " + problem.message);
    // Built once, for the first text the quick clip reader takes, then kept for later inputs.
    static engine::Engine engine{engine::EngineConfig{}};
    engine::LogCapture quiet;
    engine::LoadContext ctx(engine.resources(), "content/Fuzz.json");
    const std::shared_ptr<engine::AnimationClip> general = engine::ReadAnimationClip(*document, ctx);
    if (!general) fuzz::Fail("the quick clip reader took a clip the general reader refuses");
    if (support::ClipListing(quick) != support::ClipListing(*general))
        fuzz::Fail("the quick clip reader read another clip than the general reader:\n" + support::ClipListing(quick) +
                   "against\n" + support::ClipListing(*general));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // With exceptions off, bad JSON gives a discarded value, which counts as a finding only if the
    // quick reader took the same text.
    const nlohmann::json library = nlohmann::json::parse(text, nullptr, false);
    if (const std::optional<nlohmann::json> quick = engine::QuickParseJson(text, engine::kMaxJsonDepth)) {
        if (library.is_discarded()) fuzz::Fail("the quick reader took JSON the library refuses");
        if (*quick != library) fuzz::Fail("the quick reader read another document than the library");
        // Equality compares numbers by value, so 1 and 1.0 pass the line above; their dumps, "1"
        // and "1.0", tell an integer from a float.
        if (quick->dump() != library.dump()) fuzz::Fail("the quick reader gave numbers of another kind");
    }
    // Runs whether or not the quick JSON reader took the text, as the clip reader decides for
    // itself.
    CheckClip(text);
    engine::JsonProblem problem;
    // An empty message counts as a finding only when the parser refuses the text.
    if (!engine::ParseJson(text, problem) && problem.message.empty()) fuzz::Fail("refused JSON gave no reason");
    return 0;
}
