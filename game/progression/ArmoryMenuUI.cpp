/*
 * Runs the armory showcase: it selects a god, redraws the model, banner and numbers, and saves the
 * choice. Opening the panel, Refresh and a perk purchase all lead to SelectSaved, which finds the
 * saved god and hands its index to SelectHero, the method the cards are bound to as well.
 * `_suppressTutorialOnce` tells the two routes apart. An index means the same god in `allHeroes`
 * and in `smal`, so the two must keep the same order.
 */
#include "game/progression/ArmoryMenuUI.h"

#include "engine/core/Engine.h"
#include "game/cards/TemplateCard.h"
#include "game/data/GameData.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"
#include "game/foundation/EngineHelper.h"
#include "game/ui/ScreenLinks.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Name of the child object under a god card that ShowChosen switches on and off. A card without
// such a child is skipped.
constexpr const char* kChosenMark = "Chosen";

// Rounds to the nearest whole number, halves away from zero: 75 with a factor of 1.5 is 112.5 and
// shows as 113.
std::string Scaled(int value, float factor) {
    return std::to_string(static_cast<int>(std::lround(static_cast<float>(value) * factor)));
}

} // namespace

void ArmoryMenuUI::OnEnable() {
    UI_Panel::OnEnable();
    SelectSaved();
}

void ArmoryMenuUI::SelectSaved() {
    using Tutorials = PlayerData::Tutorials;
    // Only with another god to choose: a step with nothing to press would hold the player.
    const bool another = std::any_of(allHeroes.begin(), allHeroes.end(), [](const HeroData& h) {
        return h.godType != GameData::CurrentSelectedGod() && GameData::IsGodUnlocked(h.godType);
    });
    if (Tutorials::ShouldSelectNewGod().value() && !Tutorials::ShouldArmoryOpen().value() &&
        Tutorials::IsFirstWin().value() && another)
        screen_links::ShowTutorialStep("SelectNewGod");
    const Enums::GodType selected = GameData::CurrentSelectedGod();
    const auto found = std::find_if(allHeroes.begin(), allHeroes.end(),
                                    [&](const HeroData& h) { return h.godType == selected; });
    // Opening the panel shows the saved god; only a tap of the player counts as choosing one.
    _suppressTutorialOnce = true;
    // A saved god without an entry falls back to the first hero, and SelectHero then saves that
    // hero as the selected god.
    if (found != allHeroes.end())
        SelectHero(static_cast<int>(found - allHeroes.begin()));
    else if (!allHeroes.empty())
        SelectHero(0);
    // The routine gets a Ref instead of relying on `this`, since the panel may be gone by the time
    // the next frame comes.
    StartRoutine(RebuildLayoutNextFrame(engine::Ref<ArmoryMenuUI>(this)));
}

engine::Routine ArmoryMenuUI::RebuildLayoutNextFrame(engine::Ref<ArmoryMenuUI> self) {
    co_await engine::NextFrame{};
    if (!self || !self->vlg) co_return;
    engine::LayoutGroup& layout = *self->vlg;
    // Switched off and on before the forced rebuild, a frame after the selection changed the
    // panel's contents.
    layout.set_enabled(false);
    layout.set_enabled(true);
    engine::LayoutGroup::RebuildNow(layout.gameObject());
}

