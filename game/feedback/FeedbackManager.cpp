/*
 * Turns static feedback calls into work for components on the target object, on a parent placed
 * above the main camera, or on the engine's clock. Each call first finds or makes the current
 * engine's manager, then fills in a request from the manager's curves and materials. Flashes and
 * scale pops go through StartFlash and StartScale, which reuse or add the target's component and
 * log the request. Hit stops and slow motion are routines that share one saved time scale, so
 * starting either first stops both. That saved scale lets a new effect take over from an
 * interrupted one and still return to the speed from before.
 */
#include "game/feedback/FeedbackManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "game/feedback/CameraShaker.h"
#include "game/feedback/FeedbackSettings.h"
#include "game/feedback/FlashEffect.h"
#include "game/feedback/Haptics.h"
#include "game/feedback/ScaleEffect.h"

using engine::AnimationCurve;
using engine::Keyframe;
using engine::Mathf::Clamp01;

namespace {

// One manager per engine, and so per thread: the odds' workers run engines of their own.
thread_local engine::Ref<FeedbackManager> gInstance;

// The hit stop's crawl.
constexpr float kHitStopScale = 0.05f;

// The cached manager counts only if it is alive and belongs to the engine now current on this
// thread; a manager of another engine is treated as none, so callers never act on the wrong scene.
FeedbackManager* Registered() {
    engine::Engine* e = engine::Engine::Current();
    FeedbackManager* m = gInstance.get();
    return m && e && &m->engine() == e ? m : nullptr;
}

// A pop that overshoots and settles: full size at both ends, its peak early. The curve is the
// factor the object's own scale is multiplied by.
AnimationCurve Pop(float peak, float dip) {
    // Pop(0.25f, -0.05f) gives the factors 1, 1.25 at 0.3, 0.95 at 0.65 and 1 at the end. A
    // negative dip undershoots full size before settling.
    return AnimationCurve({{0, 1, 0, 8}, {0.3f, 1 + peak, 0, 0}, {0.65f, 1 + dip, 0, 0}, {1, 1, 0, 0}});
}

} // namespace

// Only stores the recipe; the lambda runs when the template is instantiated. It sets the curves
// alone, so materials and custom flashes keep their defaults.
void FeedbackManager::Register(engine::Resources& resources) {
    if (resources.FindTemplate(kTemplatePath)) return;
    resources.AddTemplate(
        kTemplatePath, [](engine::Engine& e, engine::Transform* parent) -> engine::GameObject& {
            auto& go = e.CreateGameObject("FeedbackManager", parent);
            auto& m = go.AddComponent<FeedbackManager>();
            m.defaultFlashCurve = AnimationCurve({{0, 1, 0, 0}, {1, 0, -2, 0}});
            m.scaleIn = AnimationCurve::EaseInOut(0, 0, 1, 1);
            // The scale-in curves start at 0 and end at exactly 1, so the overshoot (1.15 here) is
            // gone when the pop finishes. The bounce curves start at 1 instead, for objects
            // already on show.
            m.scaleInBounce = AnimationCurve({{0, 0, 0, 4}, {0.6f, 1.15f, 0, 0}, {1, 1, 0, 0}});
            m.scaleInWobbly =
                AnimationCurve({{0, 0, 0, 4}, {0.45f, 1.2f, 0, 0}, {0.75f, 0.92f, 0, 0}, {1, 1, 0, 0}});
            m.bounce = Pop(0.25f, -0.05f);
            m.bounceHard = Pop(0.45f, -0.12f);
            m.bounceSoft = Pop(0.12f, -0.02f);
            m.bounceWobbly = AnimationCurve(
                {{0, 1, 0, 8}, {0.2f, 1.3f, 0, 0}, {0.45f, 0.85f, 0, 0}, {0.7f, 1.08f, 0, 0}, {1, 1, 0, 0}});
            m.scaleOut = AnimationCurve::EaseInOut(0, 1, 1, 0);
            // Both slow motion curves rise from 0 to 1. They measure progress towards the phase's
            // goal, not the speed itself, so the ease-out curve must rise too.
            m.slowmotionEaseIn = AnimationCurve::EaseInOut(0, 0, 1, 1);
            m.slowmotionEaseOut = AnimationCurve::EaseInOut(0, 0, 1, 1);
            return go;
        });
}

