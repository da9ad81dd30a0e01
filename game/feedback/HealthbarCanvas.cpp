/*
 * Shows health changes on a bar and animates their after-effects. SetFill moves the main fill at
 * once, arms a delay for the red bar and passes any amount to a text pool; LateUpdate then runs
 * Frame, which advances the texts, follows the model and moves the red bar. Each pool pairs a list
 * of texts with a list of progress values under the same index, where a value above zero marks a
 * running text. The pools must be built before numbers can appear, as an empty pool ignores
 * requests.
 */
#include "game/feedback/HealthbarCanvas.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "game/data/CurrencyIcons.h"
#include "game/feedback/ScaleEffect.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr engine::Color kCritColor{1, 0.92156863f, 0.015686275f, 1};
constexpr engine::Color kHealColor{0, 1, 0, 1};
// A quick overshoot and settle: the pop of an indicator that appears.
const engine::AnimationCurve& ScaleInWobbly() {
    static const engine::AnimationCurve curve(
        {{0, 0, 0, 0}, {0.45f, 1.25f, 0, 0}, {0.7f, 0.92f, 0, 0}, {1, 1, 0, 0}});
    return curve;
}

engine::RectTransform* RectOf(engine::Text& t) {
    return t.rectTransform();
}

// Rounds up, so 0.2 health reads as 1 and the number reaches 0 only when the health does.
std::string Whole(float v) {
    return std::to_string(static_cast<long long>(std::ceil(v)));
}

} // namespace

void HealthbarCanvas::Start() {
    BuildPools();
}

void HealthbarCanvas::OnEnable() {
    // A frame of zero length puts the bar over its model as soon as it is enabled, without moving
    // any timer on.
    Frame(0);
}

void HealthbarCanvas::BuildPools() {
    if (built_) return;
    // Set before building, so a call made ahead of Start doesn't leave Start to fill the pools
    // twice.
    built_ = true;
    BuildPool(healingTextTemplate, healingTexts, healingTextProgress, -12, 12);
    if (!damageTextTemplate) return;
    BuildPool(damageTextTemplate, damageTexts, damageTextProgress, -12, 22);
    BuildPool(damageTextTemplateDOT, damageTextsDOT, damageTextProgressDOT, -12, 12);
}

void HealthbarCanvas::BuildPool(const engine::Template* tmpl, std::vector<engine::Ref<engine::Text>>& texts,
                                std::vector<float>& progress, float yMin, float yMax) {
    if (!tmpl) return;
    auto& rnd = engine().presentationRandom();
    for (int i = 0; i < maxNumberOfDamageTextElements; ++i) {
        auto& go = engine().Instantiate(*tmpl, &transform());
        auto* text = go.GetComponentInChildren<engine::Text>(true);
        if (auto* rt = text ? RectOf(*text) : nullptr)
            rt->set_anchoredPosition({rnd.Range(-22.0f, 22.0f), rnd.Range(yMin, yMax)});
        go.SetActive(false);
        // A template without a text still adds an empty reference here, which keeps both lists the
        // same length. The progress of -1 marks the slot as idle.
        texts.emplace_back(text);
        progress.push_back(-1);
    }
}

// A Pool holds references to the lists and the index, so passing it by value still updates the
// members. Only the colour is a copy, which a caller may change for one call.
HealthbarCanvas::Pool HealthbarCanvas::DamagePool() {
    return {damageTexts, damageTextProgress, currentDamageTextIdx, engine::Color::white()};
}
HealthbarCanvas::Pool HealthbarCanvas::DotPool() {
    return {damageTextsDOT, damageTextProgressDOT, currentDamageTextIdxDOT, engine::Color(1, 0, 0, 1)};
}
HealthbarCanvas::Pool HealthbarCanvas::HealingPool() {
    return {healingTexts, healingTextProgress, currentHealingTextIdx, engine::Color::white()};
}

void HealthbarCanvas::LateUpdate() {
    Frame(engine().time().deltaTime());
}

