/*
 * Turns JSON object templates into lists of coloured meshes and rasterises them into a Picture on
 * the CPU. A reader walks the template's object tree, multiplies each transform onto its parent's,
 * and gives each part it keeps a mesh and one flat colour. DrawModel first moves the vertices of
 * all parts to view space and measures their bounds, because the scale depends on the whole model.
 * It then fills the triangles into an enlarged depth and colour buffer, averages that down and
 * composites the result over what the picture already holds. Unreadable files end in exceptions,
 * not in partial results.
 */
#include "tools/ui_art_gen/model_view.h"

#include <stb/stb_image.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <stdexcept>

#include "engine/content/mesh_file.h"
#include "engine/render/builtin_meshes.h"

namespace ui_art {
namespace {

using nlohmann::json;

// Buffer pixels per picture pixel along each axis: 3 gives nine samples to a pixel, and memory and
// fill work grow with the square.
constexpr int kOversample = 3;
// The light a surface gets when turned away from the light; the other 0.55 depends on the angle,
// so brightness stays between 0.45 and 1.
constexpr float kAmbient = 0.45f;
// A direction in view space, not model space, so the light stays put while the model is turned.
// Its negative z is the eye's side.
const engine::Vector3 kToLight = glm::normalize(engine::Vector3{-0.5f, 0.8f, -0.6f});

// Parsing runs with exceptions off, so bad syntax gives a discarded value that can be turned into
// an error naming the file.
json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("no file " + file.string());
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded()) throw std::runtime_error(file.string() + ": not JSON");
    return j;
}

engine::Vector3 Vec3(const json& object, const char* key, engine::Vector3 fallback) {
    // The check must come first: operator[] on a const json cannot insert, and asking it for a
    // missing key is undefined.
    if (!object.contains(key)) return fallback;
    const json& v = object[key];
    return {v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>()};
}

