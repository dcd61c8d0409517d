// Mesh files: whatever bytes the binary reader takes are the very file it would write for that
// mesh; and loaded as content, any bytes give either error lines or a mesh whose every index names
// one of its vertices and whose every vertex has a normal.
#include <filesystem>
#include <optional>
#include <string_view>

#include "engine/content/mesh_file.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    engine::Mesh decoded;
    if (engine::DecodeMeshFile(bytes, decoded) == std::nullopt && engine::EncodeMeshFile(decoded) != bytes)
        fuzz::Fail("the mesh reader took bytes that are not the file it writes for their mesh");

    static const std::filesystem::path content = [] {
        const std::filesystem::path folder = fuzz::ScratchFolder() / "content";
        std::filesystem::create_directories(folder / "Meshes");
        return folder;
    }();
    fuzz::WriteFile(content / "Meshes" / "Fuzz.mesh", bytes);
    engine::LogCapture log;
    engine::EngineConfig config;
    config.contentDir = content;
    engine::Engine engine(std::move(config));
    const std::shared_ptr<engine::Mesh> mesh = engine.resources().LoadMesh("Meshes/Fuzz");
    if (!mesh) {
        if (log.Count(engine::LogLevel::Error) == 0) fuzz::Fail("a refused mesh gave no error line");
        return 0;
    }
    for (const int32_t index : mesh->triangles)
        if (index < 0 || static_cast<std::size_t>(index) >= mesh->vertices.size())
            fuzz::Fail("a loaded mesh names a vertex it does not have");
    if (mesh->normals.size() != mesh->vertices.size()) fuzz::Fail("a loaded mesh lacks a normal for a vertex");
    return 0;
}