void HealthbarCanvas::Frame(float dt) {
    AdvancePool(DamagePool(), dt);
    AdvancePool(DotPool(), dt);
    AdvancePool(HealingPool(), dt);
    if (auto* followed = model.get()) {
        const auto at = followed->transform().position();
        transform().set_position({at.x, at.y + yOffsetFromModel, at.z});
    }
    redUpdateTimer -= dt;
    // The target is read when the delay runs out, so one catch-up covers all hits taken meanwhile.
    // If the fill drops from 1 to 0.6, red stays at 1 for the default 1 s, is at 0.8 after a
    // further 0.25 s and reaches 0.6 after 0.5 s.
    if (redUpdateTimer <= 0 && !redIsCaughtUp) {
        redIsCaughtUp = true;
        redFrom_ = fillRed ? fillRed->fillAmount : 0;
        redTo_ = Fill();
        redTime_ = 0;
    }
    if (redTime_ >= 0) {
        redTime_ += dt;
        const float k = std::min(1.0f, redTime_ / 0.5f);
        if (auto* red = fillRed.get()) red->fillAmount = redFrom_ + (redTo_ - redFrom_) * k;
        // A negative time means that no catch-up is running.
        if (k >= 1) redTime_ = -1;
    }
}

void HealthbarCanvas::AdvancePool(Pool pool, float dt) {
    for (size_t i = 0; i < pool.texts.size(); ++i) {
        if (pool.progress[i] <= 0) continue;
        auto* text = pool.texts[i].get();
        // Progress falls from 1 at 1.5 a second, so a text lives for about 0.67 s. It runs down
        // even if the text object is gone, which lets the slot go idle.
        pool.progress[i] -= 1.5f * dt;
        if (!text) continue;
        if (pool.progress[i] <= 0) {
            text->gameObject().SetActive(false);
            continue;
        }
        // t runs from 0 to 1 over the text's life. With the default curves, t = 0.5 gives a scale
        // of 1.5 * 0.9 = 1.35 and an alpha of 0.5; the colour curve gives how much has faded,
        // hence the subtraction.
        const float t = 1 - std::clamp(pool.progress[i], 0.0f, 1.0f);
        const float s = 1.5f * dmgTextScaleCurve.Evaluate(t);
        text->transform().set_localScale({s, s, s});
        engine::Color c = pool.colour;
        c.a = 1 - std::clamp(dmgTextColorCurve.Evaluate(t), 0.0f, 1.0f);
        text->color = c;
        if (auto* rt = RectOf(*text))
            rt->set_anchoredPosition(rt->anchoredPosition() + engine::Vector2{0, 50 * dt});
    }
}

void HealthbarCanvas::ShowIn(Pool pool, const std::string& words, float xRange, float yMin, float yMax) {
    if (pool.texts.empty()) return;
    // Slots are taken in turn whether or not they are still running. With seven slots, the eighth
    // number reuses the first one and cuts its text short if it is still showing.
    const size_t i = static_cast<size_t>(pool.next) % pool.texts.size();
    auto* text = pool.texts[i].get();
    // Moves on before the null check, so a slot whose text is gone costs one number and doesn't
    // block the pool.
    pool.next = static_cast<int>((i + 1) % pool.texts.size());
    if (!text) return;
    text->gameObject().SetActive(true);
    text->transform().set_localScale({1, 1, 1});
    pool.progress[i] = 1;
    text->set_text(words);
    text->color = pool.colour;
    auto& rnd = engine().presentationRandom();
    if (auto* rt = RectOf(*text))
        rt->set_anchoredPosition({rnd.Range(-xRange, xRange), rnd.Range(yMin, yMax)});
}

void HealthbarCanvas::SetFill(float f, float healthNumber, float damageDealt, bool isDot, bool wasCrit,
                              bool isHealing) {
    if (auto* image = fill.get()) image->fillAmount = f;
    if (auto* number = healtBarNumber.get()) number->set_text(Whole(std::max(0.0f, healthNumber)));
    // Only an expired delay is started again. Hits at 0 s and 0.6 s are both caught up from 1 s,
    // so a run of quick hits can't hold the red bar back for ever.
    if (redUpdateTimer <= 0) {
        redUpdateTimer = redBarCatchupTime;
        redIsCaughtUp = false;
    }
    // A zero amount updates the bar and the number without floating a text.
    if (damageDealt == 0) return;
    if (isHealing && damageDealt >= 0.5f)
        ShowHealingText(damageDealt, wasCrit);
    else if (isDot)
        ShowDamageTextDOT(damageDealt);
    else
        ShowDamageText(damageDealt, wasCrit);
}