FeedbackManager* FeedbackManager::Instace() {
    return Registered();
}

// Returns null only when no engine is current or no manager registered itself. The new object is
// not taken from Instantiate: Awake stores it in gInstance and the last line reads it back.
FeedbackManager* FeedbackManager::CheckSingltonExists() {
    if (FeedbackManager* m = Registered()) return m;
    engine::Engine* e = engine::Engine::Current();
    if (!e) return nullptr;
    Register(e->resources());
    // The template can be dereferenced because Register has just made sure it is there.
    e->Instantiate(*e->resources().FindTemplate(kTemplatePath));
    return Registered();
}

void FeedbackManager::Awake() {
    // The first manager of an engine keeps the place and a second one removes itself. A cached
    // manager of another engine does not count, so it is simply replaced.
    if (Registered() && Registered() != this) {
        engine().Destroy(*this);
        return;
    }
    gInstance = engine::Ref<FeedbackManager>(this);
}

void FeedbackManager::OnDestroy() {
    // A battle frozen by a hit stop must not stay frozen when the manager goes.
    if (scaleBefore_) EndEffectScale();
}

// Flashes.

void FeedbackManager::StartFlash(engine::GameObject& target, FlashRequest request) {
    // With flashes switched off new ones are dropped and not logged, but a stop still passes, so a
    // flash that began before the setting changed can be ended.
    if (!FeedbackSettings::Current().flashOn && !request.stop) return;
    // The target is filled in here, which is why the callers leave the first field of their
    // request empty.
    request.target = engine::Ref<engine::GameObject>(&target);
    FlashEffect* fx = target.GetComponent<FlashEffect>();
    if (request.stop) {
        // Stopping never adds a component: a target that has not flashed has nothing to stop,
        // though the request is still logged.
        if (fx) fx->StopFlash();
    } else {
        if (!fx) fx = &target.AddComponent<FlashEffect>();
        fx->StartFlashEffect(request.curve, request.material, request.color, request.duration,
                             request.applyToChildren, request.unscaledTime);
    }
    // Logged last because the move empties the request, whose curve and material are needed above.
    flashes_.Add(std::move(request));
}

void FeedbackManager::Flash(engine::GameObject* target) {
    Flash(target, engine::Color::white());
}

void FeedbackManager::Flash(engine::GameObject* target, engine::Color color) {
    FeedbackManager* m = CheckSingltonExists();
    if (!m || !target || !target->activeSelf()) return;
    m->StartFlash(*target, {{}, m->defaultFlashCurve, m->additiveFlashMaterial, color, 0.3f, false, false});
}

void FeedbackManager::Flash(engine::GameObject* target, float duration, bool applyToChildren,
                            bool unscaledTime) {
    FeedbackManager* m = CheckSingltonExists();
    if (!m || !target || !target->activeSelf()) return;
    m->StartFlash(*target, {{},
                            m->defaultFlashCurve,
                            m->additiveFlashMaterial,
                            engine::Color::white(),
                            duration,
                            applyToChildren,
                            unscaledTime});
}

// Picks one of the manager's materials by kind. Without a colour the flash is white, while a given
// colour is used as it is.
void FeedbackManager::Flash(engine::GameObject* target, FlashMaterial flashMat,
                            std::optional<engine::Color> color, float duration, bool applyToChildren,
                            bool unscaledTime) {
    FeedbackManager* m = CheckSingltonExists();
    if (!m || !target || !target->activeSelf()) return;
    engine::MaterialPtr material;
    switch (flashMat) {
    case FlashMaterial::Additive:
        material = m->additiveFlashMaterial;
        break;
    case FlashMaterial::AlphaBlend:
        material = m->alphaBlendedFlashMaterial;
        break;
    case FlashMaterial::AdditiveRim:
        material = m->additiveRimFlashMaterial;
        break;
    case FlashMaterial::AlphaBlenRim:
        material = m->alphaBlendedRimFlashMaterial;
        break;
    // Reached only by a number cast to the enum that matches no kind; the flash still plays, with
    // the additive material.
    default:
        engine::Log::Error("No material of that type found, using default additive");
        material = m->additiveFlashMaterial;
    }
    m->StartFlash(*target, {{},
                            m->defaultFlashCurve,
                            material,
                            color.value_or(engine::Color::white()),
                            duration,
                            applyToChildren,
                            unscaledTime});
}

