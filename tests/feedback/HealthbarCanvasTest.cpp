/*
 * Checks how HealthbarCanvas turns health changes into what a player sees. The fill moves at once,
 * the red bar behind it waits and then catches up, and texts for damage, damage over time and
 * healing come from three separate pools. Bar builds the object tree by hand, wires it to the
 * component and runs one frame; the tests then call the component, advance engine time and read
 * the images and texts. The last test draws the bar in a window and checks its pixels.
 */
#include "game/feedback/HealthbarCanvas.h"

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "feedback/DrawnPicture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;

namespace {

// The cast is unchecked, so this is only for objects created with
// CreateGameObjectWith<RectTransform>.
RectTransform& RectOf(GameObject& go) {
    return static_cast<RectTransform&>(go.transform());
}

const engine::Template& TextTemplate() {
    // Static because each bar keeps a pointer to it. The function builds a new text object under
    // the given parent each time it runs.
    static const engine::Template t{"BarText",
                                    [](engine::Engine& e, engine::Transform* parent) -> GameObject& {
                                        auto& go = e.CreateGameObjectWith<RectTransform>("Text", parent);
                                        RectOf(go).set_sizeDelta({60, 30});
                                        go.AddComponent<Text>();
                                        return go;
                                    }};
    return t;
}

// A world-space bar with a fill, the red bar, a number, the three text pools and the debuff
// looks, as a combatant carries it.
struct Bar {
    engine::Engine& e;
    HealthbarCanvas* bar = nullptr;
    Image* fill = nullptr;
    Image* red = nullptr;
    Text* number = nullptr;
    GameObject* bleed = nullptr;
    GameObject* poison = nullptr;

    explicit Bar(engine::Engine& engine, engine::Vector3 at = {}) : e(engine) {
        // Open while the parts are made and the fields of the component are set, and closed by the
        // reset below before the first frame runs.
        std::optional<engine::Engine::BuildScope> build(std::in_place, e);
        auto& root = e.CreateGameObjectWith<RectTransform>("HpBar");
        root.transform().set_position(at);
        // At this scale the 100 by 20 rectangle is 2 by 0.4 world units.
        root.transform().set_localScale({0.02f, 0.02f, 0.02f});
        root.AddComponent<engine::Canvas>().renderMode = engine::Canvas::RenderMode::WorldSpace;
        RectOf(root).set_sizeDelta({100, 20});
        // Red is created before the fill, so the fill draws on top of it and red shows only where
        // the fill has shrunk away. Swapping the two lines would hide the fill.
        red = &Part(root, "FillRed", "hpbar_fill_lag");
        fill = &Part(root, "Fill", "hpbar_fill_player");
        auto& numberGo = e.CreateGameObjectWith<RectTransform>("Number", &root.transform());
        number = &numberGo.AddComponent<Text>();
        bleed = &e.CreateGameObjectWith<RectTransform>("Bleed", &root.transform());
        auto& bleedFill = Part(*bleed, "Fill", "hpbar_fill_lag");
        bleed->SetActive(false);
        // The poison parent stays active and only its three stacks start hidden, whereas bleed is
        // hidden as a whole.
        poison = &e.CreateGameObjectWith<RectTransform>("Poison", &root.transform());
        for (int i = 0; i < 3; ++i)
            e.CreateGameObjectWith<RectTransform>("Stack", &poison->transform()).SetActive(false);
        bar = &root.AddComponent<HealthbarCanvas>();
        bar->fill = fill;
        bar->fillRed = red;
        bar->healtBarNumber = number;
        // One template serves all three pools, so a text's kind is told by the pool it sits in and
        // by its markup.
        bar->damageTextTemplate = bar->damageTextTemplateDOT = bar->healingTextTemplate = &TextTemplate();
        bar->bleedBar_parent = bleed;
        bar->bleedBar = &bleedFill;
        bar->poisonDebuffStacks = poison;
        build.reset();
        e.RunFrames(1);
    }
    Image& Part(GameObject& parent, const char* name, const char* sprite) {
        auto& go = e.CreateGameObjectWith<RectTransform>(name, &parent.transform());
        RectOf(go).set_sizeDelta({100, 20});
        auto& image = go.AddComponent<Image>();
        image.sprite = engine::MakeSprite(sprite);
        // Only a filled image responds to fillAmount: at 0.5 the left half is drawn.
        image.type = Image::Type::Filled;
        image.fillMethod = Image::FillMethod::Horizontal;
        return image;
    }
    // The texts shown now, of one pool.
    static std::vector<std::string> Shown(const std::vector<engine::Ref<Text>>& pool) {
        std::vector<std::string> out;
        // Finished texts stay in the pool as inactive objects, so being in the pool doesn't mean
        // being visible.
        for (const auto& t : pool)
            if (t && t->gameObject().activeInHierarchy()) out.push_back(t->text());
        return out;
    }
};

} // namespace

