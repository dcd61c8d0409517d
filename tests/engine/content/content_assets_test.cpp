// Assets named by resource path: shared materials, textures and sprites read from PNG headers,
// meshes from their binary form, from JSON and built in code, audio clips from WAV headers, and
// their error lines.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/content/mesh_file.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "tests/engine/content/content_probes.h"
#include "tests/support/temp_content.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// An engine on the fixture content that comes with the tests. The order of the members matters:
// resources refers into engine and so must come after it.
class ContentAssets : public ::testing::Test {
protected:
    Engine engine{ContentConfig(FixtureContentDir())};
    Resources& resources = engine.resources();
    LogCapture log;
};

TEST_F(ContentAssets, OneMaterialIsSharedByEveryoneWhoNamesIt) {
    auto kinds = resources.LoadPrefab("Kinds");
    ASSERT_NE(kinds, nullptr);
    // Two separate copies of one prefab, so a material they have in common must come from the
    // shared store and not from one copy.
    auto* a = engine.Instantiate(*kinds, Vector3{0.0f}, Identity())->GetComponent<ContentProbe>();
    auto* b = engine.Instantiate(*kinds, Vector3{0.0f}, Identity())->GetComponent<ContentProbe>();
    ASSERT_NE(a->material, nullptr);
    EXPECT_EQ(a->material, b->material);
    // The same material is reached through a single field and through a list, and both must give
    // the same object.
    EXPECT_EQ(a->material, b->materials[0]);

    a->material->color = Color{0.0f, 1.0f, 0.0f, 1.0f};
    EXPECT_EQ(b->materials[0]->color, (Color{0.0f, 1.0f, 0.0f, 1.0f}));
    // Loading by path after the change gives the changed colour, so the file is not read a second
    // time.
    EXPECT_EQ(resources.LoadMaterial("Materials/Road")->color, (Color{0.0f, 1.0f, 0.0f, 1.0f}));
}

TEST_F(ContentAssets, MaterialsReadTheirColourAndTexture) {
    auto road = resources.LoadMaterial("Materials/Road");
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->name, "Road");
    EXPECT_EQ(road->color, (Color{0.25f, 0.5f, 0.75f, 1.0f}));
    // Compared as pointers: the material holds the very texture that a load by path gives.
    EXPECT_EQ(road->mainTexture, resources.LoadTexture("Textures/Road"));

    auto red = resources.LoadMaterial("Materials/Red");
    ASSERT_NE(red, nullptr);
    // The comparison is exact, so the loader has to reach the same float as 128 divided by 255,
    // about 0.502.
    EXPECT_EQ(red->color, (Color{1.0f, 0.0f, 0.0f, 128 / 255.0f}));
    // A material without a texture is valid and simply holds null.
    EXPECT_EQ(red->mainTexture, nullptr);
}

TEST_F(ContentAssets, TexturesKnowTheirFileAndSize) {
    auto road = resources.LoadTexture("Textures/Road");
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->name, "Road");
    // The file is given relative to the content folder and with its ending, unlike the path used
    // to load it.
    EXPECT_EQ(road->file, "Textures/Road.png");
    EXPECT_EQ(road->width, 8);
    EXPECT_EQ(road->height, 4);
}

// A sprite can come straight from a picture or from a JSON file that names a texture. In both
// cases its name is that of the sprite's own file, so the second is "Atlas" although its picture
// is the road texture.
TEST_F(ContentAssets, ASpriteIsNamedByItsFile) {
    auto price = resources.LoadSprite("Sprites/Shop/300");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->name, "300");
    ASSERT_NE(price->texture, nullptr);
    EXPECT_EQ(price->texture->width, 3);
    EXPECT_EQ(price->texture->height, 5);
    EXPECT_EQ(price->texture, resources.LoadTexture("Sprites/Shop/300"));

    auto atlas = resources.LoadSprite("Sprites/Atlas");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->name, "Atlas");
    EXPECT_EQ(atlas->texture, resources.LoadTexture("Textures/Road"));
}

// The test above loads the sprite first, this one the texture first. Either way there is one
// texture object for the picture.
TEST_F(ContentAssets, ASpriteTakesThePictureLoadedAsATextureBefore) {
    auto picture = resources.LoadTexture("Sprites/Shop/300");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(resources.LoadSprite("Sprites/Shop/300")->texture, picture);
}