void FeedbackManager::Flash(engine::GameObject* target, const std::string& customFlashName) {
    FeedbackManager* m = CheckSingltonExists();
    if (!m || !target || !target->activeSelf()) return;
    const CustomFlash* found = nullptr;
    for (const auto& setup : m->customFlashSetups)
        if (setup.name == customFlashName) found = &setup; // the last one of that name wins
    // An unknown name leaves this null, and the overload for a custom flash then logs the error,
    // so the name needs no check here.
    Flash(target, found);
}

void FeedbackManager::Flash(engine::GameObject* target, const CustomFlash* customFlash) {
    FeedbackManager* m = CheckSingltonExists();
    if (!m || !target || !target->activeSelf()) return;
    // Tested after the target, so a missing or inactive target returns quietly and logs no error.
    if (!customFlash) {
        engine::Log::Error("Can't find custom flash");
        return;
    }
    // The false at the end keeps custom flashes on scaled time, so they slow down with the battle
    // during a hit stop.
    m->StartFlash(*target, {{},
                            customFlash->flashAnimation,
                            customFlash->flashMaterial,
                            customFlash->flashColor,
                            customFlash->duration,
                            customFlash->applyToChildren,
                            false});
}

void FeedbackManager::StopFlash(engine::GameObject* target) {
    FeedbackManager* m = CheckSingltonExists();
    if (!m || !target || !target->activeSelf()) return;
    FlashRequest stop;
    // The other fields keep their defaults, as StartFlash reads only the flag and the target for a
    // stop.
    stop.stop = true;
    m->StartFlash(*target, std::move(stop));
}

// Scale pops.

const AnimationCurve& FeedbackManager::CurveOf(ScaleAnimations anim) const {
    // Hands out references to the manager's own members. StartScale's request keeps the address
    // and stays in the log, so returning a temporary curve here would leave dangling pointers.
    switch (anim) {
    case ScaleAnimations::ScaleIn:
        return scaleIn;
    case ScaleAnimations::ScaleInBounce:
        return scaleInBounce;
    case ScaleAnimations::ScaleInWobbly:
        return scaleInWobbly;
    case ScaleAnimations::Bounce:
        return bounce;
    case ScaleAnimations::BounceHard:
        return bounceHard;
    case ScaleAnimations::BounceSoft:
        return bounceSoft;
    case ScaleAnimations::BounceWobbly:
        return bounceWobbly;
    case ScaleAnimations::ScaleOut:
        return scaleOut;
    }
    // Only a value outside the enum gets here; the pop then runs with the plain scale-in curve.
    engine::Log::Error("No Scale animation found, check that feedback Manager is setup properly");
    return scaleIn;
}

// The request must carry a curve, since it is dereferenced without a check. Unlike StartFlash,
// this makes no settings check of its own.
void FeedbackManager::StartScale(engine::GameObject& target, ScaleRequest request) {
    request.target = engine::Ref<engine::GameObject>(&target);
    ScaleEffect* fx = target.GetComponent<ScaleEffect>();
    if (!fx) fx = &target.AddComponent<ScaleEffect>();
    fx->StartScaleEffect(*request.curve, request.duration, request.multiplier, request.flipOffset,
                         request.offsetScale, request.yScaleMultiplier, request.unscaledTime,
                         request.offsetAxis);
    scales_.Add(std::move(request));
}

void FeedbackManager::Scale(engine::GameObject* target, float duration, float scaleMultiplier,
                            bool unscaledTime) {
    FeedbackManager* m = CheckSingltonExists();
    if (!m || !target || !target->activeSelf()) return;
    // The 1.5f and 1 are the offset scale and the y factor, passed at their usual values while the
    // last flag leaves the axis offset off.
    m->StartScale(*target, {{}, &m->bounce, duration, scaleMultiplier, false, 1.5f, 1, unscaledTime, false});
}

void FeedbackManager::Scale(engine::GameObject* target, ScaleAnimations scaleAnim, float duration,
                            float scaleMultiplier) {
    FeedbackManager* m = CheckSingltonExists();
    if (!m || !target || !target->activeSelf()) return;
    m->StartScale(*target,
                  {{}, &m->CurveOf(scaleAnim), duration, scaleMultiplier, false, 1.5f, 1, false, false});
}

