// The quick mesh reader against the general one (the library's document read field by field):
// the same mesh for every shipped mesh file, and nothing for a file in any other form.
#include "engine/content/quick_mesh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/content/field_codec.h"
#include "engine/content/load_context.h"
#include "engine/core/engine.h"
#include "engine/render/mesh.h"
#include "tests/engine/content/content_probes.h"
#include "tests/support/file_text.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Bit for bit: a -0 read as 0 would compare equal.
template <class V>
bool SameBits(const std::vector<V>& a, const std::vector<V>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(V)) == 0);
}

class QuickMesh : public ::testing::Test {
protected:
    // The general reader's mesh, or nothing when it finds a fault.
    std::optional<Mesh> GeneralRead(const std::string& text) {
        LoadContext ctx(engine.resources(), "mesh.json");
        const json document = json::parse(text);
        Mesh mesh;
        for (const auto& [key, value] : document.items()) {
            auto step = ctx.Enter(key);
            if (key == "vertices") ReadField(value, mesh.vertices, ctx);
            if (key == "triangles") ReadField(value, mesh.triangles, ctx);
            if (key == "uv") ReadField(value, mesh.uv, ctx);
            if (key == "normals") ReadField(value, mesh.normals, ctx);
        }
        if (ctx.errorCount() > 0) return std::nullopt;
        return mesh;
    }

    void ExpectSameAsGeneral(const std::string& text) {
        Mesh quick;
        ASSERT_TRUE(QuickReadMesh(text, quick));
        const std::optional<Mesh> general = GeneralRead(text);
        ASSERT_TRUE(general);
        EXPECT_TRUE(SameBits(quick.vertices, general->vertices));
        EXPECT_TRUE(SameBits(quick.triangles, general->triangles));
        EXPECT_TRUE(SameBits(quick.uv, general->uv));
        EXPECT_TRUE(SameBits(quick.normals, general->normals));
    }

    Engine engine{ContentConfig(FixtureContentDir())};
};

TEST_F(QuickMesh, ReadsEveryShippedMeshAsTheGeneralReaderDoes) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(GK_SOURCE_DIR) / "content/Meshes")) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        ExpectSameAsGeneral(support::ReadFileText(entry.path()));
        ++files;
    }
    EXPECT_GT(files, 0) << "no shipped meshes found";
}

TEST_F(QuickMesh, ReadsNumbersAsTheGeneralReaderDoes) {
    ExpectSameAsGeneral(
        R"({"triangles": [0, -0, 2147483647, -2147483648],
            "vertices": [[-0, 0.0, -0.0], [1e2, 16777217, -3.4e38], [9007199254740993, 0.1, 1E-45]],
            "uv": [[0.5, 1]], "normals": []})");
}

TEST_F(QuickMesh, TakesNothingInAnotherForm) {
    const char* texts[] = {
        R"({"vertices": [[0, 0, 0]]})",                                 // no triangles
        R"({"triangles": []})",                                         // no vertices
        R"({"vertices": [[0, 0]], "triangles": []})",                   // a short vertex
        R"({"vertices": [[0, 0, 0, 0]], "triangles": []})",             // a long one
        R"({"vertices": [], "triangles": [1.0]})",                      // an index that is no integer
        R"({"vertices": [], "triangles": [2147483648]})",               // too large for an index
        R"({"vertices": [[1e39, 0, 0]], "triangles": []})",             // too large for a float
        R"({"vertices": [[0, 0, 0]], "triangles": [], "colors": []})",  // a key it does not know
        R"({"vertices": [], "vertices": [], "triangles": []})",         // a key twice
        R"({"vertices": [], "triangles": []} [])",                      // more after the object
        R"({"vertices": [["0", 0, 0]], "triangles": []})",              // not a number
        R"({"vertices": [], "triangles": [])",                          // torn
        R"([])",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Mesh mesh;
        mesh.name = "kept";
        EXPECT_FALSE(QuickReadMesh(text, mesh));
        EXPECT_TRUE(mesh.vertices.empty() && mesh.triangles.empty() && mesh.uv.empty() && mesh.normals.empty());
        EXPECT_EQ(mesh.name, "kept");
    }
}

}  // namespace
}  // namespace engine::testing
