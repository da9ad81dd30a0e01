/*
 * Flies small pictures from an emit point to a destination and pops the destination as they land.
 * Emission either spawns at once or sets a target that Update works off over time; both go through
 * Spawn, which claims a picture slot and adds a live particle. Update then moves the live
 * particles, frees the slots of the finished ones and erases them. A slot stays marked as used
 * exactly as long as its particle is in the live list.
 */
#include "game/feedback/LerpParticles.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/feedback/ScaleEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

LerpParticles* LerpParticles::Find() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->FindObjectOfType<LerpParticles>() : nullptr;
}

engine::Vector3 LerpParticles::CanvasPointOfWorld(engine::Vector3 world) const {
    auto* canvas = engine::Canvas::RootCanvasOf(gameObject());
    auto* cam = engine::Camera::main();
    // Without a root canvas or a main camera the result is the zero point.
    if (!canvas || !cam) return {};
    const engine::Vector2 c = canvas->WindowToCanvas(cam->WorldToScreenPoint(world).xy());
    return {c.x, c.y, 0};
}

void LerpParticles::EmitAtLocation(engine::Vector3 positionToEmitFrom, int particleCountToEmit) {
    particleSystemEmitPosition = positionToEmitFrom;
    for (int i = 0; i < particleCountToEmit; ++i)
        Spawn(positionToEmitFrom.xy());
}

void LerpParticles::EmitParticlesAtRateOverTime(int totalParticleCount, float emissionTimeSpanInSeconds) {
    if (emissionTimeSpanInSeconds <= 0 || totalParticleCount <= 0) return;
    emitSpan_ = emissionTimeSpanInSeconds;
    emitElapsed_ = 0;
    // One more than asked for, up to 40: a total of 10 gives 11, and 50 gives 40. A new call
    // replaces an emission still under way, and what that one had left is dropped.
    emitTarget_ = std::min(totalParticleCount + 1, 40);
    emitDone_ = 0;
}

engine::Image* LerpParticles::Slot(size_t i) {
    // The pictures are made once, on the first emission, and reused after.
    if (pictures_.empty()) {
        const size_t n = static_cast<size_t>(std::max(1, maxParticles));
        for (size_t k = 0; k < n; ++k) {
            auto& go = engine().CreateGameObjectWith<engine::RectTransform>("Particle", &transform());
            auto& rt = static_cast<engine::RectTransform&>(go.transform());
            rt.SetAnchors({0, 0}, {0, 0});
            rt.set_sizeDelta(particleSize);
            auto& image = go.AddComponent<engine::Image>();
            image.sprite = sprite;
            image.raycastTarget = false;
            image.preserveAspect = true;
            go.SetActive(false);
            pictures_.emplace_back(&image);
        }
        slotUsed_.assign(n, false);
    }
    return i < pictures_.size() ? pictures_[i].get() : nullptr;
}

void LerpParticles::Spawn(engine::Vector2 at) {
    // Called for its side effect: it builds the pictures and the slot flags, which the search
    // below needs.
    Slot(0);
    auto free = std::find(slotUsed_.begin(), slotUsed_.end(), false);
    // With every picture in flight the new particle is dropped and not counted as emitted.
    if (free == slotUsed_.end()) return;
    const size_t slot = static_cast<size_t>(free - slotUsed_.begin());
    slotUsed_[slot] = true;
    // Presentation only: the battle's random stream is left alone.
    auto& rnd = engine().presentationRandom();
    const float angle = rnd.Range(0.0f, 2 * std::numbers::pi_v<float>);
    const float reach = spread * rnd.Range(0.4f, 1.0f);
    Particle p;
    p.position = at;
    p.drift = engine::Vector2{std::cos(angle), std::sin(angle)} * reach;
    p.start = startLifetime * rnd.Range(0.9f, 1.1f);
    p.remaining = p.start;
    p.slot = slot;
    live_.push_back(p);
    ++totalEmitted_;
    if (auto* image = Slot(slot)) {
        image->gameObject().SetActive(true);
        image->transform().set_position({at.x, at.y, 0});
    }
}

void LerpParticles::Update() {
    // Real time: the coins still land while a result popup freezes the battle.
    const float dt = engine().time().unscaledDeltaTime();
    if (emitDone_ < emitTarget_) {
        // An even rate over the span, counted from its start so that no rounding loses one.
        emitElapsed_ += dt;
        const float share = std::min(1.0f, emitElapsed_ / emitSpan_);
        // The small addend keeps a product just under a whole number from being cut to the one
        // below. With a target of 11, half the span makes 5 due and the full span all 11.
        const int due =
            std::min(emitTarget_, static_cast<int>(share * static_cast<float>(emitTarget_) + 1e-3f));
        for (; emitDone_ < due; ++emitDone_)
            Spawn(particleSystemEmitPosition.xy());
    }
    auto* dest = particleDestination.get();
    // Without a destination, live particles stay where they are and keep their remaining time,
    // though emission above goes on.
    if (!dest) return;
    scaleCooldown -= dt;
    const engine::Vector2 to = dest->position().xy();
    for (auto& p : live_) {
        p.remaining -= dt;
        const float life = 1 - p.remaining / p.start;
        const float k = std::clamp(life, 0.0f, 1.0f);
        // Drift outwards, slowing, until the flight takes over.
        p.position += p.drift * (dt / p.start) * 2 * (1 - k);
        engine::Vector2 target;
        // The local mode heads on from where the particle is and ends it within 0.1 of the goal.
        // The other mode aims at a point moving along the straight line from the emit position,
        // which draws the drifted particles back together.
        if (useLocalparticlePosition) {
            target = engine::Vector2::Lerp(p.position, to, k);
            if (engine::Vector2::Distance(p.position, to) < 0.1f) p.remaining = 0;
        } else {
            target = engine::Vector2::Lerp(particleSystemEmitPosition.xy(), to, k);
        }
        // Holds the pull at 0 for the first part of the life, then raises it to 1 by the end. With
        // a delay of 1, a life of 0.5 gives 0, 0.75 gives 0.5 and 1 gives 1, which puts the
        // particle on its target.
        const float m =
            std::clamp(life * (1 + particleDelayBeforeLerp) - particleDelayBeforeLerp, 0.0f, 1.0f);
        p.position = engine::Vector2::Lerp(p.position, target, m);
        if (auto* image = Slot(p.slot)) image->transform().set_position({p.position.x, p.position.y, 0});
    }
    // Slots are freed before the erase, since the particle holds the only record of which slot it
    // used.
    for (auto& p : live_) {
        if (p.remaining > 0) continue;
        slotUsed_[p.slot] = false;
        if (auto* image = Slot(p.slot)) image->gameObject().SetActive(false);
    }
    std::erase_if(live_, [](const Particle& p) { return p.remaining <= 0; });
    const int count = particleCount();
    // A falling count is taken as a landing. The cooldown limits the pops to one per 0.15 s, so a
    // stream of arrivals doesn't restart the pop each frame.
    if (count < aliveParticlesLastFrame && scaleOnParticleDestination && engine().isPlaying() &&
        scaleCooldown <= 0) {
        ScaleEffect::Pop(dest->gameObject(), ScaleEffect::PlainPopCurve(), 0.35f, 1, true);
        scaleCooldown = 0.15f;
    }
    aliveParticlesLastFrame = count;
}
