/*
 * Fills the debug menu with entries and keeps their titles in step with two flags, isHidden and
 * allUIHidden. The base class's Awake asks for the entries through CreateAllInputs. A press on one
 * of the two buttons flips its flag and retitles it, but what is seen on screen changes only when
 * the menu is next expanded or collapsed. Currency fields go straight to PlayerData.
 */
#include "game/devtools/DebugMenu.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "game/data/CurrencyType.h"
#include "game/data/PlayerData.h"

#include <array>

namespace {

// Every currency, in declaration order.
constexpr std::array kCurrencies{CurrencyType::Coins};

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

} // namespace

void DebugMenu::Awake() {
    // The base leaves the menu expanded, with titles made while isHidden was still false. So the
    // flag is set, the titles are redone, and one more toggle flips isActive from true to false:
    // the menu starts collapsed and see-through.
    DebugMenuBase::Awake();
    isActive = true;
    isHidden = true;
    RefreshTitles();
    ClickedToggleActive();
}

void DebugMenu::RefreshTitles() {
    if (toggleHideMenu && toggleHideMenu->title)
        toggleHideMenu->title->set_text(std::string("Toggle Debug menu hidden: ") + TrueFalse(isHidden));
    if (toggleHideAllUI && toggleHideAllUI->title)
        toggleHideAllUI->title->set_text(std::string("Toggle All UI hidden: ") + TrueFalse(allUIHidden));
}

void DebugMenu::CreateAllInputs() {
    engine::Ref<DebugMenu> self(*this);
    if (auto* b = CreateButton(std::string("Toggle Debug menu hidden: ") + TrueFalse(isHidden), [self] {
            if (!self) return;
            self->isHidden = !self->isHidden;
            self->RefreshTitles();
        }))
        toggleHideMenu = engine::Ref<DebugButton>(*b);
    if (auto* b = CreateButton(std::string("Toggle All UI hidden: ") + TrueFalse(allUIHidden), [self] {
            if (!self) return;
            self->allUIHidden = !self->allUIHidden;
            self->RefreshTitles();
        }))
        toggleHideAllUI = engine::Ref<DebugButton>(*b);
    for (CurrencyType type : kCurrencies)
        CreateInput(CurrencyTypeName(type), std::function<void(int)>([type](int amount) {
                        PlayerData::Currency::SetCurrencyAmount(type, amount);
                    }),
                    std::function<int()>([type] { return PlayerData::Currency::GetCurrencyAmount(type); }));
}

void DebugMenu::ClickedToggleActive() {
    DebugMenuBase::ClickedToggleActive();
    // With allUIHidden true, collapsing the menu gives opacity 0 and expanding it gives 1 again,
    // so the way back stays visible.
    if (allUIGroup) allUIGroup->alpha = !isActive && allUIHidden ? 0.0f : 1.0f;
}

void DebugMenu::Update() {
    auto* input = engine().FindSystem<engine::Input>();
    if (!input || !input->GetKeyDown("H")) return;
    // The search takes in switched-off objects too, since a second press of H has to find the
    // hidden canvas to show it again.
    for (engine::GameObject* go : engine().AllObjects(true))
        if (go->name() == kBannersName) {
            go->SetActive(!go->activeSelf());
            return;
        }
}