// The checks fall at 0.9, 1.25 and 1.55 s after the first hit. Red is still full at 0.9, so the
// wait is at least that long. Had the second hit at 0.5 s restarted it, red would still be full at
// 1.4, yet it must already be moving at 1.25.
TEST(HealthBar, TheRedBarWaitsAfterTheFirstHitOfABurstThenCatchesUpInHalfASecond) {
    engine::Engine e;
    Bar b(e);
    b.bar->SetFill(0.6f);
    EXPECT_FLOAT_EQ(b.fill->fillAmount, 0.6f);
    e.RunSeconds(0.5f);
    b.bar->SetFill(0.4f); // within the wait: it does not start again
    e.RunSeconds(0.4f);
    EXPECT_FLOAT_EQ(b.red->fillAmount, 1) << "still showing the health lost";
    e.RunSeconds(0.35f);
    EXPECT_LT(b.red->fillAmount, 1);
    EXPECT_GT(b.red->fillAmount, 0.4f) << "on its way";
    e.RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(b.red->fillAmount, 0.4f) << "caught up with the fill";
    EXPECT_TRUE(b.bar->redCaughtUp());
}

TEST(HealthBar, TheNumberShowsWholeHealthRoundedUpAndNeverBelowZero) {
    engine::Engine e;
    Bar b(e);
    // 12.2 rounds up to 13, 7 stays 7 and doesn't become 8, and -3.5 is held at 0.
    for (auto [health, shown] : {std::pair{-3.5f, "0"}, std::pair{12.2f, "13"}, std::pair{7.0f, "7"}}) {
        b.bar->SetFill(0.5f, health);
        EXPECT_EQ(b.number->text(), shown) << health;
    }
}

TEST(HealthBar, EachKindOfChangeShowsItsOwnText) {
    struct Case {
        const char* what;
        float dealt;
        bool isDot, wasCrit, isHealing;
        const char* damage;
        const char* dot;
        const char* healing;
    };
    // A hit of 4.2 rounds up to 5, while 3.7 over time rounds down to 3. A heal of 0.3 counts as
    // too small and lands in the damage pool as 1, despite its healing flag.
    for (const Case& c :
         {Case{"a hit", 4.2f, false, false, false, "5", "", ""},
          Case{"a critical hit", 4.2f, false, true, false, "<color=#FFEB04>5!</color>", "", ""},
          Case{"damage over time", 3.7f, true, false, false, "", "3", ""},
          Case{"a heal", 5, false, false, true, "", "", "<color=#00FF00>5</color>"},
          Case{"a heal too small to show as one", 0.3f, false, false, true, "1", "", ""},
          Case{"nothing dealt", 0, false, false, false, "", "", ""}}) {
        SCOPED_TRACE(c.what);
        // A new engine for each case, so the pools start empty and hold only this case's text.
        engine::Engine e;
        Bar b(e);
        b.bar->SetFill(0.25f, 10, c.dealt, c.isDot, c.wasCrit, c.isHealing);
        EXPECT_FLOAT_EQ(b.fill->fillAmount, 0.25f) << "the bar changes either way";
        EXPECT_EQ(b.number->text(), "10");
        auto one = [](const char* s) {
            return *s ? std::vector<std::string>{s} : std::vector<std::string>{};
        };
        EXPECT_EQ(Bar::Shown(b.bar->damageTextSlots()), one(c.damage));
        EXPECT_EQ(Bar::Shown(b.bar->damageTextSlotsDOT()), one(c.dot));
        EXPECT_EQ(Bar::Shown(b.bar->healingTextSlots()), one(c.healing));
    }
}

