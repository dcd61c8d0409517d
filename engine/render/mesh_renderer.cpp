/*
 * Registers a renderer's enabled flag and material list, and treats the front of that list as its
 * single material.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/content/field_codec.h"

namespace engine {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& b) {
    b.Field<bool>("enabled", &MeshRenderer::enabled);
    b.Field("sharedMaterials", &MeshRenderer::sharedMaterials);
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    // An empty list has no front to assign to, so the material is appended instead.
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(material));
    else
        sharedMaterials.front() = std::move(material);
}

GK_REGISTER_COMPONENT(MeshRenderer);

}  // namespace engine
