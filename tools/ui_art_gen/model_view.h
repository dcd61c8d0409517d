#pragma once
// Pictures of the game's own models: a template's meshes in their materials, seen from the front
// and a little to the side and above, lit from the upper left, drawn by a small software
// rasteriser with a depth buffer and fitted to the picture.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "tools/ui_art_gen/picture.h"

namespace ui_art {

// One drawn mesh: its place in the model and its colour (the material's colour times its texture's
// mean colour; the game's item textures are single colours).
struct ModelPart {
    std::string object;
    std::shared_ptr<engine::Mesh> mesh;
    engine::Matrix4 toModel{1.0f};
    Rgba colour;
};

// Reads the parts of templates under a content folder; throws with the file's name on bad content.
class ModelReader {
public:
    explicit ModelReader(std::filesystem::path contentDir);

    // The parts of `templatePath` below the object named `subtree` ("" for the whole template; it
    // may be inactive, the objects below it are skipped when they are), with
    // the material of each path in `textureOf` given that texture instead of its own.
    [[nodiscard]] std::vector<ModelPart> Read(const std::string& templatePath, const std::string& subtree,
                                              const std::map<std::string, std::string>& textureOf) const;
    // Only the parts whose object is named in `names`.
    [[nodiscard]] static std::vector<ModelPart> Only(const std::vector<ModelPart>& parts,
                                                     const std::vector<std::string>& names);

private:
    [[nodiscard]] std::shared_ptr<engine::Mesh> Mesh(const std::string& path) const;
    [[nodiscard]] Rgba Colour(const std::string& material, const std::map<std::string, std::string>& textureOf) const;
    [[nodiscard]] Rgba TextureMean(const std::string& texture) const;

    std::filesystem::path contentDir_;
};

// Draws the parts over `picture`, turned by `yaw` degrees about the vertical, fitted inside a
// margin of `margin` pixels.
void DrawModel(const std::vector<ModelPart>& parts, float yaw, float pitch, float margin, Picture& picture);

}  // namespace ui_art
