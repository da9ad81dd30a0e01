#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "game/feedback/FeedbackInstance.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Resources;
} // namespace engine
class CameraShaker;

// Which flash material a flash wears.
enum class FlashMaterial { Additive = 0, AlphaBlend = 1, AdditiveRim = 2, AlphaBlenRim = 3 };
// Which scale curve a scale pop follows.
enum class ScaleAnimations {
    ScaleIn = 0,
    ScaleInBounce = 1,
    ScaleInWobbly = 2,
    Bounce = 3,
    BounceHard = 4,
    BounceSoft = 5,
    BounceWobbly = 6,
    ScaleOut = 7
};

// A named flash a designer set up.
struct CustomFlash {
    std::string name;
    engine::AnimationCurve flashAnimation;
    engine::MaterialPtr flashMaterial;
    engine::Color flashColor = engine::Color::white();
    float duration = 0.3f;
    bool applyToChildren = false;
};

// A flash as the dispatcher worked it out, for the target's flash component.
struct FlashRequest {
    engine::Ref<engine::GameObject> target;
    engine::AnimationCurve curve;
    engine::MaterialPtr material;
    engine::Color color = engine::Color::white();
    float duration = 0.3f;
    bool applyToChildren = false;
    bool unscaledTime = false;
    bool stop = false; // a StopFlash
};

// A scale pop as the dispatcher worked it out, for the target's scale component.
struct ScaleRequest {
    engine::Ref<engine::GameObject> target;
    // One of the manager's own curves (the log is the manager's too), not a copy per pop.
    const engine::AnimationCurve* curve = nullptr;
    float duration = 0.35f;
    float multiplier = 1;
    bool flipOffset = false;
    float offsetScale = 1.5f;
    float yScaleMultiplier = 1;
    bool unscaledTime = false;
    bool offsetAxis = false;
};

// The one place gameplay asks for feedback: flashes, scale pops, camera shakes, hit stops and
// slow motion. Every operation is class-level and finds or makes the scene's manager itself.
class FeedbackManager : public engine::Component {
  public:
    static constexpr const char* kTemplatePath = "FeedbackManager";

    engine::MaterialPtr additiveFlashMaterial, alphaBlendedFlashMaterial, additiveRimFlashMaterial,
        alphaBlendedRimFlashMaterial;
    engine::AnimationCurve defaultFlashCurve;
    std::vector<CustomFlash> customFlashSetups;
    engine::AnimationCurve scaleIn, scaleInBounce, scaleInWobbly, bounce, bounceHard, bounceSoft,
        bounceWobbly, scaleOut;
    engine::AnimationCurve slowmotionEaseIn, slowmotionEaseOut;

    // The object above the main camera that shakes, made on the first shake.
    engine::Ref<engine::GameObject> cameraShakeParent;
    engine::RoutineHandle hitStopRoutine, slowmotionRoutine;

    // The scene's manager, or none; makes nothing.
    static FeedbackManager* Instace();
    // The scene's manager, made from the "FeedbackManager" template when there is none.
    static FeedbackManager* CheckSingltonExists();
    // Puts the manager's template, with its curves, in the resources (once).
    static void Register(engine::Resources& resources);

    void Awake() override;
    void OnDestroy() override;

    // Colour flashes of one object.
    static void Flash(engine::GameObject* target);
    static void Flash(engine::GameObject* target, engine::Color color);
    static void Flash(engine::GameObject* target, float duration, bool applyToChildren = false,
                      bool unscaledTime = false);
    static void Flash(engine::GameObject* target, FlashMaterial flashMat,
                      std::optional<engine::Color> color = {}, float duration = 0.3f,
                      bool applyToChildren = false, bool unscaledTime = false);
    static void Flash(engine::GameObject* target, const std::string& customFlashName);
    static void Flash(engine::GameObject* target, const CustomFlash* customFlash);
    static void StopFlash(engine::GameObject* target);

    // Scale pops of one object.
    static void Scale(engine::GameObject* target, float duration = 0.35f, float scaleMultiplier = 1,
                      bool unscaledTime = false);
    static void Scale(engine::GameObject* target, ScaleAnimations scaleAnim, float duration = 0.35f,
                      float scaleMultiplier = 1);
    static void ScaleOffsetYAxis(engine::GameObject* target, ScaleAnimations scaleAnim,
                                 float duration = 0.35f, float scaleMultiplier = 1, bool flipOffset = false,
                                 float offsetScale = 1.5f, float yScaleMultiplier = 1,
                                 bool unscaledTime = false);

    // Shakes of the main camera; only the 2D form with explicit numbers plays a haptic.
    static void CameraShake3D(bool useUnscaledTime = false);
    static void CameraShake3D(float duration, float amplitude, float frequency, bool useUnscaledTime = false);
    static void CameraShake2D(bool useUnscaledTime = false);
    static void CameraShake2D(float duration, float amplitude, float frequency, bool useUnscaledTime = false);

    // The battle nearly stops for `duration` real seconds, after `delay` real seconds.
    static void HitStop(float duration = 0.1f, float delay = 0.065f);
    // The battle eases into `timeScale`, holds it for `duration` real seconds, and eases back.
    static void SlowMotion(float easeInTime, float duration, float easeOutTime, float timeScale);

    // Flashes and pops handed on to the targets' flash and scale components, newest last.
    const feedback::RequestLog<FlashRequest>& flashes() const { return flashes_; }
    const feedback::RequestLog<ScaleRequest>& scales() const { return scales_; }

  private:
    void StartFlash(engine::GameObject& target, FlashRequest request);
    void StartScale(engine::GameObject& target, ScaleRequest request);
    const engine::AnimationCurve& CurveOf(ScaleAnimations anim) const;
    CameraShaker* Shaker();
    static void Shake(bool tilt, float duration, float amplitude, float frequency, bool unscaled);
    void StopTimeRoutines();
    engine::Routine HitStopRoutine(float duration, float delay);
    engine::Routine SlowMotionRoutine(float easeInTime, float duration, float easeOutTime, float timeScale);
    // Sets the time scale for an effect; gives it back at the end unless someone else (a pause)
    // changed it meanwhile.
    bool SetEffectScale(float scale);
    void EndEffectScale();

    feedback::RequestLog<FlashRequest> flashes_;
    feedback::RequestLog<ScaleRequest> scales_;
    // The time scale before the running hit stop or slow motion, and the one it set last.
    std::optional<float> scaleBefore_;
    float scaleSet_ = 1;
};
