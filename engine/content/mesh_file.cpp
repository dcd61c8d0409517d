/*
 * Turns a mesh into one block of bytes and back by copying its arrays whole. Encoding writes the
 * magic, the four counts and then the arrays; decoding takes the same order, so the two functions
 * must change together. The decoder checks the magic and the exact length before it touches the
 * mesh, and the numbers themselves only after copying.
 */
#include "engine/content/mesh_file.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {
namespace {

static_assert(std::endian::native == std::endian::little, "mesh files hold their arrays as little-endian memory");

constexpr std::string_view kMagic{"GKMESH1\n", 8};
constexpr std::size_t kCounts = 4;
// 8 bytes of magic and 4 * 4 of counts: the arrays start at byte 24.
constexpr std::size_t kHeaderBytes = kMagic.size() + kCounts * sizeof(uint32_t);

template <class T>
void Append(std::string& out, const std::vector<T>& values) {
    out.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
}

// In 64 bits, where four counts of at most 12 bytes each cannot overflow, even on the web's 32.
template <class T>
uint64_t Bytes(uint64_t count) {
    return count * sizeof(T);
}

// Copies `count` values from `at` on, and steps past them.
template <class T>
void Take(const char*& at, uint32_t count, std::vector<T>& out) {
    out.resize(count);
    const auto bytes = static_cast<std::size_t>(Bytes<T>(count));
    if (bytes > 0) std::memcpy(out.data(), at, bytes);  // an empty vector's data may be null
    at += bytes;
}

template <class Vector>
bool AllFinite(const std::vector<Vector>& values) {
    // One NaN or infinity in any component is enough to refuse the array; an empty array passes.
    for (const Vector& v : values)
        for (int i = 0; i < Vector::length(); ++i)
            if (!std::isfinite(v[i])) return false;
    return true;
}

}  // namespace

std::string EncodeMeshFile(const Mesh& mesh) {
    std::string out(kMagic);
    const std::array<uint32_t, kCounts> counts{
        static_cast<uint32_t>(mesh.vertices.size()), static_cast<uint32_t>(mesh.triangles.size()),
        static_cast<uint32_t>(mesh.uv.size()), static_cast<uint32_t>(mesh.normals.size())};
    out.append(reinterpret_cast<const char*>(counts.data()), sizeof(counts));
    Append(out, mesh.vertices);
    Append(out, mesh.triangles);
    Append(out, mesh.uv);
    Append(out, mesh.normals);
    return out;
}

std::optional<std::string> DecodeMeshFile(std::string_view bytes, Mesh& mesh) {
    // The length is tested first, so the counts can be copied out below without reading past the
    // end.
    if (bytes.size() < kHeaderBytes || bytes.substr(0, kMagic.size()) != kMagic)
        return "is not a mesh file (it does not start with \"GKMESH1\" and its counts)";
    std::array<uint32_t, kCounts> counts{};
    std::memcpy(counts.data(), bytes.data() + kMagic.size(), sizeof(counts));
    const auto [vertices, indices, uv, normals] = counts;
    const uint64_t expected = kHeaderBytes + Bytes<Vector3>(vertices) + Bytes<int32_t>(indices) + Bytes<Vector2>(uv) +
                              Bytes<Vector3>(normals);
    // An exact match bounds every copy that follows and refuses trailing bytes. It also comes
    // before any resize, so a huge count in a short file allocates nothing. With 3 vertices, 3
    // indices and no uv or normals, 24 + 36 + 12 = 72 bytes are expected.
    if (bytes.size() != expected)
        return "holds " + std::to_string(bytes.size()) + " bytes; its counts call for " + std::to_string(expected);
    const char* at = bytes.data() + kHeaderBytes;
    Take(at, vertices, mesh.vertices);
    Take(at, indices, mesh.triangles);
    Take(at, uv, mesh.uv);
    Take(at, normals, mesh.normals);
    if (!AllFinite(mesh.vertices) || !AllFinite(mesh.uv) || !AllFinite(mesh.normals)) {
        // The arrays are already filled here, unlike at the earlier returns, which leave the mesh
        // as it was.
        mesh.Clear();
        return "holds a number that is not finite";
    }
    return std::nullopt;
}

}  // namespace engine
