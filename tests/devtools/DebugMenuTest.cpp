/*
 * Drives the debug menus through their buttons, text fields and a key on a bare engine, and checks
 * what the labels show and what reaches the saved coins or the bound variables. The fixture points
 * the save at a memory store and builds each menu from templates put together here, so no scene is
 * loaded. A test clicks by invoking onClick and types by calling Submit, then reads the outcome at
 * once. Only the key test has to run frames, since a pressed key is not acted on inside the call.
 */
#include "game/devtools/DebugMenu.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"

#include <gtest/gtest.h>

namespace {

// The factory fills `button` and `title` by hand: the tests click through the first and read the
// label through the second. The label sits on a child object, so the button's own object carries
// no text.
engine::Template ButtonTemplate() {
    return {"Button", [](engine::Engine& e, engine::Transform* parent) -> engine::GameObject& {
                auto& go = e.CreateGameObject("DebugButton", parent);
                auto& b = go.AddComponent<DebugButton>();
                b.button = &go.AddComponent<engine::Button>();
                b.title = &e.CreateGameObject("Title", &go.transform()).AddComponent<engine::Text>();
                return go;
            }};
}

engine::Template InputTemplate() {
    return {"Input", [](engine::Engine& e, engine::Transform* parent) -> engine::GameObject& {
                auto& go = e.CreateGameObject("DebugInput", parent);
                auto& input = go.AddComponent<DebugInput>();
                input.titleText = &e.CreateGameObject("Title", &go.transform()).AddComponent<engine::Text>();
                auto& field = e.CreateGameObject("Field", &go.transform());
                input.inputField = &field.AddComponent<DebugInputField>();
                // The text component shares the field's object, while the title has an object of
                // its own, so the label and the typed value can never be mistaken for each other.
                input.inputField->textComponent = &field.AddComponent<engine::Text>();
                return go;
            }};
}

// A menu with one field of each kind over a float and a text it owns.
class ValueMenu : public DebugMenuBase {
  public:
    float speed = 1.5f;
    std::string name = "Ann";
    int floatCalls = 0;
    DebugInput* speedField = nullptr;
    DebugInput* nameField = nullptr;

  protected:
    // Keeps the two returned pointers so that a test can type into a field directly instead of
    // looking it up by its place in `elements`.
    void CreateAllInputs() override {
        // Counting the calls tells rejected text from text that happened to set the old value
        // again: both leave `speed` at 1.5, but only the second raises floatCalls.
        speedField = CreateInput("Speed", std::function<void(float)>([this](float v) {
                                     ++floatCalls;
                                     speed = v;
                                 }),
                                 std::function<float()>([this] { return speed; }));
        nameField = CreateInput(
            "Name", std::function<void(const std::string&)>([this](const std::string& v) { name = v; }),
            std::function<std::string()>([this] { return name; }));
    }
};

// The order of the members matters. The store must exist before the scope that refers to it, and
// the engine comes last, so it is destroyed first, while the save is still redirected.
struct DebugMenus : ::testing::Test {
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    engine::Engine engine{nullptr, 1};