// The one entry that turns the axis offset on, with the final true; the other scale pops pass
// false.
void FeedbackManager::ScaleOffsetYAxis(engine::GameObject* target, ScaleAnimations scaleAnim, float duration,
                                       float scaleMultiplier, bool flipOffset, float offsetScale,
                                       float yScaleMultiplier, bool unscaledTime) {
    FeedbackManager* m = CheckSingltonExists();
    if (!m || !target || !target->activeSelf()) return;
    m->StartScale(*target, {{},
                            &m->CurveOf(scaleAnim),
                            duration,
                            scaleMultiplier,
                            flipOffset,
                            offsetScale,
                            yScaleMultiplier,
                            unscaledTime,
                            true});
}

// Camera shakes.

CameraShaker* FeedbackManager::Shaker() {
    engine::Camera* cam = engine::Camera::Main(engine());
    if (!cam) {
        engine::Log::Error("No main camera in scene, please specify the camera you would like to shake");
        return nullptr;
    }
    // Empty before the first shake and again if the parent object was destroyed, so it is rebuilt
    // in both cases.
    engine::GameObject* parent = cameraShakeParent.get();
    if (!parent) {
        engine::Transform& camT = cam->transform();
        parent = &engine().CreateGameObject("CameraShakeParent");
        engine::Transform& t = parent->transform();
        // The new parent takes the camera's place and rotation before the camera goes under it, so
        // that turning the parent pivots at the camera.
        t.set_position(camT.position());
        t.set_rotation(camT.rotation());
        t.set_localScale(camT.localScale());
        // The new object slips in between the camera and its old parent, so whatever moves the old
        // parent still carries the camera. The old parent must be read before the camera is moved
        // under the new one.
        if (engine::Transform* above = camT.parent()) t.SetParent(above, true);
        camT.SetParent(&t, true);
        cameraShakeParent = engine::Ref<engine::GameObject>(parent);
    }
    auto* shaker = parent->GetComponent<CameraShaker>();
    return shaker ? shaker : &parent->AddComponent<CameraShaker>();
}

void FeedbackManager::Shake(bool tilt, float duration, float amplitude, float frequency, bool unscaled) {
    FeedbackManager* m = CheckSingltonExists();
    if (!m) return;
    CameraShaker* shaker = m->Shaker();
    // The shaker is fetched before the setting is read, so the camera gets its parent even while
    // shakes are off.
    if (!shaker || !FeedbackSettings::Current().shakeOn) return;
    if (tilt)
        shaker->ShakeCamera3D(duration, amplitude, frequency, unscaled);
    else
        shaker->ShakeCamera2D(duration, amplitude, frequency, unscaled);
}

void FeedbackManager::CameraShake3D(bool useUnscaledTime) {
    Shake(true, 0.35f, 0.3f, 5, useUnscaledTime);
}

void FeedbackManager::CameraShake3D(float duration, float amplitude, float frequency, bool useUnscaledTime) {
    Shake(true, duration, amplitude, frequency, useUnscaledTime);
}

void FeedbackManager::CameraShake2D(bool useUnscaledTime) {
    Shake(false, 0.35f, 0.3f, 5, useUnscaledTime);
}

void FeedbackManager::CameraShake2D(float duration, float amplitude, float frequency, bool useUnscaledTime) {
    // Asked for before Shake makes its checks, so the haptic does not depend on a camera or on the
    // shake setting.
    Haptics::Play(HapticPreset::LightImpact);
    Shake(false, duration, amplitude, frequency, useUnscaledTime);
}

// Hit stop and slow motion: they change only the time scale; the fight itself runs on the fixed
// step, so neither changes who wins.

void FeedbackManager::HitStop(float duration, float delay) {
    FeedbackManager* m = CheckSingltonExists();
    if (!m || FeedbackSettings::Current().reduceMotion) return;
    // A new hit stop replaces a running one or a slow motion, so two routines never write the time
    // scale in turns.
    m->StopTimeRoutines();
    m->hitStopRoutine = m->StartRoutine(m->HitStopRoutine(duration, delay));
}

void FeedbackManager::SlowMotion(float easeInTime, float duration, float easeOutTime, float timeScale) {
    FeedbackManager* m = CheckSingltonExists();
    if (!m || FeedbackSettings::Current().reduceMotion) return;
    m->StopTimeRoutines();
    m->slowmotionRoutine =
        m->StartRoutine(m->SlowMotionRoutine(easeInTime, duration, easeOutTime, timeScale));
}

