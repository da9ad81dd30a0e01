#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/math/VectorExtensions.h"
#include "engine/ui/RectTransform.h"

#include <vector>

// One corner of an interface graphic's mesh: its position and its second texture channel.
struct UIVertex {
    engine::Vector3 position;
    engine::Vector4 uv1;
};

// Gives every vertex of its graphic's mesh a second texture channel (u, v, aspect, 0): u and v
// run 0..1 across the mesh's extent (0 when it has none), aspect is the width over the height of
// `rectTransform` (0 without one). Our interface draws pictures, not meshes, so the graphic's
// owner calls ModifyMesh on the vertices it builds.
class ImageUVCreator : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> rectTransform;

    void ModifyMesh(std::vector<UIVertex>& vertices) const;
};
