// The binary mesh form: what it writes is what it reads, bit for bit, in a layout that stays put;
// and any bytes that are not a whole file of that form are refused with the reason.
#include "engine/content/mesh_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/render/mesh.h"

namespace engine::testing {
namespace {

template <class V>
bool SameBits(const std::vector<V>& a, const std::vector<V>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(V)) == 0);
}

Mesh Triangle() {
    Mesh mesh;
    mesh.vertices = {{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};
    mesh.triangles = {0, 1, 2};
    return mesh;
}

TEST(MeshFile, ReadsBackEveryArrayBitForBit) {
    Mesh mesh;
    // -0 and a subnormal are where a reader that converts numbers would slip.
    mesh.vertices = {{-0.0f, 1e-40f, 2.7454f}, {-1.8669f, -2.0734f, std::numeric_limits<float>::max()}};
    mesh.triangles = {0, 1, 1, 1, 0, 0};
    mesh.uv = {{0.25f, -0.0f}, {1.0f, 0.5f}};
    mesh.normals = {{0.0f, 1.0f, 0.0f}, {0.6f, 0.0f, -0.8f}};
    Mesh read;
    ASSERT_EQ(DecodeMeshFile(EncodeMeshFile(mesh), read), std::nullopt);
    EXPECT_TRUE(SameBits(read.vertices, mesh.vertices));
    EXPECT_TRUE(SameBits(read.triangles, mesh.triangles));
    EXPECT_TRUE(SameBits(read.uv, mesh.uv));
    EXPECT_TRUE(SameBits(read.normals, mesh.normals));
}

TEST(MeshFile, KeepsItsLayout) {
    // Shipped files are in this layout: a change to it must come with a new magic.
    Mesh mesh;
    mesh.vertices = {{1.0f, -2.0f, 0.5f}};
    mesh.triangles = {0, 0, 0};
    mesh.uv = {{0.0f, 1.0f}};
    const std::string expected(
        "GKMESH1\n"
        "\x01\0\0\0\x03\0\0\0\x01\0\0\0\0\0\0\0"
        "\0\0\x80\x3f\0\0\0\xc0\0\0\0\x3f"
        "\0\0\0\0\0\0\0\0\0\0\0\0"
        "\0\0\0\0\0\0\x80\x3f",
        56);
    EXPECT_EQ(EncodeMeshFile(mesh), expected);
}

TEST(MeshFile, RefusesEveryFileCutShortOrRunningOn) {
    const std::string whole = EncodeMeshFile(Triangle());
    for (std::size_t size = 0; size < whole.size(); ++size) {
        Mesh read;
        EXPECT_NE(DecodeMeshFile(std::string_view(whole).substr(0, size), read), std::nullopt) << size << " bytes";
    }
    Mesh read;
    const std::optional<std::string> longer = DecodeMeshFile(whole + '\0', read);
    ASSERT_NE(longer, std::nullopt);
    EXPECT_EQ(*longer, "holds 73 bytes; its counts call for 72");
}

struct BrokenMeshFile {
    const char* name;
    std::string bytes;
    std::string problem;
};

void PrintTo(const BrokenMeshFile& c, std::ostream* out) { *out << c.name; }

std::string WithVertexValue(float value) {
    Mesh mesh = Triangle();
    mesh.vertices[1].y = value;
    return EncodeMeshFile(mesh);
}

class MeshFileRefusal : public ::testing::TestWithParam<BrokenMeshFile> {};

TEST_P(MeshFileRefusal, SaysWhyAndKeepsNothing) {
    Mesh read;
    EXPECT_EQ(DecodeMeshFile(GetParam().bytes, read), GetParam().problem);
    EXPECT_TRUE(read.vertices.empty() && read.triangles.empty() && read.uv.empty() && read.normals.empty());
}

const std::string kNotAMesh = "is not a mesh file (it does not start with \"GKMESH1\" and its counts)";

INSTANTIATE_TEST_SUITE_P(
    Content, MeshFileRefusal,
    ::testing::Values(BrokenMeshFile{"Empty", "", kNotAMesh},
                      BrokenMeshFile{"Json", R"({"vertices": [[0, 0, 0]], "triangles": [0, 0, 0]})", kNotAMesh},
                      BrokenMeshFile{"OtherVersion", "GKMESH2\n" + EncodeMeshFile(Triangle()).substr(8), kNotAMesh},
                      // Counts that would call for more than 32 bits of bytes, where the web's sizes stop.
                      BrokenMeshFile{"CountsPastAnySize",
                                     std::string("GKMESH1\n\xff\xff\xff\xff\xff\xff\xff\xff\0\0\0\0\0\0\0\0", 24),
                                     "holds 24 bytes; its counts call for 68719476744"},
                      BrokenMeshFile{"NotANumber", WithVertexValue(std::nanf("")), "holds a number that is not finite"},
                      BrokenMeshFile{"Infinite", WithVertexValue(-std::numeric_limits<float>::infinity()),
                                     "holds a number that is not finite"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::testing
