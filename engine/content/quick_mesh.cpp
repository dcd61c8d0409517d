/*
 * Fills a mesh straight from the text of its JSON file, with no document in between. One cursor
 * passes over the text once, and each key sends its array to the list of the same name. A NotTaken
 * thrown at any level ends the whole read, and QuickReadMesh turns it into false.
 */
#include "engine/content/quick_mesh.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/content/quick_values.h"
#include "engine/render/mesh.h"

namespace engine {
namespace {

template <int N>
void ReadVectors(JsonCursor& cursor, std::vector<glm::vec<N, float>>& out) {
    ReadArray(cursor, [&] { out.push_back(ReadVector<N>(cursor)); });
}

int32_t ReadIndex(JsonCursor& cursor) {
    const auto number = cursor.ReadShortNumber();
    if (!number) return WholeNumber<int32_t>(cursor.ReadNumber());
    const int64_t value = number->whole();
    // The range is tested before the cast: 2147483647 passes, while 2147483648 would not survive
    // the narrowing and is refused. Whether the index names a vertex is not looked at here.
    if (!number->integer || value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw NotTaken{};
    return static_cast<int32_t>(value);
}

void ReadIndices(JsonCursor& cursor, std::vector<int32_t>& out) {
    ReadArray(cursor, [&] { out.push_back(ReadIndex(cursor)); });
}

void ReadMesh(JsonCursor& cursor, Mesh& mesh) {
    bool vertices = false, triangles = false, uv = false, normals = false;
    auto once = [](bool& seen) {
        if (seen) throw NotTaken{};
        seen = true;
    };
    cursor.SkipSpace();
    cursor.Expect('{');
    do {
        cursor.SkipSpace();
        const std::string key = cursor.String();
        cursor.SkipSpace();
        cursor.Expect(':');
        cursor.SkipSpace();
        if (key == "vertices") {
            once(vertices);
            ReadVectors(cursor, mesh.vertices);
        } else if (key == "triangles") {
            once(triangles);
            ReadIndices(cursor, mesh.triangles);
        } else if (key == "uv") {
            once(uv);
            ReadVectors(cursor, mesh.uv);
        } else if (key == "normals") {
            once(normals);
            ReadVectors(cursor, mesh.normals);
        } else {
            throw NotTaken{};
        }
        cursor.SkipSpace();
    } while (cursor.Take(','));
    cursor.Expect('}');
    cursor.SkipSpace();
    if (!cursor.AtEnd() || !vertices || !triangles) throw NotTaken{};
}

}  // namespace

bool QuickReadMesh(std::string_view text, Mesh& mesh) {
    JsonCursor cursor(text);
    try {
        ReadMesh(cursor, mesh);
        return true;
    } catch (const NotTaken&) {
        // The lists may be half filled by the time something is refused, so they are emptied for
        // the reader that comes next.
        mesh.Clear();
        return false;
    }
}

}  // namespace engine
