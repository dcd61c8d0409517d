// Content loader: bytes as a template or scene file (a document with "objects" is a scene) are
// parsed, checked against the shipped content's assets, built and run for one frame.
#include <string_view>

#include "engine/content/json_prefab.h"
#include "engine/content/json_reader.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::JsonProblem problem;
    const std::optional<nlohmann::json> document =
        engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size), problem);
    if (!document) return 0;

    engine::LogCapture quiet;
    engine::EngineConfig config;
    config.contentDir = GK_SOURCE_DIR "/content";
    engine::Engine engine(std::move(config));
    const bool scene = document->is_object() && document->contains("objects");
    engine::JsonPrefab prefab("Fuzz", scene ? engine::JsonPrefab::Kind::Scene : engine::JsonPrefab::Kind::Template);
    if (prefab.Check(engine.resources(), "content/Fuzz.json", *document) > 0) return 0;
    if (scene)
        prefab.BuildScene(engine);
    else if (!prefab.Instantiate(engine, engine::Vector3{0.0f}, engine::Identity(), nullptr))
        fuzz::Fail("a template that passed its checks did not build");
    engine.Tick(1.0f / 60.0f);
    return 0;
}