// Works as the other overload does, but tints the damage text and has no healing case.
void HealthbarCanvas::SetFill(float f, engine::Color damageTextColor, float healthNumber, float damageDealt,
                              bool isDot, bool wasCrit) {
    if (auto* image = fill.get()) image->fillAmount = f;
    if (auto* number = healtBarNumber.get()) number->set_text(Whole(std::max(0.0f, healthNumber)));
    if (redUpdateTimer <= 0) {
        redUpdateTimer = redBarCatchupTime;
        redIsCaughtUp = false;
    }
    if (damageDealt == 0) return;
    if (isDot)
        ShowDamageTextDOT(damageDealt, damageTextColor);
    else
        ShowDamageText(damageDealt, damageTextColor, wasCrit);
}

void HealthbarCanvas::ShowDamageText(float value, bool wasCrit) {
    const std::string words =
        wasCrit ? CurrencyIcons::AddColor(kCritColor, Whole(value) + "!") : Whole(value);
    ShowIn(DamagePool(), words, 22, -12, 22);
}

void HealthbarCanvas::ShowDamageText(float value, engine::Color colour, bool wasCrit) {
    // A critical takes the critical colour and ignores the one passed in.
    const std::string words = wasCrit ? CurrencyIcons::AddColor(kCritColor, Whole(value) + "!")
                                      : CurrencyIcons::AddColor(colour, Whole(value));
    ShowIn(DamagePool(), words, 42, -12, 22);
}

void HealthbarCanvas::ShowHealingText(float value, bool wasCrit) {
    ShowIn(HealingPool(), CurrencyIcons::AddColor(kHealColor, Whole(value) + (wasCrit ? "!" : "")), 22, -12,
           22);
}

void HealthbarCanvas::ShowDamageTextDOT(float value) {
    auto pool = DotPool();
    pool.colour = engine::Color::white();
    // The cast drops the fraction, unlike Whole: 3.7 shows as 3 here.
    ShowIn(pool, std::to_string(static_cast<long long>(value)), 42, -12, 12);
}

void HealthbarCanvas::ShowDamageTextDOT(float value, engine::Color colour) {
    auto pool = DotPool();
    pool.colour = engine::Color::white();
    ShowIn(pool, CurrencyIcons::AddColor(colour, std::to_string(static_cast<long long>(value))), 42, -12, 12);
}

void HealthbarCanvas::UpdateBleed(float fillAmount, bool added) {
    auto* bar = bleedBar.get();
    if (!bar) return;
    // Shows, pops and hides the parent when one is set, so anything else under it goes along with
    // the bar.
    auto& barObject = bleedBar_parent ? *bleedBar_parent.get() : bar->gameObject();
    if (added) {
        barObject.SetActive(true);
        ScaleEffect::Pop(barObject, ScaleInWobbly(), 0.35f, 1);
    }
    bar->fillAmount = fillAmount;
    // Comes last, so an empty bar ends up hidden even when it was just added.
    if (fillAmount <= 0) barObject.SetActive(false);
}

void HealthbarCanvas::UpdatePoisonStacks(int stacks, float /*duration*/) {
    auto* parent = poisonDebuffStacks.get();
    if (!parent) return;
    auto& t = parent->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        auto& child = t.GetChild(i)->gameObject();
        // The first children in order stand for the stacks. Going from 2 to 3 turns on the child
        // at index 2 and pops only that one; a count above the number of children just shows them
        // all.
        const bool on = i < stacks;
        const bool was = child.activeSelf();
        child.SetActive(on);
        if (on && !was) ScaleEffect::Pop(child, ScaleInWobbly(), 0.35f, 1);
    }
}
