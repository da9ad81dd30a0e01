#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "game/ui/CanvasController.h"
#include "game/ui/ElementAnimations.h"
#include "game/ui/UIQueue.h"
#include "game/ui/UI_Overlay.h"
#include "game/ui/UI_Panel.h"
#include "game/ui/UI_Popup.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace screentest {

enum class Kind { Panel, Popup, Overlay };

// One element of the rig: its kind and name, whether it has the shared slide animator, and
// its own close state name (empty: none). `make` adds the element component (a plain panel,
// popup or overlay by default).
struct ElementSpec {
    using Maker = std::function<UI_ElementBase&(engine::GameObject&)>;
    ElementSpec(Kind k, std::string n, bool a = false, std::string c = "", Maker m = nullptr)
        : kind(k), name(std::move(n)), animated(a), closeName(std::move(c)), make(std::move(m)) {}
    // An element of a given component type.
    template <class T> static ElementSpec Of(Kind k, std::string n, bool a = false, std::string c = "") {
        return ElementSpec(k, std::move(n), a, std::move(c),
                           [](engine::GameObject& go) -> UI_ElementBase& { return go.AddComponent<T>(); });
    }
    Kind kind;
    std::string name;
    bool animated;
    std::string closeName;
    Maker make;
};

// What BuildScreens made.
struct Screens {
    CanvasController* controller = nullptr;
    engine::GameObject* blocker = nullptr;
    engine::Image* fade = nullptr;
};

// A controller on a canvas object with an interaction blocker, a fade image and the given
// elements, all made in one build scope so the controller's creation step sees them. Panels
// and overlays start closed; popups start open and the controller closes them.
inline Screens BuildScreens(engine::Engine& e, const std::vector<ElementSpec>& specs) {
    Screens s;
    engine::Engine::BuildScope scope(e);
    auto& root = e.CreateGameObject("Canvas");
    root.AddComponent<engine::Canvas>();
    s.controller = &root.AddComponent<CanvasController>();
    s.controller->canvas = root.GetComponent<engine::Canvas>();
    s.blocker = &e.CreateGameObject("Blocker", &root.transform());
    s.controller->interactionBlocker = s.blocker;
    auto& fadeGo = e.CreateGameObject("Fade", &root.transform());
    s.fade = &fadeGo.AddComponent<engine::Image>();
    s.fade->color = engine::Color::black();
    s.controller->fadeToBlackImage = s.fade;
    for (const auto& spec : specs) {
        auto& go = e.CreateGameObject(spec.name, &root.transform());
        UI_ElementBase* element = nullptr;
        if (spec.make) element = &spec.make(go);
        switch (spec.kind) {
        case Kind::Panel:
            if (!element) element = &go.AddComponent<UI_Panel>();
            s.controller->panels.emplace_back(go);
            break;
        case Kind::Popup:
            if (!element) element = &go.AddComponent<UI_Popup>();
            s.controller->popups.emplace_back(go);
            break;
        case Kind::Overlay:
            if (!element) element = &go.AddComponent<UI_Overlay>();
            s.controller->overlays.emplace_back(go);
            break;
        }
        element->animCloseName = spec.closeName;
        if (spec.animated) element->anim = element_animations::AddTo(go);
        go.SetActive(spec.kind == Kind::Popup);
    }
    return s;
}

// A test's screens in a fresh engine, with a note-taker for callbacks.
struct ScreenRig {
    engine::Engine e;
    CanvasController* controller = nullptr;
    engine::GameObject* blocker = nullptr;
    engine::Image* fade = nullptr;
    std::vector<std::string> calls;

    explicit ScreenRig(const std::vector<ElementSpec>& specs) {
        UIQueue::ClearQueue();
        Screens s = BuildScreens(e, specs);
        controller = s.controller;
        blocker = s.blocker;
        fade = s.fade;
    }
    ~ScreenRig() { UIQueue::ClearQueue(); }

    engine::GameObject& Object(const std::string& name) {
        for (auto* go : e.AllObjects())
            if (go->name() == name) return *go;
        ADD_FAILURE() << "no object " << name;
        return *blocker;
    }
    UI_ElementBase& Element(const std::string& name) { return *Object(name).GetComponent<UI_ElementBase>(); }
    template <class T> T& Get(const std::string& name) { return *Object(name).GetComponent<T>(); }
    bool IsOpen(const std::string& name) { return Object(name).activeSelf(); }
    // A callback that records its name when it runs.
    std::function<void()> Note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
    // Real seconds, whatever the time scale.
    void Run(float seconds) { e.RunSeconds(seconds); }
};

} // namespace screentest