    template <class M> M& Make() {
        // The scope stays open until both templates are set. They are assigned after AddComponent,
        // yet the tests find the menu's elements built as soon as Make returns.
        engine::Engine::BuildScope scope(engine);
        auto& go = engine.CreateGameObject("Menu");
        go.AddComponent<engine::CanvasGroup>();
        auto& menu = go.AddComponent<M>();
        menu.debugButtonTemplate = ButtonTemplate();
        menu.debugInputTemplate = InputTemplate();
        return menu;
    }
    static std::string Shown(const DebugInput& input) { return input.inputField->text(); }
};

TEST_F(DebugMenus, TheMenuIsInvisibleAfterCreationAndItsToggleShowsEveryEntry) {
    auto& menu = Make<DebugMenu>();
    ASSERT_TRUE(menu.debugButton);
    // Its toggle, two switches and one field per currency.
    ASSERT_EQ(menu.elements.size(), 4u);
    // Hiding works through the group's alpha, not by switching objects off: at alpha 0 the
    // toggle's own object is still active.
    EXPECT_EQ(menu.canvasGroup->alpha, 0.0f);
    EXPECT_EQ(menu.debugButton->title->text(), "Toggle debug menu");
    EXPECT_TRUE(menu.debugButton->gameObject().activeSelf());
    // Starts at 1 because element 0 is the toggle, which must stay active to open the menu again.
    for (size_t i = 1; i < menu.elements.size(); ++i)
        EXPECT_FALSE(menu.elements[i]->activeSelf()) << i;

    menu.debugButton->button->onClick.Invoke();
    EXPECT_EQ(menu.canvasGroup->alpha, 1.0f);
    for (auto& e : menu.elements)
        EXPECT_TRUE(e->activeSelf());
    // The switch still reads True although alpha is now 1: opening the menu shows it without
    // changing the hidden setting. After the click below turns the setting to False, collapsing
    // the menu leaves alpha at 1 instead of taking it back to 0.
    EXPECT_EQ(menu.toggleHideMenu->title->text(), "Toggle Debug menu hidden: True");
    menu.toggleHideMenu->button->onClick.Invoke();
    EXPECT_EQ(menu.toggleHideMenu->title->text(), "Toggle Debug menu hidden: False");
    EXPECT_EQ(menu.toggleHideAllUI->title->text(), "Toggle All UI hidden: False");

    // Collapsed again but no longer hidden: the toggle stays in sight.
    menu.debugButton->button->onClick.Invoke();
    EXPECT_EQ(menu.canvasGroup->alpha, 1.0f);
    EXPECT_FALSE(menu.elements[1]->activeSelf());
}

TEST_F(DebugMenus, TheCoinsFieldEditsTheSavedCoinsAndRejectsBadText) {
    // Saved before the menu is made, so the field has 750 to show from the start.
    PlayerData::Currency::SetCurrencyAmount(CurrencyType::Coins, 750);
    auto& menu = Make<DebugMenu>();
    menu.ClickedToggleActive();
    // Index 3 follows the toggle at 0 and the two switches at 1 and 2.
    auto* coins = menu.elements[3]->GetComponent<DebugInput>();
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->titleText->text(), "Coins");
    EXPECT_EQ(Shown(*coins), "750");
    coins->inputField->Submit("1234");
    EXPECT_EQ(PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins), 1234);
    EXPECT_EQ(Shown(*coins), "1234");
    // The whole text must be an integer. "12abc" begins with a good number and "1.5" is a good
    // float, yet both are refused like "abc" and the empty text: the save keeps 1234 and the field
    // goes back to showing it.
    for (const char* bad : {"abc", "12abc", "", "1.5"}) {
        coins->inputField->Submit(bad);
        EXPECT_EQ(PlayerData::Currency::GetCurrencyAmount(CurrencyType::Coins), 1234) << bad;
        EXPECT_EQ(Shown(*coins), "1234") << bad;
    }
    // Coins earned elsewhere show the next time the field is shown.
    PlayerData::Currency::SetCurrencyAmount(CurrencyType::Coins, 99);
    // The menu is open here, so the first call collapses it and the second shows it again, which
    // makes the field read 99 from the save.
    menu.ClickedToggleActive();
    menu.ClickedToggleActive();
    EXPECT_EQ(Shown(*coins), "99");
}

TEST_F(DebugMenus, AFloatFieldGivenAbcKeepsItsValueWhileATextFieldTakesAnything) {
    auto& menu = Make<ValueMenu>();
    ASSERT_NE(menu.speedField, nullptr);
    EXPECT_EQ(Shown(*menu.speedField), "1.5");
    menu.speedField->inputField->Submit("abc");
    EXPECT_EQ(menu.floatCalls, 0);
    EXPECT_EQ(menu.speed, 1.5f);
    EXPECT_EQ(Shown(*menu.speedField), "1.5");
    // -2.25, like 1.5 above, has an exact binary form, so the float can be compared with EXPECT_EQ
    // and its text comes back unchanged.
    menu.speedField->inputField->Submit("-2.25");
    EXPECT_EQ(menu.floatCalls, 1);
    EXPECT_EQ(menu.speed, -2.25f);
    EXPECT_EQ(Shown(*menu.speedField), "-2.25");
    menu.nameField->inputField->Submit("abc");
    EXPECT_EQ(menu.name, "abc");
    EXPECT_EQ(menu.elements.size(), 3u) << "its toggle and the two fields";
}

TEST_F(DebugMenus, HShowsAndHidesTheBannersCanvasAndDoesNothingWithoutOne) {
    Make<DebugMenu>();
    auto& input = engine.GetSystem<engine::Input>();
    input.PressKey("H");
    engine.RunFrames(2); // nothing to toggle, nothing breaks
    auto& banners = engine.CreateGameObject(DebugMenu::kBannersName);
    input.PressKey("H");
    engine.RunFrames(2);
    EXPECT_FALSE(banners.activeSelf());
    // The second press must find the canvas although the first one made it inactive. A search that
    // skipped inactive objects would leave it hidden for good.
    input.PressKey("H");
    engine.RunFrames(2);
    EXPECT_TRUE(banners.activeSelf());
}

} // namespace
