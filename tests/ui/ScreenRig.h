#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "game/ui/CanvasController.h"
#include "game/ui/ElementAnimations.h"
#include "game/ui/UIQueue.h"
#include "game/ui/UI_Overlay.h"
#include "game/ui/UI_Panel.h"
#include "game/ui/UI_Popup.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace screentest {

enum class Kind { Panel, Popup, Overlay };

// One element of the rig: its kind and name, whether it has the shared slide animator, and
// its own close state name (empty: none).
struct ElementSpec {
    ElementSpec(Kind k, std::string n, bool a = false, std::string c = "")
        : kind(k), name(std::move(n)), animated(a), closeName(std::move(c)) {}
    Kind kind;
    std::string name;
    bool animated;
    std::string closeName;
};

// A controller on a canvas object with an interaction blocker, a fade image and the given
// elements, all made in one build scope so the controller's creation step sees them.
struct ScreenRig {
    engine::Engine e;
    CanvasController* controller = nullptr;
    engine::GameObject* blocker = nullptr;
    engine::Image* fade = nullptr;
    std::vector<std::string> calls;

    explicit ScreenRig(const std::vector<ElementSpec>& specs) {
        UIQueue::ClearQueue();
        engine::Engine::BuildScope scope(e);
        auto& root = e.CreateGameObject("Canvas");
        root.AddComponent<engine::Canvas>();
        controller = &root.AddComponent<CanvasController>();
        controller->canvas = root.GetComponent<engine::Canvas>();
        blocker = &e.CreateGameObject("Blocker", &root.transform());
        controller->interactionBlocker = blocker;
        auto& fadeGo = e.CreateGameObject("Fade", &root.transform());
        fade = &fadeGo.AddComponent<engine::Image>();
        fade->color = engine::Color::black();
        controller->fadeToBlackImage = fade;
        for (const auto& s : specs)
            Add(s, root);
    }
    ~ScreenRig() { UIQueue::ClearQueue(); }

    engine::GameObject& Object(const std::string& name) {
        for (auto* go : e.AllObjects())
            if (go->name() == name) return *go;
        ADD_FAILURE() << "no object " << name;
        return *blocker;
    }
    UI_ElementBase& Element(const std::string& name) { return *Object(name).GetComponent<UI_ElementBase>(); }
    bool IsOpen(const std::string& name) { return Object(name).activeSelf(); }
    // A callback that records its name when it runs.
    std::function<void()> Note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
    // Real seconds, whatever the time scale.
    void Run(float seconds) { e.RunSeconds(seconds); }

  private:
    void Add(const ElementSpec& s, engine::GameObject& root) {
        auto& go = e.CreateGameObject(s.name, &root.transform());
        UI_ElementBase* element = nullptr;
        switch (s.kind) {
        case Kind::Panel:
            element = &go.AddComponent<UI_Panel>();
            controller->panels.emplace_back(go);
            break;
        case Kind::Popup:
            element = &go.AddComponent<UI_Popup>();
            controller->popups.emplace_back(go);
            break;
        case Kind::Overlay:
            element = &go.AddComponent<UI_Overlay>();
            controller->overlays.emplace_back(go);
            break;
        }
        element->animCloseName = s.closeName;
        if (s.animated) element->anim = element_animations::AddTo(go);
        // Panels and overlays keep the state the scene gives them: closed here.
        go.SetActive(s.kind == Kind::Popup);
    }
};

} // namespace screentest
