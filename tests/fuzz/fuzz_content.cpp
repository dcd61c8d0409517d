// Content loader: bytes as a template or scene file (a document with "objects" is a scene) are
// parsed, checked against the shipped content's assets, built and run for one frame. Whatever the
// quick plan reader takes, the check of the document plans and reports alike.
#include <string_view>

#include "engine/content/json_prefab.h"
#include "engine/content/json_reader.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/plan_listing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::JsonProblem problem;
    const std::optional<nlohmann::json> document = engine::ParseJson(text, problem);

    engine::LogCapture quiet;
    engine::EngineConfig config;
    config.contentDir = GK_SOURCE_DIR "/content";
    engine::Engine engine(std::move(config));
    const bool scene = document && document->is_object() && document->contains("objects");
    const auto kind = scene ? engine::JsonPrefab::Kind::Scene : engine::JsonPrefab::Kind::Template;
    if (const std::optional<std::string> difference = support::QuickPlanDifference(engine.resources(), text, kind);
        difference && !difference->empty())
        fuzz::Fail("the quick plan reader and the check of the document differ: " + *difference);
    if (!document) return 0;
    engine::JsonPrefab prefab("Fuzz", kind);
    if (prefab.Check(engine.resources(), "content/Fuzz.json", *document) > 0) return 0;
    if (scene)
        prefab.BuildScene(engine);
    else if (!prefab.Instantiate(engine, engine::Vector3{0.0f}, engine::Identity(), nullptr))
        fuzz::Fail("a template that passed its checks did not build");
    engine.Tick(1.0f / 60.0f);
    return 0;
}
