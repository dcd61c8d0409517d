#pragma once
// Draws its object's mesh (from the MeshFilter beside it) with shared materials, one per sub-mesh.
// The materials are shared assets: changing one changes every renderer that uses it.

#include <memory>
#include <vector>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine {

class MeshRenderer : public Component {
public:
    static void Describe(TypeBuilder<MeshRenderer>& b);

    std::vector<std::shared_ptr<Material>> sharedMaterials;

    // The first material, or nullptr with none (a front-end then draws its default look).
    [[nodiscard]] std::shared_ptr<Material> sharedMaterial() const;
    // Makes `material` the first material, keeping any others.
    void SetSharedMaterial(std::shared_ptr<Material> material);
};

}  // namespace engine
