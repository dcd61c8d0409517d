#pragma once
// Which mesh an object shows. The shared mesh may be used by many objects; mesh() gives this
// object a copy of its own before anyone edits it.

#include <memory>

#include "engine/content/type_registry.h"
#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    static void Describe(TypeBuilder<MeshFilter>& b);

    std::shared_ptr<Mesh> sharedMesh;

    // This object's own instance: on the first call the shared mesh is copied (or, with none, a new
    // empty mesh made) and becomes the shared mesh of this filter; later calls return that instance.
    [[nodiscard]] std::shared_ptr<Mesh> mesh();
    // Makes `mesh` this object's own instance, so mesh() returns it without copying.
    void SetMesh(std::shared_ptr<Mesh> mesh);

private:
    std::weak_ptr<const Mesh> instance_;
};

}  // namespace engine
