/*
 * Keeps GPU copies of meshes, keyed by the mesh's address. Get uploads a mesh on first sight or
 * when its data differs from the copy kept at the last upload, and stamps the entry with the
 * current frame. EndFrame advances that frame count and frees entries left unused for too long. It
 * never reads through the key, so a mesh may be destroyed before its entry goes.
 */
#include "app/render/mesh_cache.h"

#include <vector>

namespace render {
namespace {

// An entry last used in frame 10 is freed when the count reaches 310.
constexpr int64_t kFramesKept = 300;

// Compares full contents, so edits in place are noticed, and so is another mesh that reuses an old
// address.
bool SameData(const engine::Mesh& a, const engine::Mesh& b) {
    return a.vertices == b.vertices && a.triangles == b.triangles && a.normals == b.normals && a.uv == b.uv;
}

// Interleaved position, normal, uv. A mesh without normals gets smooth ones, without uvs zeros.
std::vector<float> Interleave(const engine::Mesh& source) {
    engine::Mesh lit;
    const engine::Mesh* mesh = &source;
    // A normal count that differs from the vertex count is treated as no normals. They are
    // computed on a copy, as the source is const.
    if (source.normals.size() != source.vertices.size()) {
        lit = source;
        lit.RecalculateNormals();
        mesh = &lit;
    }
    std::vector<float> data;
    data.reserve(mesh->vertices.size() * 8);
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        const engine::Vector3 p = mesh->vertices[i], n = mesh->normals[i];
        const engine::Vector2 uv = i < mesh->uv.size() ? mesh->uv[i] : engine::Vector2{0.0f, 0.0f};
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    }
    return data;
}

// Indices that name no vertex would read past the buffer: such a triangle is left out.
std::vector<uint32_t> ValidIndices(const engine::Mesh& mesh) {
    std::vector<uint32_t> indices;
    indices.reserve(mesh.triangles.size());
    const auto count = static_cast<int32_t>(mesh.vertices.size());
    // The t + 2 bound drops an incomplete last triangle: 7 indices give two triangles.
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const int32_t a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
        indices.insert(indices.end(), {static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(c)});
    }
    return indices;
}

}  // namespace

MeshCache::~MeshCache() {
    for (auto& item : entries_) Free(item.second.gpu);
}

const GpuMesh& MeshCache::Get(const engine::Mesh& mesh) {
    auto [it, added] = entries_.try_emplace(&mesh);
    Entry& entry = it->second;
    if (added || !SameData(mesh, entry.uploaded)) Upload(mesh, entry);
    entry.lastUsed = frame_;
    // EndFrame may erase the entry behind this reference, so it should not be kept across frames.
    return entry.gpu;
}

void MeshCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed < kFramesKept) {
            ++it;
            continue;
        }
        Free(it->second.gpu);
        it = entries_.erase(it);
    }
}

void MeshCache::Upload(const engine::Mesh& mesh, Entry& entry) {
    GpuMesh& gpu = entry.gpu;
    // Buffer names are made once per entry; a later upload refills the same ones.
    if (!gpu.vertexArray) {
        glGenVertexArrays(1, &gpu.vertexArray);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
    }
    const std::vector<float> vertices = Interleave(mesh);
    const std::vector<uint32_t> indices = ValidIndices(mesh);
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding is part of the vertex array's state, so it must be made while that
    // array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    // Eight floats are 32 bytes per vertex: position at 0, normal at 12, uv at 24, in the order
    // Interleave writes.
    constexpr GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(indices.size());
    engine::Vector3 low{0.0f}, high{0.0f};
    // Starting from the first vertex keeps the origin out of the box unless the mesh reaches it.
    // An empty mesh gets a zero box and radius.
    if (!mesh.vertices.empty()) low = high = mesh.vertices.front();
    for (const engine::Vector3& v : mesh.vertices) {
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
    gpu.centre = (low + high) * 0.5f;
    gpu.halfSize = (high - low) * 0.5f;
    // The sphere passes through the box corners: a half size of (1, 2, 2) gives radius 3.
    gpu.radius = glm::length(gpu.halfSize);
    // The source is kept, not the version with computed normals; otherwise SameData would differ
    // and force an upload at each Get.
    entry.uploaded = mesh;
}

void MeshCache::Free(GpuMesh& gpu) {
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
    glDeleteVertexArrays(1, &gpu.vertexArray);
    // Zeroed names make a second Free harmless, since GL ignores deleting 0.
    gpu = {};
}

}  // namespace render
