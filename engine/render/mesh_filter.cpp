/*
 * Gives one object a mesh it may edit without touching the shared asset; a weak reference
 * remembers which mesh is its own.
 */
#include "engine/render/mesh_filter.h"

#include "engine/content/field_codec.h"

namespace engine {

void MeshFilter::Describe(TypeBuilder<MeshFilter>& b) { b.Field("sharedMesh", &MeshFilter::sharedMesh); }

std::shared_ptr<Mesh> MeshFilter::mesh() {
    // Assigning another mesh to sharedMesh makes this comparison fail, so the next call copies
    // again.
    if (!sharedMesh || sharedMesh != instance_.lock()) {
        auto own = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
        if (sharedMesh) own->name += " Instance";
        SetMesh(std::move(own));
    }
    return sharedMesh;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    sharedMesh = std::move(mesh);
    instance_ = sharedMesh;
}

GK_REGISTER_COMPONENT(MeshFilter);

}  // namespace engine