// Leaves the time scale and scaleBefore_ as they are. If a second hit stop arrives while the
// battle crawls at 0.05, the saved speed is still 1, and the second one returns to 1 and not to
// 0.05.
void FeedbackManager::StopTimeRoutines() {
    StopRoutine(hitStopRoutine);
    StopRoutine(slowmotionRoutine);
    hitStopRoutine = {};
    slowmotionRoutine = {};
}

// Each step of an effect goes through here. False means the effect has lost the clock or may not
// start, and the routine must end without touching the scale again.
bool FeedbackManager::SetEffectScale(float scale) {
    engine::Time& time = engine().time();
    // A pause or a speed change since our last step is the player's: the effect gives way.
    if (scaleBefore_ && time.timeScale() != scaleSet_) {
        // Forgetting the saved speed keeps a later EndEffectScale from overwriting the player's
        // choice.
        scaleBefore_.reset();
        return false;
    }
    if (!scaleBefore_) {
        if (time.timeScale() <= 0) return false; // frozen behind a popup: nothing to slow
        // Saved on the first step only. Later steps find it set, so the effect's own slowed values
        // never replace the speed to return to.
        scaleBefore_ = time.timeScale();
    }
    time.set_timeScale(scale);
    // Read back from the clock, not copied from the argument, because the ownership test compares
    // for exact equality with what the clock holds.
    scaleSet_ = time.timeScale();
    return true;
}

// Restores the speed only while the clock still shows the effect's last value. The saved speed is
// dropped either way, so the next effect saves a fresh one.
void FeedbackManager::EndEffectScale() {
    engine::Time& time = engine().time();
    if (scaleBefore_ && time.timeScale() == scaleSet_) time.set_timeScale(*scaleBefore_);
    scaleBefore_.reset();
}

engine::Routine FeedbackManager::HitStopRoutine(float duration, float delay) {
    // Real seconds, since a wait on scaled time would stretch with the slowdown: 0.1 seconds at a
    // scale of 0.05 would last 2.
    co_await engine::WaitRealSeconds{delay};
    // The crawl is an absolute scale, not a factor: a battle running at 2 also drops to 0.05, then
    // goes back to 2.
    if (SetEffectScale(kHitStopScale)) {
        co_await engine::WaitRealSeconds{duration};
        EndEffectScale();
    }
    hitStopRoutine = {};
}

engine::Routine FeedbackManager::SlowMotionRoutine(float easeInTime, float duration, float easeOutTime,
                                                   float timeScale) {
    engine::Time& time = engine().time();
    // Easing starts from the battle's own speed, even when a hit stop was cut short.
    const float from = scaleBefore_ && time.timeScale() == scaleSet_ ? *scaleBefore_ : time.timeScale();
    const float normal = from;
    // Runs once a frame on unscaled time, so the easing does not slow itself down. An ease time of
    // 0 skips the loop and with it the division.
    for (float left = easeInTime; left > 0;) {
        const float a = Clamp01(slowmotionEaseIn.Evaluate(1 - left / easeInTime));
        // Going from 1 to 0.2, a curve value of 0.5 gives 1 + (0.2 - 1) * 0.5 = 0.6. If the player
        // changes the speed midway, the routine ends here and their speed stays.
        if (!SetEffectScale(from + (timeScale - from) * a)) co_return;
        left -= time.unscaledDeltaTime();
        co_await engine::NextFrame{};
    }
    // The loop's last step usually falls short of the curve's end, so the exact target is set
    // before the hold.
    if (!SetEffectScale(timeScale)) co_return;
    co_await engine::WaitRealSeconds{duration};
    for (float left = easeOutTime; left > 0;) {
        const float a = Clamp01(slowmotionEaseOut.Evaluate(1 - left / easeOutTime));
        // The same blend in the other direction: from 0.2 back to 1, a curve value of 0.5 gives
        // 0.6 again.
        if (!SetEffectScale(timeScale + (normal - timeScale) * a)) co_return;
        left -= time.unscaledDeltaTime();
        co_await engine::NextFrame{};
    }
    // Sets the exact starting speed, which the last eased step may not have reached, and frees the
    // saved value for the next effect.
    EndEffectScale();
}
