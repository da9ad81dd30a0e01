#pragma once
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/Enums.h"
#include "game/foundation/Singleton.h"
#include "game/ui/ScreenLinks.h"

#include <functional>
#include <optional>
#include <vector>

class Island;

// A god and the head the status bar shows for it.
struct GodHeadEntry {
    Enums::GodType type = Enums::GodType::Default;
    engine::SpritePtr headSprite;
};

// The tug-of-war bar over a fight: the player's share of the living soldiers on the island,
// the two counts and the two gods' heads.
class CombatStatusBar : public Singleton<CombatStatusBar> {
  public:
    // Horizontally filled: the player's share.
    engine::Ref<engine::Image> greenFill;
    engine::Ref<engine::Text> playerText;
    engine::Ref<engine::Text> enemyText;
    // Rides on the fill's edge.
    engine::Ref<engine::RectTransform> iconRect;
    engine::Ref<engine::Image> playerGodImage;
    engine::Ref<engine::Image> enemyGodImage;
    std::vector<GodHeadEntry> godHeadTable;
    engine::SpritePtr fallbackHead;
    float lerpSpeed = 5;
    float animDuration = 0.4f;

    // Where the counts come from: the current island of the level by default.
    std::function<std::optional<screen_links::IslandCensus>()> censusSource;

    void Awake() override;
    void Update() override;

    // Shows the bar for the current island's fight.
    void Show();
    // Hides the bar (the object stays active).
    void Hide();
    // Shows the heads of the gods on the island, when they changed.
    void RefreshGodHeads(Island* island);
    // The head for a god: the first table entry of its type, else the fallback.
    engine::SpritePtr GetHeadSprite(Enums::GodType type) const;

    // The player's share the fill is moving to for these counts.
    static float TargetShare(int player, int enemy);

  private:
    void ApplyHeads(const screen_links::IslandCensus& census);
    void ApplyHead(engine::Image* image, std::optional<Enums::GodType> type);

    engine::Ref<engine::RectTransform> fillRect;
    engine::Ref<engine::RectTransform> playerTextRect;
    engine::Ref<engine::RectTransform> enemyTextRect;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    std::optional<Enums::GodType> _lastPlayerType;
    std::optional<Enums::GodType> _lastEnemyType;
};
