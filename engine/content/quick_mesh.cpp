#include "engine/content/quick_mesh.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/content/json_cursor.h"
#include "engine/render/mesh.h"

namespace engine {
namespace {

template <class T>
T Whole(JsonCursor::Number number) {
    T value = 0;
    const char* last = number.text.data() + number.text.size();
    if (!number.integer || std::from_chars(number.text.data(), last, value).ec != std::errc{}) throw NotTaken{};
    return value;
}

// As the general reader converts: a whole number from its integer, anything else from its double.
// A short whole number as a signed one: "-0" is 0, not -0.
int64_t Signed(const JsonCursor::ShortNumber& number) {
    const auto magnitude = static_cast<int64_t>(number.digits);
    return number.negative ? -magnitude : magnitude;
}

float ReadFloat(JsonCursor& cursor) {
    if (const auto number = cursor.ReadShortNumber())
        return number->integer ? static_cast<float>(Signed(*number)) : static_cast<float>(number->value);
    const JsonCursor::Number number = cursor.ReadNumber();
    if (number.integer) return static_cast<float>(Whole<int64_t>(number));
    const double value = JsonCursor::ToDouble(number);
    if (std::abs(value) > static_cast<double>(std::numeric_limits<float>::max())) throw NotTaken{};
    return static_cast<float>(value);
}

// [e, e, ...], each element read by `read`.
template <class Read>
void ReadArray(JsonCursor& cursor, Read read) {
    cursor.Expect('[');
    cursor.SkipSpace();
    if (cursor.Take(']')) return;
    do {
        cursor.SkipSpace();
        read();
        cursor.SkipSpace();
    } while (cursor.Take(','));
    cursor.Expect(']');
}

template <int N>
void ReadVectors(JsonCursor& cursor, std::vector<glm::vec<N, float>>& out) {
    ReadArray(cursor, [&] {
        glm::vec<N, float> v;
        cursor.Expect('[');
        for (int i = 0; i < N; ++i) {
            cursor.SkipSpace();
            v[i] = ReadFloat(cursor);
            cursor.SkipSpace();
            if (i + 1 < N) cursor.Expect(',');
        }
        cursor.Expect(']');
        out.push_back(v);
    });
}

int32_t ReadIndex(JsonCursor& cursor) {
    const auto number = cursor.ReadShortNumber();
    if (!number) return Whole<int32_t>(cursor.ReadNumber());
    const int64_t value = Signed(*number);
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
        mesh.Clear();
        return false;
    }
}

}  // namespace engine
