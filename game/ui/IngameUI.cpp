/*
 * Drives the panel seen during a level: battle speed, the island track, the wave bar with its
 * particles, and the god icon. OnEnable resets time, applies the saved speed and rebuilds the
 * track; IncreaseIslandLevel then moves the saved island index, and the slider and marker colours
 * follow it. Callbacks that outlive a call hold Refs and test them first, because their objects
 * can be destroyed meanwhile. HideForResult clears the view once the level ends.
 */
#include "game/ui/IngameUI.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/LayoutGroup.h"
#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "game/foundation/EngineHelper.h"
#include "game/foundation/FormatText.h"
#include "game/ui/CanvasController.h"
#include "game/ui/CombatStatusBar.h"
#include "game/ui/ScreenLinks.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kBaseFixedStep = 0.02f;

bool IsSpeed(int speed) {
    return speed == 1 || speed == 2 || speed == 4;
}

// The inner max keeps the upper bound at 0 or more, as std::clamp needs bounds in order. With 4
// entries, index 5 becomes 3; with none, the result is 0.
int ClampToTrack(int index, int count) {
    return std::clamp(index, 0, std::max(0, count - 1));
}

// The image's own rect wins over the root's. The 32 by 32 fallback applies only when both width
// and height are zero, so a marker with one zero side keeps its size.
engine::Vector2 MarkerSize(engine::RectTransform& root, engine::Image* image) {
    engine::Vector2 size = root.rect().size();
    if (image)
        if (auto* r = image->rectTransform()) size = r->rect().size();
    if (size.x == 0 && size.y == 0) size = {32, 32};
    return size;
}

} // namespace

void IngameUI::OnEnable() {
    UI_Panel::OnEnable();
    // The search includes inactive objects, so a bar that HideForResult switched off is found too.
    if (auto* bar = engine().FindObjectOfType<CombatStatusBar>(true)) bar->Hide();
    // A level starts at the normal pace of time and at the speed the player chose last.
    engine().time().set_timeScale(1);
    engine().time().set_fixedDeltaTime(kBaseFixedStep);
    const int saved = PlayerData::Settings::GameSpeed().value();
    // A saved number other than 1, 2 or 4 falls back to 1. ApplySpeed is used instead of SetSpeed
    // so that opening the panel doesn't write the setting.
    ApplySpeed(IsSpeed(saved) ? saved : 1);
    if (islandSlider) islandSlider->set_value(0);
    if (!waveBarCanvas && waveBarFill) {
        // Without an assigned group, the nearest one at or above the fill is used, and one is
        // added to the fill if none exists.
        waveBarCanvas = waveBarFill->gameObject().GetComponentInParent<engine::CanvasGroup>();
        if (!waveBarCanvas) waveBarCanvas = &waveBarFill->gameObject().AddComponent<engine::CanvasGroup>();
    }
    // Zero at once, so the bar isn't visible while HideWaveBar below runs its fade.
    if (waveBarCanvas) waveBarCanvas->alpha = 0;
    SetupIslandPath();
    RefreshPlayerGodIcon();
    HideWaveBar();
}

void IngameUI::OnDisable() {
    UI_Panel::OnDisable();
    // The menus and everything after the level run at the normal speed.
    engine().set_framesPerShownFrame(1);
}

void IngameUI::SetSpeed(int speed) {
    if (!IsSpeed(speed)) {
        engine::Log::Warning("Speed " + std::to_string(speed) + " is not one of 1, 2 and 4; ignored");
        return;
    }
    PlayerData::Settings::GameSpeed().set_value(speed);
    ApplySpeed(speed);
}

void IngameUI::CycleSpeed() {
    screen_links::PlaySound("ButtonClick_pop");
    // Doubling gives 1, 2, 4, and 4 wraps to 1, so SetSpeed only receives values it accepts.
    SetSpeed(_speed >= 4 ? 1 : _speed * 2);
}

// Sets the speed without saving it, which is why OnEnable and SetSpeed can share it.
void IngameUI::ApplySpeed(int speed) {
    _speed = speed;
    engine().set_framesPerShownFrame(speed);
    if (speedText) speedText->set_text(std::to_string(speed) + "\u00d7");
}

