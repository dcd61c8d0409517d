// The quick content readers against the careful ones: whatever the quick JSON reader takes, the
// library reads as the same document; whatever the quick mesh reader takes is a document too.
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/json_reader.h"
#include "engine/content/quick_json.h"
#include "engine/content/quick_mesh.h"
#include "engine/render/mesh.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json library = nlohmann::json::parse(text, nullptr, false);
    if (const std::optional<nlohmann::json> quick = engine::QuickParseJson(text, engine::kMaxJsonDepth)) {
        if (library.is_discarded()) fuzz::Fail("the quick reader took JSON the library refuses");
        if (*quick != library) fuzz::Fail("the quick reader read another document than the library");
        if (quick->dump() != library.dump()) fuzz::Fail("the quick reader gave numbers of another kind");
    }
    engine::Mesh mesh;
    if (engine::QuickReadMesh(text, mesh) && library.is_discarded())
        fuzz::Fail("the quick mesh reader took JSON the library refuses");
    engine::JsonProblem problem;
    if (!engine::ParseJson(text, problem) && problem.message.empty()) fuzz::Fail("refused JSON gave no reason");
    return 0;
}