TEST_F(ContentAssets, MeshesFromJsonGetNormalsWhenTheyHaveNone) {
    auto ramp = resources.LoadMesh("Meshes/Ramp");
    ASSERT_NE(ramp, nullptr);
    EXPECT_EQ(ramp->name, "Ramp");
    EXPECT_EQ(ramp->vertices.size(), 4u);
    // Two triangles that share the edge from vertex 0 to vertex 2, so the four vertices serve six
    // indices.
    EXPECT_THAT(ramp->triangles, ElementsAre(0, 1, 2, 0, 2, 3));
    EXPECT_EQ(ramp->uv[1], Vector2(0, 1));
    ASSERT_EQ(ramp->normals.size(), 4u);
    // Only the length is checked here; the direction of computed normals is checked with the
    // binary mesh below.
    for (Vector3 n : ramp->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
}

// Two corners are fixed on the y axis and the third is the caller's, which lets a test tell by
// that corner which file a mesh came from. With the corner at (4, 0, 0), the cross product of the
// edges is (0, 0, -4), so the normal is (0, 0, -1).
Mesh Triangle(Vector3 corner) {
    Mesh mesh;
    mesh.vertices = {Vector3(0.0f), Vector3(0.0f, 1.0f, 0.0f), corner};
    mesh.triangles = {0, 1, 2};
    return mesh;
}

TEST(ContentMeshFiles, TheBinaryFormIsTakenBeforeTheJsonForm) {
    support::TempContent content;
    // The two files under one path differ only in the third corner, x = 2 in the binary form and x
    // = 3 in JSON, so the value read shows which was taken.
    content.WriteFile("Meshes/Both.mesh", EncodeMeshFile(Triangle(Vector3(2.0f, 0.0f, 0.0f))));
    content.WriteFile("Meshes/Both.json", R"({"vertices": [[0, 0, 0], [0, 1, 0], [3, 0, 0]], "triangles": [0, 1, 2]})");
    // Has no JSON beside it, so the binary form must be enough by itself.
    content.WriteFile("Meshes/Binary.mesh", EncodeMeshFile(Triangle(Vector3(4.0f, 0.0f, 0.0f))));
    Engine engine(ContentConfig(content.dir()));
    const std::shared_ptr<Mesh> both = engine.resources().LoadMesh("Meshes/Both");
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->name, "Both");
    EXPECT_EQ(both->vertices[2], Vector3(2.0f, 0.0f, 0.0f));
    const std::shared_ptr<Mesh> binary = engine.resources().LoadMesh("Meshes/Binary");
    ASSERT_NE(binary, nullptr);
    EXPECT_EQ(binary->vertices[2], Vector3(4.0f, 0.0f, 0.0f));
    // Like a JSON mesh without normals, it gets them from its triangles.
    EXPECT_THAT(binary->normals, ElementsAre(Vector3(0, 0, -1), Vector3(0, 0, -1), Vector3(0, 0, -1)));
}

TEST_F(ContentAssets, AudioClipsKnowTheirLength) {
    auto jump = resources.LoadAudioClip("Sounds/Jump");
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(jump->name, "Jump");
    EXPECT_EQ(jump->file, "Sounds/Jump.wav");
    // 0.25 s of 4 kHz stereo 8-bit samples, after a chunk of odd size that is padded.
    EXPECT_FLOAT_EQ(jump->length, 0.25f);
}

// Equal pointers mean that the second load gave back the first object.
TEST_F(ContentAssets, EachAssetIsReadOnce) {
    EXPECT_EQ(resources.LoadMesh("Builtin/Cube"), resources.LoadMesh("Builtin/Cube"));
    EXPECT_EQ(resources.LoadTexture("Textures/Road"), resources.LoadTexture("Textures/Road"));
    EXPECT_EQ(resources.LoadSprite("Sprites/Atlas"), resources.LoadSprite("Sprites/Atlas"));
    EXPECT_EQ(resources.LoadAudioClip("Sounds/Jump"), resources.LoadAudioClip("Sounds/Jump"));
    EXPECT_EQ(resources.LoadMesh("Meshes/Ramp"), resources.LoadMesh("Meshes/Ramp"));
    // The store belongs to an engine: a second engine on the same folder makes its own material,
    // so a change in one does not reach the other.
    Engine other(ContentConfig(FixtureContentDir()));
    EXPECT_NE(other.resources().LoadMaterial("Materials/Road"), resources.LoadMaterial("Materials/Road"));
}

