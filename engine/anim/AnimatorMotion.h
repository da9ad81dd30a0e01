#pragma once
#include "engine/anim/Animator.h"
#include "engine/anim/MotionClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Turns what an animator is playing into movement: after the frame's updates it reads the
// current state (and the one fading out) with their times, evaluates their motion clips and
// lays the blended pose over the target's rest pose. With the animator switched off the target
// holds its last pose; when this component is switched off the target goes back to rest. Parts
// of the pose that no state of the controller animates are never written.
class AnimatorMotion : public Component {
  public:
    // The animator to follow; the one on this object when left empty.
    Ref<Animator> animator;
    // What moves; this object's transform when left empty. On an interface rectangle the offset
    // moves its anchored position, in canvas units.
    Ref<Transform> target;
    // Takes the pose's alpha when set.
    Ref<CanvasGroup> group;

    // Takes the target's present placement (and the group's alpha) as the rest pose.
    void CaptureRest();
    // Evaluates the animator now and moves the target.
    void Apply();
    // The pose the animator's present state and time give.
    MotionPose Evaluate() const;

    void LateUpdate() override;
    void OnDisable() override;

  private:
    // Which parts of the pose any state of a controller animates.
    struct Channels {
        bool position = false, rotation = false, scale = false, alpha = false;
    };
    static Channels ChannelsOf(const AnimatorController* controller);
    Transform* Target();
    void Put(Transform& t, const MotionPose& pose);

    bool hasRest_ = false;
    Vector3 restPosition_{};
    Vector2 restAnchored_{};
    Quaternion restRotation_{};
    Vector3 restScale_{1, 1, 1};
    float restAlpha_ = 1;
    Channels channels_;
    // Held, not just its address: a controller freed and a new one made in its place would
    // otherwise keep the old one's channels.
    std::shared_ptr<const AnimatorController> channelsFor_;
    // Whether the target is an interface rectangle, found once per target rather than every frame.
    Ref<Transform> shapeFor_;
    RectTransform* rectTarget_ = nullptr;
};

} // namespace engine