TEST(HealthBar, TextsRiseFadeAndGoAndAFullPoolReusesItsFirstSlot) {
    engine::Engine e;
    Bar b(e);
    const auto& slots = b.bar->damageTextSlots();
    ASSERT_EQ(slots.size(), 7u);
    // No frame runs between the calls, so none of the first seven can finish and free its slot.
    // They fill slots 0 to 6, and the eighth goes back to slot 0 and replaces the "1".
    for (int i = 1; i <= 8; ++i)
        b.bar->ShowDamageText(static_cast<float>(i));
    EXPECT_EQ(slots[0]->text(), "8") << "the eighth text takes the first slot";
    EXPECT_EQ(slots[1]->text(), "2");
    // Read before time moves on, so the rise is measured from where the text starts.
    const float y0 = slots[0]->rectTransform()->anchoredPosition().y;
    e.RunSeconds(0.3f);
    EXPECT_GT(slots[0]->rectTransform()->anchoredPosition().y, y0 + 10) << "rising";
    EXPECT_LT(slots[0]->color.a, 1) << "fading";
    // 0.3 + 0.5 = 0.8 s, past the two thirds of a second a text lasts.
    e.RunSeconds(0.5f);
    EXPECT_TRUE(Bar::Shown(slots).empty()) << "gone after two thirds of a second";
}

TEST(HealthBar, BleedAndPoisonShowOnlyWhileTheyLast) {
    engine::Engine e;
    Bar b(e);
    b.bar->UpdateBleed(0.5f, true);
    EXPECT_TRUE(b.bleed->activeSelf());
    EXPECT_FLOAT_EQ(b.bar->bleedBar->fillAmount, 0.5f);
    b.bar->UpdateBleed(0);
    EXPECT_FALSE(b.bleed->activeSelf());

    // Reads the three stacks in child order, so the result also shows that they light up from the
    // first one on.
    auto active = [&] {
        std::vector<bool> on;
        for (int i = 0; i < 3; ++i)
            on.push_back(b.poison->transform().GetChild(i)->gameObject().activeSelf());
        return on;
    };
    b.bar->UpdatePoisonStacks(2, 3);
    EXPECT_EQ(active(), (std::vector<bool>{true, true, false}));
    // The stack pops in by scaling, so its size is checked only once the pop is over and must be
    // exactly 1.
    e.RunSeconds(0.5f);
    EXPECT_EQ(b.poison->transform().GetChild(0)->localScale(), engine::Vector3(1, 1, 1))
        << "popped in and settled";
    // Going from 2 to 1 has to hide the second stack again, not just leave it lit.
    b.bar->UpdatePoisonStacks(1, 3);
    EXPECT_EQ(active(), (std::vector<bool>{true, false, false}));
}

TEST(HealthBarDraw, AfterAHitTheLostHealthShowsRedUntilTheBarCatchesUp) {
    drawn::Window w;
    REQUIRE_WINDOW(w);
    w.camera->backgroundColor = engine::Color(0, 0, 1, 1);
    Bar b(*w.engine);
    // The bar is 2 world units wide around the origin; three quarters along it lies in the part lost.
    const SDL_Point lost = w.Pixel({0.5f, 0, 0});
    // This point is a quarter of the way along, inside the half that stays filled, while the other
    // at three quarters falls in the half that is lost.
    const SDL_Point kept = w.Pixel({-0.5f, 0, 0});
    drawn::Picture full = w.Shoot();
    ASSERT_TRUE(full);
    // At full health this spot has both bars on it, so the colour read is the fill lying over the
    // red.
    const Uint32 fillColour = full.At(lost.x, lost.y);
    ASSERT_NE(fillColour, 0x0000ffu) << "the bar is drawn there";
    b.bar->SetFill(0.5f);
    drawn::Picture hit = w.Shoot();
    ASSERT_TRUE(hit);
    const Uint32 lag = hit.At(lost.x, lost.y);
    // The background is pure blue, so a strong red here can't be the world showing through.
    EXPECT_GT(drawn::Picture::Red(lag), 200) << "red where health was just lost";
    EXPECT_LT(drawn::Picture::Green(lag), 140);
    EXPECT_EQ(hit.At(kept.x, kept.y), fillColour) << "the health kept is the fill";
    // Long enough for the wait and the half-second catch-up. Both bars then end at the middle, and
    // the lost point shows bare background.
    w.engine->RunSeconds(2);
    drawn::Picture later = w.Shoot();
    ASSERT_TRUE(later);
    EXPECT_EQ(later.At(lost.x, lost.y), 0x0000ffu) << "the red has caught up with the fill";
}