void IngameUI::SetupIslandPath() {
    // Old markers are destroyed first, as this runs each time the panel is enabled and would
    // otherwise stack a second set.
    for (auto& m : _islandMarkers)
        if (m.root) engine().Destroy(m.root->gameObject());
    _islandMarkers.clear();

    // One entry is added for the reward: 3 spawns give 4 entries, indices 0 to 3. The minimum of 2
    // keeps the division by _islandCount - 1 below from dividing by zero.
    _islandCount = std::max(2, screen_links::IslandSpawnCount() + 1);
    if (islandSlider) {
        islandSlider->set_wholeNumbers(false);
        islandSlider->set_minValue(0);
        islandSlider->set_maxValue(static_cast<float>(_islandCount - 1));
    }
    if (islandTrackRect) {
        for (int i = 0; i < _islandCount; ++i) {
            const engine::Template& blueprint =
                i == _islandCount - 1 ? rewardMarkerBlueprint : islandMarkerBlueprint;
            // A skipped marker leaves a gap, so use the stored index, not the position in the
            // vector, to tell which island a marker stands for.
            if (!blueprint.build) continue;
            engine::GameObject& go = engine().Instantiate(blueprint, islandTrackRect.get());
            auto* root = dynamic_cast<engine::RectTransform*>(&go.transform());
            if (!root) continue;
            root->set_localScale({1, 1, 1});
            root->set_localRotation(engine::Quaternion{});
            auto* layout = go.GetComponent<engine::LayoutElement>();
            if (!layout) layout = &go.AddComponent<engine::LayoutElement>();
            // Keeps a layout group on the track from moving the marker away from the anchors set
            // below.
            layout->ignoreLayout = true;
            auto* image = go.GetComponentInChildren<engine::Image>(true);
            _islandMarkers.push_back({i, root, image, MarkerSize(*root, image)});
        }
        for (auto& m : _islandMarkers) {
            // Spreads markers evenly from bottom to top: with 4 entries the anchors sit at 0, 1/3,
            // 2/3 and 1. This matches the slider's range, so its value and the markers line up.
            const float v = static_cast<float>(m.index) / static_cast<float>(_islandCount - 1);
            m.root->SetAnchors({0.5f, v}, {0.5f, v});
            m.root->set_pivot({0.5f, 0.5f});
            m.root->set_anchoredPosition({0, 0});
            m.root->set_sizeDelta(m.size);
        }
    }
    _currentIslandIdx = ClampToTrack(GameData::CurrentIslandIndex(), _islandCount);
    if (islandSlider) islandSlider->set_value(static_cast<float>(_currentIslandIdx));
    // Called directly because on the first setup the slider listener isn't attached yet, and there
    // may be no slider at all.
    UpdateIslandMarkersVisuals(_currentIslandIdx);
    // The flag outlives a disable, so reopening the panel doesn't add a second listener.
    if (islandSlider && !_sliderListening) {
        _sliderListening = true;
        engine::Ref<IngameUI> self(this);
        islandSlider->onValueChanged.AddListener([self](float value) {
            // Halves go to the even neighbour.
            if (self) self->UpdateIslandMarkersVisuals(static_cast<int>(std::nearbyint(value)));
        });
    }
}

void IngameUI::UpdateIslandMarkersVisuals(int currentIndex) {
    // The current island counts as unlocked: with currentIndex 2, markers 0 to 2 get the unlocked
    // colour and 3 the locked one.
    for (auto& m : _islandMarkers)
        if (m.image) m.image->color = m.index > currentIndex ? lockedRewardColor : unlockedRewardColor;
}

void IngameUI::IncreaseIslandLevel() {
    GameData::set_CurrentIslandIndex(GameData::CurrentIslandIndex() + 1);
    // Only the panel's copy is clamped to the track; the index in GameData is raised without a
    // limit here.
    _currentIslandIdx = ClampToTrack(GameData::CurrentIslandIndex(), _islandCount);
    // The choice is made: the bar, still up while the army travels, says where it goes.
    if (auto* text = waveBarText.get())
        text->set_text(FormatText(travelText, {std::to_string(_currentIslandIdx),
                                               std::to_string(screen_links::IslandSpawnCount())}));
    // Stops a slide still under way, so two tweens don't pull the slider to different islands.
    _islandSliderTween.Kill();
    if (islandSlider) {
        engine::Ref<engine::Slider> slider = islandSlider;
        _islandSliderTween = engine::Tween::To([slider] { return slider ? slider->value() : 0.0f; },
                                               [slider](float v) {
                                                   if (slider) slider->set_value(v);
                                               },
                                               static_cast<float>(_currentIslandIdx), playerTweenDuration)
                                 .SetEase(playerTweenEase)
                                 .SetTarget(*islandSlider);
    }
    engine::Ref<IngameUI> self(this);
    // A final recolour from the index current at that moment, which also covers a panel without a
    // slider.
    EngineHelper::RunAfterDelay(*this, 2.5f, [self] {
        if (self) self->UpdateIslandMarkersVisuals(self->_currentIslandIdx);
    });
}

// One number serves as both opacity and scale: 1 shows the bar at full size, 0 shrinks it away as
// it fades. The ease shapes only the scale.
void IngameUI::FadeWaveBar(float alpha, engine::Ease ease, float duration) {
    if (!waveBarCanvas) return;
    engine::Tween::KillTweensOf(waveBarCanvas->gameObject());
    engine::Ref<engine::CanvasGroup> group = waveBarCanvas;
    engine::Tween::To([group] { return group ? group->alpha : 0.0f; },
                      [group](float a) {
                          if (group) group->alpha = a;
                      },
                      alpha, duration)
        .SetTarget(*waveBarCanvas);
    engine::Tween::Scale(waveBarCanvas->transform(), alpha, duration).SetEase(ease);
}

