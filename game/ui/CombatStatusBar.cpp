/*
 * Shows the balance of two sides as a bar, with their unit counts and god heads. A census source,
 * by default the current island, feeds both the per-frame update of fill and counts and the heads,
 * which change only when a god differs from the last one applied. Awake has to run first, since it
 * supplies the source and the canvas group that showing and hiding fade.
 */
#include "game/ui/CombatStatusBar.h"

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <string>

namespace {

engine::RectTransform* RectOf(engine::Component* c) {
    return c ? dynamic_cast<engine::RectTransform*>(&c->transform()) : nullptr;
}

} // namespace

void CombatStatusBar::Awake() {
    Singleton<CombatStatusBar>::Awake();
    // A source set before Awake is kept. The default asks for the current island on every call, so
    // it follows island changes, and returns nothing while there is none.
    if (!censusSource)
        censusSource = []() -> std::optional<screen_links::IslandCensus> {
            if (Island* island = screen_links::CurrentIsland()) return screen_links::Census(*island);
            return std::nullopt;
        };
    fillRect = RectOf(greenFill.get());
    playerTextRect = RectOf(playerText.get());
    enemyTextRect = RectOf(enemyText.get());
    canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!canvasGroup) canvasGroup = &gameObject().AddComponent<engine::CanvasGroup>();
    // Starts invisible and at zero scale, the state from which Show grows the bar.
    canvasGroup->alpha = 0;
    transform().set_localScale({0, 0, 0});
}

float CombatStatusBar::TargetShare(int player, int enemy) {
    // The total is at least 1, so an empty field gives 0 / 1 = 0 instead of dividing by zero; 3
    // against 1 gives 0.75.
    const int total = std::max(1, player + enemy);
    return static_cast<float>(player) / static_cast<float>(total);
}

void CombatStatusBar::Update() {
    if (!censusSource) return;
    auto census = censusSource();
    if (!census) return;
    const float target = TargetShare(census->player, census->enemy);
    if (greenFill) {
        float& fill = greenFill->fillAmount;
        // Closes part of the gap each frame. The clamp keeps a long frame from overshooting: at
        // most the fill lands on the target.
        fill += (target - fill) * engine::Mathf::Clamp01(engine().time().deltaTime() * lerpSpeed);
        if (fillRect) {
            const float w = fillRect->rect().width;
            // x is the fill's edge measured from the bar's centre, and each text sits midway
            // between that edge and its own end. With w = 200 and fill = 0.75, x is 50, the player
            // text goes to -25 and the enemy text to 75.
            const float x = -w / 2 + w * fill;
            auto place = [](engine::RectTransform* r, float px) {
                if (r) r->set_anchoredPosition({px, r->anchoredPosition().y});
            };
            place(iconRect.get(), x);
            place(playerTextRect.get(), (-w / 2 + x) / 2);
            place(enemyTextRect.get(), (x + w / 2) / 2);
        }
    }
    if (playerText) playerText->set_text(std::to_string(census->player));
    if (enemyText) enemyText->set_text(std::to_string(census->enemy));
}

engine::SpritePtr CombatStatusBar::GetHeadSprite(Enums::GodType type) const {
    // The first entry for a type wins even if its sprite is null; the fallback serves only types
    // without an entry.
    for (auto& e : godHeadTable)
        if (e.type == type) return e.headSprite;
    return fallbackHead;
}

void CombatStatusBar::ApplyHead(engine::Image* image, std::optional<Enums::GodType> type) {
    if (!image) return;
    if (!type) {
        image->set_enabled(false);
        return;
    }
    image->sprite = GetHeadSprite(*type);
    image->set_enabled(image->sprite != nullptr);
}

void CombatStatusBar::ApplyHeads(const screen_links::IslandCensus& census) {
    // The last type is stored even when the image is missing, so an image assigned later stays
    // untouched until the god changes.
    if (census.playerGod != _lastPlayerType) {
        _lastPlayerType = census.playerGod;
        ApplyHead(playerGodImage.get(), census.playerGod);
    }
    if (census.enemyGod != _lastEnemyType) {
        _lastEnemyType = census.enemyGod;
        ApplyHead(enemyGodImage.get(), census.enemyGod);
    }
}

void CombatStatusBar::RefreshGodHeads(Island* island) {
    screen_links::IslandCensus census;
    if (island) census = screen_links::Census(*island);
    ApplyHeads(census);
}

void CombatStatusBar::Show() {
    if (censusSource)
        if (auto census = censusSource()) ApplyHeads(*census);
    gameObject().SetActive(true);
    // Ends earlier tweens on the object before new ones start, so that opposite animations don't
    // compete.
    engine::Tween::KillTweensOf(gameObject());
    if (canvasGroup) {
        engine::Ref<engine::CanvasGroup> group = canvasGroup;
        // Reads the present alpha rather than assuming 0, and runs on unscaled time, so a paused
        // game doesn't hold it up.
        engine::Tween::To([group] { return group ? group->alpha : 0.0f; },
                          [group](float a) {
                              if (group) group->alpha = a;
                          },
                          1.0f, animDuration)
            .SetTarget(*canvasGroup)
            .SetUnscaled();
    }
    engine::Tween::Scale(transform(), engine::Vector3{1, 1, 1}, animDuration)
        .SetEase(engine::Ease::OutBack)
        .SetUnscaled();
}

void CombatStatusBar::Hide() {
    if (!canvasGroup) return;
    engine::Tween::KillTweensOf(gameObject());
    engine::Ref<engine::CanvasGroup> group = canvasGroup;
    // Hiding takes three quarters of the showing time: 0.4 s becomes 0.3 s. The object is not
    // deactivated afterwards.
    const float d = 0.75f * animDuration;
    engine::Tween::To([group] { return group ? group->alpha : 0.0f; },
                      [group](float a) {
                          if (group) group->alpha = a;
                      },
                      0.0f, d)
        .SetTarget(*canvasGroup)
        .SetUnscaled();
    engine::Tween::Scale(transform(), engine::Vector3{0, 0, 0}, d)
        .SetEase(engine::Ease::InBack)
        .SetUnscaled();
}