// The number of vertices and indices a built-in mesh must have.
struct BuiltinCase {
    const char* name;
    std::size_t vertices;
    std::size_t indices;
};

class BuiltinMesh : public ::testing::TestWithParam<BuiltinCase> {};

// Every triangle is clockwise seen from outside: in left-handed space, cross(b - a, c - a) points
// out, the way its vertices' normals point.
TEST_P(BuiltinMesh, HasOutwardNormalsAndWindsClockwiseFromOutside) {
    // No content folder is set up, as these meshes are built in code.
    Engine engine;
    auto mesh = engine.resources().LoadMesh(std::string("Builtin/") + GetParam().name);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name, GetParam().name);
    EXPECT_EQ(mesh->vertices.size(), GetParam().vertices);
    EXPECT_EQ(mesh->triangles.size(), GetParam().indices);
    // These are assertions because the loops below use the triangles' indices to look up normals.
    ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
    ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
    for (std::size_t t = 0; t < mesh->triangles.size(); t += 3) {
        const Vector3 a = mesh->vertices[mesh->triangles[t]];
        const Vector3 b = mesh->vertices[mesh->triangles[t + 1]];
        const Vector3 c = mesh->vertices[mesh->triangles[t + 2]];
        const Vector3 face = glm::cross(b - a, c - a);
        // A triangle without area has a zero cross product and so no facing, which would make the
        // checks after it meaningless.
        ASSERT_GT(glm::length(face), 1e-6f) << "triangle " << t / 3 << " has no area";
        const Vector3 centre = (a + b + c) / 3.0f;
        // Each corner's own normal must lie on the same side as the face. On the sphere the
        // normals differ from corner to corner, so only the sign is checked.
        for (int k = 0; k < 3; ++k) {
            EXPECT_GT(glm::dot(face, mesh->normals[mesh->triangles[t + k]]), 0.0f) << "triangle " << t / 3;
        }
        // Cube and sphere lie around the origin, so the way from there to a face's centre points
        // outwards. A quad is flat and has no inside to point away from.
        if (std::string(GetParam().name) != "Quad") {
            EXPECT_GT(glm::dot(face, centre), 0.0f) << "triangle " << t / 3;
        }
    }
    for (Vector3 n : mesh->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
}

