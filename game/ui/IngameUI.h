#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/data/Enums.h"
#include "game/ui/LevelEarnings.h"
#include "game/ui/UI_Panel.h"

#include <string>
#include <vector>

// One island on the HUD's progress track.
struct IslandMarker {
    int index = 0;
    engine::Ref<engine::RectTransform> root;
    engine::Ref<engine::Image> image;
    engine::Vector2 size{32, 32};
};

// A god and the icon the HUD shows for it.
struct GodIconEntry {
    Enums::GodType type = Enums::GodType::Default;
    engine::SpritePtr sprite;
};

// The in-game panel: the vertical island-progress track, the player's god icon, the pause
// button and the wave bar shown between fights.
class IngameUI : public UI_Panel {
  public:
    engine::Ref<engine::Image> waveBarFill;
    engine::Ref<engine::CanvasGroup> waveBarCanvas;
    engine::Ref<engine::Slider> islandSlider;
    engine::Ref<engine::RectTransform> islandTrackRect;
    engine::Template islandMarkerBlueprint;
    engine::Template rewardMarkerBlueprint;
    float playerTweenDuration = 0.65f;
    engine::Ease playerTweenEase = engine::Ease::OutQuad;
    engine::Ref<engine::Image> playerGodIcon;
    std::vector<GodIconEntry> godIconTable;
    engine::SpritePtr fallbackGodIcon;
    engine::Color lockedRewardColor{118 / 255.0f, 118 / 255.0f, 118 / 255.0f, 1};
    engine::Color unlockedRewardColor = engine::Color::white();
    // The wave bar's words: the prompt while the player chooses, the destination once the army
    // has set off ({0} the island, {1} the islands of the level).
    engine::Ref<engine::Text> waveBarText;
    std::string chooseIslandText = "CHOOSE YOUR NEXT ISLAND";
    std::string travelText = "ISLAND {0} OF {1}: TO BATTLE!";
    // What this level has paid so far; the panel lives as long as the level.
    LevelEarnings earnings;

    void OnEnable() override;
    void OnDisable() override;

    // Rebuilds the markers: one per island and the reward marker on top.
    void SetupIslandPath();
    // Moves the player one island up the track (saved).
    void IncreaseIslandLevel();
    // Greys the markers above `currentIndex`.
    void UpdateIslandMarkersVisuals(int currentIndex);
    void ShowWaveBar();
    void HideWaveBar();
    // Shows the icon of the player's god (or of the selected god).
    void RefreshPlayerGodIcon();
    // The icon for a god: the first table entry of its type, else the fallback.
    engine::SpritePtr GetGodIconSprite(Enums::GodType type) const;
    // Bound to the pause button.
    void PauseGame();
    // The level is over: the top bar, the island track, the wave bar and the combat bar give
    // way to the result popup.
    void HideForResult();
    // Battle speed: `speed` (1, 2 or 4) game frames per shown frame, saved. Each of them is a
    // frame a 1x run makes, so the speed never changes what happens; the time scale stays as
    // pause, tutorial and hit stop leave it. Any other number is logged and ignored.
    void SetSpeed(int speed);
    // Bound to the speed button: 1x, 2x, 4x, then 1x again.
    void CycleSpeed();
    // The speed in use while the panel is open.
    int speed() const { return _speed; }
    // The speed button's label ("1x" shown as "1×").
    engine::Ref<engine::Text> speedText;
    // Fades the particle effects under `root` in or out on real time; hidden ones stop after.
    void FadeParticlesUnder(engine::GameObject* root, bool show, float duration,
                            bool toggleActiveAfter = true);

    const std::vector<IslandMarker>& islandMarkers() const { return _islandMarkers; }
    int islandCount() const { return _islandCount; }
    int currentIslandIdx() const { return _currentIslandIdx; }
    // The particle fade level last applied under a root (1 when never faded).
    float ParticleFadeOf(const engine::GameObject& root) const;

  private:
    struct ParticleFade {
        engine::Ref<engine::GameObject> root;
        engine::Tween tween;
        float value = 1;
    };
    ParticleFade& FadeSlot(engine::GameObject& root);
    void FadeWaveBar(float alpha, engine::Ease ease, float duration);

    std::vector<IslandMarker> _islandMarkers;
    int _islandCount = 0;
    int _currentIslandIdx = 0;
    engine::Tween _islandSliderTween;
    bool _sliderListening = false;
    std::vector<ParticleFade> _particleFades;
    int _speed = 1;
    void ApplySpeed(int speed);
};