void ArmoryMenuUI::SelectHero(int heroIndex) {
    if (heroIndex < 0 || heroIndex >= static_cast<int>(allHeroes.size())) return;
    const HeroData& hero = allHeroes[static_cast<size_t>(heroIndex)];
    // Reads and clears the flag in one step, so it covers a single selection and the next tap
    // counts as the player's own.
    const bool suppressed = std::exchange(_suppressTutorialOnce, false);
    screen_links::PlaySound("ButtonClick_pop");
    auto& shouldSelect = PlayerData::Tutorials::ShouldSelectNewGod();
    // Has to run before the selected god is overwritten further down, or the comparison would find
    // no change. The tutorial flag is cleared only when HideTutorialStep returns true, so tapping
    // the god already selected leaves the step open.
    if (!suppressed && shouldSelect.value() && hero.godType != GameData::CurrentSelectedGod() &&
        screen_links::HideTutorialStep("SelectNewGod"))
        shouldSelect.set_value(false);
    if (currentHeroObj) engine().Destroy(*currentHeroObj);
    // Emptied at once, because a hero without a blueprint puts no new model in its place.
    currentHeroObj = {};
    if (hero.heroBlueprint.build && heroSpawnPoint) {
        engine::GameObject& model = engine().Instantiate(hero.heroBlueprint, heroSpawnPoint.get());
        // Set after Instantiate so that each model sits the same way under the spawn point,
        // whatever placement its blueprint gave it.
        model.transform().set_localPosition({0, 0, 0});
        model.transform().set_localRotation(engine::Quaternion::identity());
        model.transform().set_localScale({100, 100, 100});
        currentHeroObj = model;
    }
    if (bannerImage) bannerImage->sprite = hero.bannerSprite;
    if (heroNameText) heroNameText->set_text(hero.heroName);
    const TalentBonuses bonus = talentBonuses ? talentBonuses() : TalentBonuses{};
    if (hpText) hpText->set_text(Scaled(hero.hp, bonus.healthMultiplier));
    // The armory records give attack as damage per second, so both bonuses multiply: 20 with 1.5
    // damage and 1.5 attack speed shows 45. Defence below takes no bonus.
    if (atkText) atkText->set_text(Scaled(hero.atk, bonus.damageMultiplier * bonus.attackSpeedMultiplier));
    if (defText) defText->set_text(std::to_string(hero.def));
    if (weaponIcon) weaponIcon->sprite = hero.weaponIcon;
    ShowChosen(heroIndex);
    GameData::set_CurrentSelectedGod(hero.godType);
    SaveStore::Get().Flush();
}

void ArmoryMenuUI::ShowChosen(int heroIndex) {
    // Goes through all the cards, not just the chosen one, so that the previous card loses its
    // mark.
    for (size_t i = 0; i < smal.size(); ++i)
        if (smal[i])
            if (auto* mark = smal[i]->transform().Find(kChosenMark))
                mark->gameObject().SetActive(static_cast<int>(i) == heroIndex);
}

TemplateCard* ArmoryMenuUI::CardFor(int heroIndex) const {
    // Checked against `smal` and not `allHeroes`, since the cards may not have been made yet or
    // may have been cleared.
    if (heroIndex < 0 || heroIndex >= static_cast<int>(smal.size()) || !smal[static_cast<size_t>(heroIndex)])
        return nullptr;
    return smal[static_cast<size_t>(heroIndex)]->GetComponent<TemplateCard>();
}

void ArmoryMenuUI::ClickPullCard() {
    screen_links::PlaySound("CardPull");
    screen_links::PlayHaptic(screen_links::Haptic::Selection);
}

void ArmoryMenuUI::Refresh() {
    SelectSaved();
}

void ArmoryMenuUI::OnPurchasedPerk() {
    engine::Ref<ArmoryMenuUI> self(this);
    // Selecting the god again asks `talentBonuses` afresh, which brings the shown numbers up to
    // date. The Ref guards against the panel being destroyed during the 0.1 second wait.
    EngineHelper::RunAfterDelay(*this, 0.1f, [self] {
        if (self) self->SelectSaved();
    });
}

void ArmoryMenuUI::ClearAll() {
    // Only the cards go; `allHeroes` and the model in the showcase stay.
    for (auto* list : {&smal, &big}) {
        for (auto& go : *list)
            if (go) engine().Destroy(*go);
        list->clear();
    }
}

void ArmoryMenuUI::ScrollToIndex() {
    if (myScrollRect) myScrollRect->set_verticalNormalizedPosition(std::clamp(scrollToPos, 0.0f, 1.0f));
}

void ArmoryMenuUI::ScrollToTop() {
    if (myScrollRect) myScrollRect->set_verticalNormalizedPosition(1);
}
