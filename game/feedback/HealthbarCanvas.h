#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <vector>

// A combatant's world health bar: the fill, a red bar that lags behind it after a hit and then
// catches up, an optional health number, floating damage, healing and over-time numbers from
// three small pools, and the bleed bar and poison stack looks.
class HealthbarCanvas : public engine::Component {
  public:
    float yOffsetFromModel = 0;
    // The object followed (none: the bar stays where its parent puts it).
    engine::Ref<engine::GameObject> model;
    engine::Ref<engine::Image> fill;
    engine::Ref<engine::GameObject> normalHealthBar;
    // The lagging red bar, drawn under the fill.
    engine::Ref<engine::Image> fillRed;
    engine::Ref<engine::Text> healtBarNumber;
    // Text templates of the three pools (any may be unset; without the damage one there is no
    // over-time pool either).
    const engine::Template* damageTextTemplate = nullptr;
    const engine::Template* damageTextTemplateDOT = nullptr;
    const engine::Template* healingTextTemplate = nullptr;
    engine::AnimationCurve dmgTextScaleCurve = engine::AnimationCurve::Linear(0, 1, 1, 0.8f);
    engine::AnimationCurve dmgTextColorCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float healtBarScale = 1;
    engine::Ref<engine::GameObject> poisonDebuffStacks;
    engine::Ref<engine::GameObject> bleedBar_parent;
    engine::Ref<engine::Image> bleedBar;
    int maxNumberOfDamageTextElements = 7;
    float redBarCatchupTime = 1;

    // The health fill shown.
    float Fill() const { return fill ? fill->fillAmount : 0; }

    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

    void SetFill(float f, float healthNumber = -1, float damageDealt = 0, bool isDot = false,
                 bool wasCrit = false, bool isHealing = false);
    void SetFill(float f, engine::Color damageTextColor, float healthNumber = -1, float damageDealt = 0,
                 bool isDot = false, bool wasCrit = false);
    void ShowDamageText(float value, bool wasCrit = false);
    void ShowDamageText(float value, engine::Color colour, bool wasCrit = false);
    void ShowHealingText(float value, bool wasCrit = false);
    void ShowDamageTextDOT(float value);
    void ShowDamageTextDOT(float value, engine::Color colour);
    void UpdateBleed(float fillAmount, bool added = false);
    void UpdatePoisonStacks(int stacks, float duration);

    // Builds the pools now (done at start; tests may call it earlier).
    void BuildPools();
    const std::vector<engine::Ref<engine::Text>>& damageTextSlots() const { return damageTexts; }
    const std::vector<engine::Ref<engine::Text>>& damageTextSlotsDOT() const { return damageTextsDOT; }
    const std::vector<engine::Ref<engine::Text>>& healingTextSlots() const { return healingTexts; }
    bool redCaughtUp() const { return redIsCaughtUp; }

  private:
    struct Pool {
        std::vector<engine::Ref<engine::Text>>& texts;
        std::vector<float>& progress;
        int& next;
        engine::Color colour;
    };
    void Frame(float dt);
    void AdvancePool(Pool pool, float dt);
    void ShowIn(Pool pool, const std::string& text, float xRange, float yMin, float yMax);
    void BuildPool(const engine::Template* tmpl, std::vector<engine::Ref<engine::Text>>& texts,
                   std::vector<float>& progress, float yMin, float yMax);
    Pool DamagePool();
    Pool DotPool();
    Pool HealingPool();

    std::vector<engine::Ref<engine::Text>> damageTexts, damageTextsDOT, healingTexts;
    std::vector<float> damageTextProgress, damageTextProgressDOT, healingTextProgress;
    int currentDamageTextIdx = 0, currentHealingTextIdx = 0, currentDamageTextIdxDOT = 0;
    float redUpdateTimer = 0;
    bool redIsCaughtUp = true;
    // The red bar's catch-up: from, to, and the time into its 0.5 s.
    float redFrom_ = 1, redTo_ = 1, redTime_ = -1;
    bool built_ = false;
};