// The result points into `object`, so it lives only as long as the parsed document. The first
// component of the type wins; null means there is none.
const json* ComponentOf(const json& object, const std::string& type) {
    if (!object.contains("components")) return nullptr;
    for (const json& c : object["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

// Kept from the bounds pass for the raster pass. Where the blended normal comes out zero, the
// face's own normal is used.
struct ViewVertex {
    engine::Vector3 p;  // x, y in view units; z grows away from the eye
    engine::Vector3 normal;
};

}  // namespace

ModelReader::ModelReader(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

// Tries the built-in meshes by prefix, then the binary file, then the JSON form, so a binary file
// hides a JSON one of the same path.
std::shared_ptr<engine::Mesh> ModelReader::Mesh(const std::string& path) const {
    if (path.starts_with("Builtin/")) {
        // Eight is the length of "Builtin/": "Builtin/Cube" asks for "Cube".
        auto mesh = engine::MakeBuiltinMesh(path.substr(8));
        if (!mesh) throw std::runtime_error("unknown mesh " + path);
        return mesh;
    }
    auto mesh = std::make_shared<engine::Mesh>();
    const std::filesystem::path binary = contentDir_ / (path + std::string(engine::kMeshFileExtension));
    if (std::filesystem::exists(binary)) {
        std::ifstream in(binary, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A filled optional is the failure here, carrying the text of the problem.
        if (const std::optional<std::string> problem = engine::DecodeMeshFile(bytes, *mesh))
            throw std::runtime_error(binary.string() + " " + *problem);
        // The shop's pictures have always been shaded by their faces alone, as from the JSON form.
        mesh->normals.clear();
        return mesh;
    }
    const json j = ReadJson(contentDir_ / (path + ".json"));
    for (const json& v : j.at("vertices")) mesh->vertices.push_back({v.at(0), v.at(1), v.at(2)});
    // A flat list of vertex indices, three in a row to a triangle, which DrawModel steps through
    // in threes.
    for (const json& t : j.at("triangles")) mesh->triangles.push_back(t.get<int32_t>());
    return mesh;
}

// Asks stb for four channels whatever the file has, so an image without alpha counts as opaque.
// Each channel is averaged alone: the colour of a transparent pixel weighs as much as that of an
// opaque one.
Rgba ModelReader::TextureMean(const std::string& texture) const {
    const std::string file = (contentDir_ / (texture + ".png")).string();
    int w = 0, h = 0, channels = 0;
    uint8_t* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!pixels) throw std::runtime_error("cannot read " + file);
    double sum[4] = {0, 0, 0, 0};
    for (int i = 0; i < w * h; ++i)
        for (int c = 0; c < 4; ++c) sum[c] += pixels[i * 4 + c];
    stbi_image_free(pixels);
    // Brings the sum to 0..1: two pixels of 255 and 0 give 255 / 510 = 0.5.
    const auto mean = [&](int c) { return static_cast<float>(sum[c] / (255.0 * w * h)); };
    return {mean(0), mean(1), mean(2), mean(3)};
}

// Multiplies the material's colour by its texture's mean, channel by channel: 0.5 with a mean of
// 0.8 gives 0.4. Without a colour array the material counts as opaque white.
Rgba ModelReader::Colour(const std::string& material, const std::map<std::string, std::string>& textureOf) const {
    const json j = ReadJson(contentDir_ / (material + ".json"));
    Rgba colour{1, 1, 1, 1};
    if (j.contains("color") && j["color"].is_array())
        colour = {j["color"].at(0), j["color"].at(1), j["color"].at(2),
                  j["color"].size() > 3 ? j["color"][3].get<float>() : 1.0f};
    std::string texture =
        j.contains("mainTexture") && j["mainTexture"].is_string() ? j["mainTexture"].get<std::string>() : "";
    // The override is looked up by the material's path and beats the material's own texture; an
    // empty override leaves the plain colour.
    if (const auto it = textureOf.find(material); it != textureOf.end()) texture = it->second;
    if (texture.empty()) return colour;
    const Rgba t = TextureMean(texture);
    return {colour.r * t.r, colour.g * t.g, colour.b * t.b, colour.a * t.a};
}

// Walks from the root even when a subtree is asked for, since the transforms above it still place
// its parts. Parents come before their children in the result, and finding nothing is an error, so
// a misspelt name cannot pass as a blank picture.
std::vector<ModelPart> ModelReader::Read(const std::string& templatePath, const std::string& subtree,
                                         const std::map<std::string, std::string>& textureOf) const {
    const std::filesystem::path file = contentDir_ / (templatePath + ".json");
    const json root = ReadJson(file);
    std::vector<ModelPart> parts;
    // The lambda is handed itself as `self` because a closure cannot name itself to recurse. Once
    // `wanted` is true it stays true for everything below.
    const auto walk = [&](const auto& self, const json& object, const engine::Matrix4& parent, bool wanted) -> void {
        // The subtree asked for may be hidden until the game shows it (the shop's props).
        if (!object.value("active", true) && object.value("name", "") != subtree) return;
        // The parent's matrix stands on the left, so the object's own placement applies first: a
        // child at x = 2 under an unturned, unscaled parent at x = 5 lands at 7.
        const engine::Matrix4 toModel =
            parent * engine::TRS(Vec3(object, "position", engine::Vector3(0.0f)),
                                 engine::Euler(Vec3(object, "rotation", engine::Vector3(0.0f))),
                                 Vec3(object, "scale", engine::Vector3(1.0f)));
        const std::string name = object.value("name", "");
        const json* filter = ComponentOf(object, "MeshFilter");
        const json* renderer = ComponentOf(object, "MeshRenderer");
        // Only the first material colours the part. An object that fails this test adds no part,
        // but its children are still walked with its transform.
        if (wanted && filter && renderer && renderer->contains("sharedMaterials") &&
            !(*renderer)["sharedMaterials"].empty())
            parts.push_back(
                {name, Mesh(filter->at("sharedMesh")), toModel, Colour((*renderer)["sharedMaterials"][0], textureOf)});
        if (object.contains("children"))
            for (const json& child : object["children"])
                self(self, child, toModel, wanted || child.value("name", "") == subtree);
    };
    walk(walk, root, engine::Matrix4(1.0f), subtree.empty());
    if (parts.empty()) throw std::runtime_error(file.string() + ": nothing to draw under \"" + subtree + "\"");
    return parts;
}

// Keeps the order of `parts`, not of `names`. The copies share their meshes with the originals,
// and a name that matches nothing is passed over.
std::vector<ModelPart> ModelReader::Only(const std::vector<ModelPart>& parts, const std::vector<std::string>& names) {
    std::vector<ModelPart> kept;
    for (const ModelPart& part : parts)
        if (std::ranges::find(names, part.object) != names.end()) kept.push_back(part);
    return kept;
}

void DrawModel(const std::vector<ModelPart>& parts, float yaw, float pitch, float margin, Picture& picture) {
    // The eye looks along +z of the view; the model is turned so its front (+z) faces the eye.
    const engine::Matrix4 view =
        glm::mat4_cast(engine::Euler({-pitch, 0.0f, 0.0f}) * engine::Euler({0.0f, 180.0f + yaw, 0.0f}));
    // One entry per part at the same index, as the raster pass pairs meshes[m] with parts[m].
    std::vector<std::vector<ViewVertex>> meshes;
    // lowest() is needed for the upper bound: min() of a float is the smallest positive normal
    // value, which would spoil bounds that are all negative.
    engine::Vector2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const ModelPart& part : parts) {
        const engine::Matrix4 toView = view * part.toModel;
        // The inverse transpose keeps normals at right angles to their surfaces when the scale
        // differs between axes.
        const glm::mat3 normalToView = glm::transpose(glm::inverse(glm::mat3(toView)));
        std::vector<engine::Vector3> normals = part.mesh->normals;
        // Without one normal per vertex, zeros stand in; they stay zero through the transform and
        // make the raster pass use face normals.
        if (normals.size() != part.mesh->vertices.size())
            normals.assign(part.mesh->vertices.size(), engine::Vector3(0.0f));
        std::vector<ViewVertex> vertices;
        for (size_t i = 0; i < part.mesh->vertices.size(); ++i) {
            const engine::Vector3 p = engine::TransformPoint(toView, part.mesh->vertices[i]);
            const engine::Vector3 n = normalToView * normals[i];
            vertices.push_back({p, glm::length(n) > 0.0f ? glm::normalize(n) : n});
            lo = glm::min(lo, engine::Vector2(p));
            hi = glm::max(hi, engine::Vector2(p));
        }
        meshes.push_back(std::move(vertices));
    }
    const int w = picture.width() * kOversample, h = picture.height() * kOversample;
    // The floor keeps the divisions below finite for a model with no width or height in view.
    const engine::Vector2 extent = glm::max(hi - lo, engine::Vector2(1e-4f));
    // The tighter axis sets one scale for both, so proportions hold. A 100 x 60 picture with
    // margin 10 and a model 2 x 1 units gives min(80 / 2, 40 / 1) = 40, times 3 is 120.
    const float scale = std::min((static_cast<float>(picture.width()) - 2 * margin) / extent.x,
                                 (static_cast<float>(picture.height()) - 2 * margin) / extent.y) *
                        kOversample;
    // Puts the middle of the bounds in the middle of the buffer: 300 wide, scale 120 and x from 0
    // to 2 give 150 - 120 = 30, so the model spans 30 to 270.
    const engine::Vector2 offset = 0.5f * engine::Vector2(w, h) - scale * 0.5f * (lo + hi);
    std::vector<float> depth(static_cast<size_t>(w * h), std::numeric_limits<float>::max());
    std::vector<Rgba> colour(static_cast<size_t>(w * h));

    for (size_t m = 0; m < parts.size(); ++m) {
        const std::vector<ViewVertex>& v = meshes[m];
        const std::vector<int32_t>& tris = parts[m].mesh->triangles;
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            const ViewVertex* corner[3] = {&v[static_cast<size_t>(tris[t])], &v[static_cast<size_t>(tris[t + 1])],
                                           &v[static_cast<size_t>(tris[t + 2])]};
            engine::Vector2 s[3];
            for (int i = 0; i < 3; ++i) s[i] = offset + scale * engine::Vector2(corner[i]->p);
            // Twice the signed area, its sign telling the winding. The same sign is in the
            // numerators below and cancels, so triangles of both windings are drawn.
            const float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
            // A triangle seen edge-on covers nothing and would make the weights divide by almost
            // zero.
            if (std::abs(area) < 1e-6f) continue;
            engine::Vector3 faceNormal =
                glm::normalize(glm::cross(corner[1]->p - corner[0]->p, corner[2]->p - corner[0]->p));
            const int x0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
            const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
            const int y0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
            const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const engine::Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                    // Each weight is the share of the area opposite its corner. For corners (0,0),
                    // (4,0), (0,4) and p (1,1) the area is 16, b0 = (9 - 1) / 16 = 0.5, and b1 and
                    // b2 are 0.25.
                    const float b0 = ((s[1].x - p.x) * (s[2].y - p.y) - (s[2].x - p.x) * (s[1].y - p.y)) / area;
                    const float b1 = ((s[2].x - p.x) * (s[0].y - p.y) - (s[0].x - p.x) * (s[2].y - p.y)) / area;
                    const float b2 = 1.0f - b0 - b1;
                    // Zero passes, so a pixel on an edge shared by two triangles is not left out
                    // by both.
                    if (b0 < 0 || b1 < 0 || b2 < 0) continue;
                    const float z = b0 * corner[0]->p.z + b1 * corner[1]->p.z + b2 * corner[2]->p.z;
                    const size_t at = static_cast<size_t>(y * w + x);
                    // On an exact tie the surface drawn earlier stays.
                    if (z >= depth[at]) continue;
                    depth[at] = z;
                    engine::Vector3 n = b0 * corner[0]->normal + b1 * corner[1]->normal + b2 * corner[2]->normal;
                    n = glm::length(n) > 0.0f ? glm::normalize(n) : faceNormal;
                    if (n.z > 0.0f) n = -n;  // the side the eye sees
                    // A dot product of 0.5 gives 0.45 + 0.55 * 0.5 = 0.725.
                    const float light = kAmbient + (1.0f - kAmbient) * std::max(0.0f, glm::dot(n, kToLight));
                    const Rgba base = parts[m].colour;
                    // Alpha becomes 1 whatever the part's own is; it marks the sample as covered
                    // for the averaging below.
                    colour[at] = {base.r * light, base.g * light, base.b * light, 1.0f};
                }
        }
    }
    Picture drawn(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            Rgba sum;
            for (int sy = 0; sy < kOversample; ++sy)
                for (int sx = 0; sx < kOversample; ++sx) {
                    const Rgba c = colour[static_cast<size_t>((y * kOversample + sy) * w + x * kOversample + sx)];
                    // Weighting by alpha keeps the black of uncovered samples out of the edges:
                    // six red samples of nine give full red at alpha 6 / 9.
                    sum.r += c.r * c.a, sum.g += c.g * c.a, sum.b += c.b * c.a, sum.a += c.a;
                }
            if (sum.a <= 0.0f) continue;
            drawn.Set(x, y, {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / (kOversample * kOversample)});
        }
    picture.Over(drawn);
}

}  // namespace ui_art
