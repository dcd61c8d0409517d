#pragma once
// The engine's meshes on the graphics card. Game code edits meshes in place (the road is rebuilt,
// prototypes reshape theirs), so each frame a mesh's data is compared with what was uploaded and
// sent again when it differs. Meshes no frame has drawn for a while are let go.

#include "app/render/gl/gl.h"

#include <cstdint>
#include <unordered_map>

#include "engine/render/mesh.h"

namespace render {

struct GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    // The box round its vertices, in the mesh's own space, and the sphere round that box.
    engine::Vector3 centre{0.0f};
    engine::Vector3 halfSize{0.0f};
    float radius = 0.0f;
};

class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The mesh as drawable this frame; indexCount is 0 for a mesh with nothing to draw.
    const GpuMesh& Get(const engine::Mesh& mesh);
    // Ends a frame: meshes unused for a few seconds' worth of frames are freed.
    void EndFrame();

private:
    struct Entry {
        GpuMesh gpu;
        engine::Mesh uploaded;  // what the card holds, to spot edits
        int64_t lastUsed = 0;
    };
    static void Upload(const engine::Mesh& mesh, Entry& entry);
    static void Free(GpuMesh& gpu);

    std::unordered_map<const engine::Mesh*, Entry> entries_;
    int64_t frame_ = 0;
};

}  // namespace render