void IngameUI::ShowWaveBar() {
    if (auto* text = waveBarText.get()) text->set_text(chooseIslandText);
    FadeWaveBar(1, engine::Ease::OutBack, 0.4f);
    FadeParticlesUnder(waveBarCanvas ? &waveBarCanvas->gameObject() : nullptr, true, 0.35f);
}

void IngameUI::HideWaveBar() {
    FadeWaveBar(0, engine::Ease::InBack, 0.3f);
    FadeParticlesUnder(waveBarCanvas ? &waveBarCanvas->gameObject() : nullptr, false, 0.25f);
}

// Finds or creates the fade record for a root, after dropping records whose root is gone. The
// reference points into a vector, so another call to this method can invalidate it.
IngameUI::ParticleFade& IngameUI::FadeSlot(engine::GameObject& root) {
    std::erase_if(_particleFades, [](const ParticleFade& f) { return !f.root; });
    for (auto& f : _particleFades)
        if (f.root.get() == &root) return f;
    _particleFades.push_back({engine::Ref<engine::GameObject>(root), {}, 1});
    return _particleFades.back();
}

float IngameUI::ParticleFadeOf(const engine::GameObject& root) const {
    for (auto& f : _particleFades)
        if (f.root.get() == &root) return f.value;
    return 1;
}

void IngameUI::FadeParticlesUnder(engine::GameObject* root, bool show, float duration,
                                  bool toggleActiveAfter) {
    if (!root) return;
    auto effects = root->GetComponentsInChildren<engine::ParticleEffect>(true);
    // Effects must be active and playing before a fade in; a fade out leaves them as they are
    // until it completes.
    if (show)
        for (auto* fx : effects) {
            if (!fx->gameObject().activeSelf()) fx->gameObject().SetActive(true);
            if (!fx->isPlaying()) fx->Play();
        }
    std::vector<engine::Ref<engine::ParticleEffect>> refs(effects.begin(), effects.end());
    ParticleFade& slot = FadeSlot(*root);
    // Only this root's particle fade stops: the wave bar's own fade and scale go on.
    slot.tween.Kill();
    engine::Ref<IngameUI> self(this);
    engine::Ref<engine::GameObject> rootRef(root);
    // Looks the record up by root at each step instead of keeping a reference, because the vector
    // can grow or shrink while the tween runs.
    auto apply = [self, rootRef](float v) {
        if (!self || !rootRef) return;
        for (auto& f : self->_particleFades)
            if (f.root == rootRef) f.value = v;
    };
    // Records the starting level at once, so ParticleFadeOf is right before the tween's first
    // step.
    apply(show ? 0.0f : 1.0f);
    slot.tween = engine::Tween::Value(show ? 0.0f : 1.0f, show ? 1.0f : 0.0f, duration, apply)
                     .SetEase(show ? engine::Ease::OutQuad : engine::Ease::InQuad)
                     .SetUnscaled()
                     .SetTarget(*root)
                     .OnComplete([refs, show, toggleActiveAfter] {
                         if (show || !toggleActiveAfter) return;
                         for (auto& fx : refs)
                             if (fx) {
                                 fx->Stop(true);
                                 fx->gameObject().SetActive(false);
                             }
                     });
}

engine::SpritePtr IngameUI::GetGodIconSprite(Enums::GodType type) const {
    for (auto& e : godIconTable)
        if (e.type == type) return e.sprite;
    return fallbackGodIcon;
}

void IngameUI::RefreshPlayerGodIcon() {
    if (!playerGodIcon) return;
    // The god on the island comes first; the selected god is used when there is none.
    const Enums::GodType type = screen_links::PlayerGodType().value_or(GameData::CurrentSelectedGod());
    playerGodIcon->sprite = GetGodIconSprite(type);
    // With neither a table sprite nor a fallback, the image is turned off instead of being drawn
    // without a picture.
    playerGodIcon->set_enabled(playerGodIcon->sprite != nullptr);
    playerGodIcon->preserveAspect = true;
}

void IngameUI::PauseGame() {
    screen_links::PlaySound("ButtonClick_pop");
    CanvasController::Open(CanvasController::Popups::Pause);
}

void IngameUI::HideForResult() {
    // The result is read at the normal pace; the saved speed comes back with the next level.
    engine().set_framesPerShownFrame(1);
    _islandSliderTween.Kill();
    if (waveBarCanvas) engine::Tween::KillTweensOf(waveBarCanvas->gameObject());
    // Only the children are switched off; the panel's own object is left active.
    for (engine::Transform* child : transform().children())
        child->gameObject().SetActive(false);
    if (auto* bar = engine().FindObjectOfType<CombatStatusBar>(true)) bar->gameObject().SetActive(false);
}
