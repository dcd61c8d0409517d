/*
 * Converts a generator's JSON mesh into an engine mesh and writes it in the engine's binary form.
 * WriteMeshFile goes through MeshFromJson, which needs triangles but takes the vector lists as
 * optional.
 */
#include "tools/level_gen/mesh_out.h"

#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/content/mesh_file.h"

namespace tools::level_gen {
namespace {

template <int N>
void ReadVectors(const Json& mesh, const char* key, std::vector<glm::vec<N, float>>& out) {
    // CylinderMesh gives neither uv nor normals, so a missing list just leaves `out` empty.
    if (!mesh.contains(key)) return;
    for (const Json& v : mesh.at(key)) {
        glm::vec<N, float>& back = out.emplace_back();
        for (int i = 0; i < N; ++i) back[i] = v.at(static_cast<std::size_t>(i)).get<float>();
    }
}

}  // namespace

engine::Mesh MeshFromJson(const Json& mesh) {
    engine::Mesh out;
    ReadVectors(mesh, "vertices", out.vertices);
    for (const Json& index : mesh.at("triangles")) out.triangles.push_back(index.get<int32_t>());
    ReadVectors(mesh, "uv", out.uv);
    ReadVectors(mesh, "normals", out.normals);
    return out;
}

void WriteMeshFile(const std::filesystem::path& content, const std::string& path, const Json& mesh) {
    // The extension is appended, not replaced, so a dot within the path survives.
    const std::filesystem::path file = content / (path + std::string(engine::kMeshFileExtension));
    std::filesystem::create_directories(file.parent_path());
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << engine::EncodeMeshFile(MeshFromJson(mesh));
    // A stream that failed to open is caught here too.
    if (!stream) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace tools::level_gen