// The cube has 4 corners of its own for each of 6 faces, and 6 times 2 triangles make 36 indices.
// The sphere is a grid of 16 by 24 cells with 17 by 25 points. Two triangles per cell give 2304
// indices, less 144 for the one triangle per cell that would have no area at each pole, which
// leaves 2160.
INSTANTIATE_TEST_SUITE_P(Content, BuiltinMesh,
                         ::testing::Values(BuiltinCase{"Cube", 24, 36}, BuiltinCase{"Quad", 4, 6},
                                           BuiltinCase{"Sphere", 17 * 25, 16 * 24 * 6 - 2 * 24 * 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContentBuiltinMeshes, CubeIsOfSideOneAndQuadFacesBack) {
    Engine engine;
    auto cube = engine.resources().LoadMesh("Builtin/Cube");
    for (Vector3 v : cube->vertices) {
        // Every coordinate of every corner is half a unit from the centre, which makes the side 1.
        for (int axis = 0; axis < 3; ++axis) EXPECT_FLOAT_EQ(std::abs(v[axis]), 0.5f);
    }
    auto quad = engine.resources().LoadMesh("Builtin/Quad");
    for (Vector3 n : quad->normals) {
        EXPECT_EQ(n, Vector3(0, 0, -1));
    }
    auto sphere = engine.resources().LoadMesh("Builtin/Sphere");
    // A radius of 0.5 makes the sphere as wide as the cube.
    for (Vector3 v : sphere->vertices) EXPECT_NEAR(glm::length(v), 0.5f, 1e-5f);
}

// One asset that cannot be loaded: what to write, how to load it and all the lines the log must
// then hold, in order.
struct BrokenAsset {
    const char* name;
    const char* file;  // written under the content folder, if not empty
    std::string bytes;
    // Answers whether the load gave an asset, which lets one table hold loaders for every kind.
    std::function<bool(Resources&)> loads;
    std::vector<std::string> errors;
};

// Shows a case by its name alone, since file bytes and a function would say little in a failure
// message.
void PrintTo(const BrokenAsset& c, std::ostream* out) { *out << c.name; }

std::vector<BrokenAsset> BrokenAssets() {
    // Each of these five helpers takes a path and returns the function that loads it. The pointer
    // is copied into that function, which works because the paths are string literals and last as
    // long as the program.
    auto texture = [](const char* path) { return [=](Resources& r) { return r.LoadTexture(path) != nullptr; }; };
    auto sprite = [](const char* path) { return [=](Resources& r) { return r.LoadSprite(path) != nullptr; }; };
    auto mesh = [](const char* path) { return [=](Resources& r) { return r.LoadMesh(path) != nullptr; }; };
    auto clip = [](const char* path) { return [=](Resources& r) { return r.LoadAudioClip(path) != nullptr; }; };
    auto material = [](const char* path) { return [=](Resources& r) { return r.LoadMaterial(path) != nullptr; }; };
    // Where one asset needs another, the inner failure is logged first, then the field that named
    // it, then the summary for the outer file. Byte strings given with a length contain zero bytes
    // and would end at the first of them without it. The cut mesh keeps 70 of its 72 bytes, so it
    // falls short by two and its start is still intact.
    return {
        {"TextureMissing",
         "",
         "",
         texture("Textures/None"),
         {"Cannot load texture \"Textures/None\": no file content/Textures/None.png"}},
        {"TextureNotAPng",
         "Textures/Fake.png",
         "GIF89a....",
         texture("Textures/Fake"),
         {"Cannot load texture \"Textures/Fake\": content/Textures/Fake.png is not a PNG file"}},
        {"SpriteMissing",
         "",
         "",
         sprite("Sprites/None"),
         {"Cannot load sprite \"Sprites/None\": no file content/Sprites/None.png or content/Sprites/None.json"}},
        {"SpriteOfNoPicture",
         "Sprites/Fake.png",
         "GIF89a....",
         sprite("Sprites/Fake"),
         {"Cannot load texture \"Sprites/Fake\": content/Sprites/Fake.png is not a PNG file"}},
        {"SpriteWithoutTexture",
         "Sprites/Empty.json",
         "{}",
         sprite("Sprites/Empty"),
         {"content/Sprites/Empty.json: missing \"texture\"",
          "Cannot load sprite \"Sprites/Empty\": 1 error in content/Sprites/Empty.json"}},
        {"SpriteOfMissingTexture",
         "Sprites/Lost.json",
         R"({"texture": "Textures/None"})",
         sprite("Sprites/Lost"),
         {"Cannot load texture \"Textures/None\": no file content/Textures/None.png",
          "content/Sprites/Lost.json: /texture: missing texture \"Textures/None\"",
          "Cannot load sprite \"Sprites/Lost\": 1 error in content/Sprites/Lost.json"}},
        {"MeshMissing",
         "",
         "",
         mesh("Meshes/None"),
         {"Cannot load mesh \"Meshes/None\": no file content/Meshes/None.mesh or content/Meshes/None.json"}},
        {"MeshFileCutShort",
         "Meshes/Cut.mesh",
         EncodeMeshFile(Triangle(Vector3(1.0f, 0.0f, 0.0f))).substr(0, 70),
         mesh("Meshes/Cut"),
         {"Cannot load mesh \"Meshes/Cut\": content/Meshes/Cut.mesh holds 70 bytes; its counts call for 72"}},
        {"MeshFileOfJson",
         "Meshes/Text.mesh",
         R"({"vertices": [], "triangles": []})",
         mesh("Meshes/Text"),
         {"Cannot load mesh \"Meshes/Text\": content/Meshes/Text.mesh is not a mesh file (it does not start with "
          "\"GKMESH1\" and its counts)"}},
        {"MeshFileWithBadTriangles",
         "Meshes/Far.mesh",
         [] {
             Mesh far = Triangle(Vector3(1.0f, 0.0f, 0.0f));
             // Two faults in one mesh: four indices do not divide into triangles, and index 3 is
             // past the last vertex, which is 2. Both must be reported, so the check may not stop
             // at the first.
             far.triangles = {0, 1, 3, 2};
             // The encoder writes the faulty mesh as it is, which leaves it to the loader to find
             // the faults.
             return EncodeMeshFile(far);
         }(),
         mesh("Meshes/Far"),
         {"content/Meshes/Far.mesh: /triangles: expected three vertex indices per triangle",
          "content/Meshes/Far.mesh: /triangles/2: no vertex 3 (the mesh has 3)",
          "Cannot load mesh \"Meshes/Far\": 2 errors in content/Meshes/Far.mesh"}},
        {"MeshWithBadTriangles",
         "Meshes/Bad.json",
         R"({"vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]],
            "triangles": [0, 1, 5, 0]})",
         mesh("Meshes/Bad"),
         {"content/Meshes/Bad.json: /triangles: expected three vertex indices per triangle",
          "content/Meshes/Bad.json: /triangles/2: no vertex 5 (the mesh has 3)",
          "Cannot load mesh \"Meshes/Bad\": 2 errors in content/Meshes/Bad.json"}},
        {"MeshWithTooFewUvs",
         "Meshes/Uv.json",
         R"({"vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]],
            "triangles": [0, 1, 2], "uv": [[0, 0], [1, 1]]})",
         mesh("Meshes/Uv"),
         {"content/Meshes/Uv.json: /uv: expected one entry per vertex (3), not 2",
          "Cannot load mesh \"Meshes/Uv\": 1 error in content/Meshes/Uv.json"}},
        {"MeshWithoutItsArrays",
         "Meshes/Empty.json",
         R"({"uv": []})",
         mesh("Meshes/Empty"),
         {"content/Meshes/Empty.json: missing \"vertices\"", "content/Meshes/Empty.json: missing \"triangles\"",
          "Cannot load mesh \"Meshes/Empty\": 2 errors in content/Meshes/Empty.json"}},
        {"UnknownBuiltinMesh",
         "",
         "",
         mesh("Builtin/Torus"),
         {"Cannot load mesh \"Builtin/Torus\": no such built-in mesh (Builtin/Cube, Builtin/Quad, Builtin/Sphere)"}},
        {"TextureTooLarge",
         "Textures/Huge.png",
         std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x20\x01\0\0\0\x10", 24),
         texture("Textures/Huge"),
         {"Cannot load texture \"Textures/Huge\": content/Textures/Huge.png is larger than 8192 pixels a side"}},
        {"ClipCutShort",
         "Sounds/Cut.wav",
         std::string("RIFF\x2c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0"
                     "data\xff\xff\xff\x7f\x80\x80\x80\x80",
                     48),
         clip("Sounds/Cut"),
         {"Cannot load audio clip \"Sounds/Cut\": content/Sounds/Cut.wav is cut short: its samples run past the end "
          "of the file"}},
        {"ClipNotAWav",
         "Sounds/Fake.wav",
         "RIFF\x04\0\0\0AVI ",
         clip("Sounds/Fake"),
         {"Cannot load audio clip \"Sounds/Fake\": content/Sounds/Fake.wav is not a WAV file"}},
        {"ClipWithoutSamples",
         "Sounds/Short.wav",
         std::string("RIFF\x1c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0", 36),
         clip("Sounds/Short"),
         {"Cannot load audio clip \"Sounds/Short\": content/Sounds/Short.wav has no sound data"}},
        {"MaterialWithUnknownKey",
         "Materials/Typo.json",
         R"({"colour": [1, 1, 1]})",
         material("Materials/Typo"),
         {"content/Materials/Typo.json: /colour: unknown key",
          "Cannot load material \"Materials/Typo\": 1 error in content/Materials/Typo.json"}},
        {"MaterialNotAnObject",
         "Materials/List.json",
         "[1]",
         material("Materials/List"),
         {"content/Materials/List.json: expected an object {\"color\": ..., \"mainTexture\": ...}",
          "Cannot load material \"Materials/List\": 1 error in content/Materials/List.json"}},
    };
}

// One test per broken asset, each with its own folder and engine, so nothing loaded for one case
// can affect another.
class BrokenAssetFile : public ::testing::TestWithParam<BrokenAsset> {};

TEST_P(BrokenAssetFile, FailsWithLinesNamingTheFile) {
    const BrokenAsset& c = GetParam();
    support::TempContent content;
    // An empty file name means that the case is about something that does not exist, so nothing is
    // written.
    if (*c.file) content.WriteFile(c.file, c.bytes);
    Engine engine(ContentConfig(content.dir()));
    // Capturing starts once the engine is up, so only what the load itself logs is compared.
    LogCapture log;
    EXPECT_FALSE(c.loads(engine.resources()));
    EXPECT_EQ(log.Texts(), c.errors);
}

// The case's name becomes part of the test's name, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Content, BrokenAssetFile, ::testing::ValuesIn(BrokenAssets()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::testing
