#pragma once
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/foundation/RoutineHelper.h"
#include "game/foundation/SingletonCreate.h"
#include "game/ui/UI_ElementBase.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The generic screen controller: owns the panels, popups and overlays, opens and closes them by
// enumeration value, counts running element animations to block touches while they play, and
// fades the screen to black. `T` is the concrete controller; it supplies `NameOf` for each of
// the three enumerations `Y` (panels), `U` (popups) and `W` (overlays).
template <class T, class Y, class U, class W> class CanvasControllerBase : public SingletonCreate<T> {
  public:
    using Callback = std::function<void()>;

    // Element objects; each object's name matches one enumeration value (any letter case).
    std::vector<engine::Ref<engine::GameObject>> panels;
    std::vector<engine::Ref<engine::GameObject>> popups;
    std::vector<engine::Ref<engine::GameObject>> overlays;
    // Covers the interface and swallows touches while active.
    engine::Ref<engine::GameObject> interactionBlocker;
    // The interface surface.
    engine::Ref<engine::Canvas> canvas;
    // Full-screen image the fades use.
    engine::Ref<engine::Image> fadeToBlackImage;

    // Running element animations (opening or closing).
    static int AnimationCount() { return _animationCount; }
    // Stores the count (a negative one as 0) and shows the blocker exactly while it is above 0.
    static void set_AnimationCount(int value) {
        if (value < 0) {
            engine::Log::Error("Negative animationCount!");
            value = 0;
        }
        _animationCount = value;
        if (T* c = Live(); c && c->interactionBlocker) c->interactionBlocker->SetActive(_animationCount > 0);
    }
    // Grows each time a controller instance resets the count, so holds taken before are void.
    static unsigned AnimationCountEpoch() { return _countEpoch; }

    // Shows one panel (the others close at once); `onComplete` runs when it later finishes closing.
    static void Open(Y panel, Callback onComplete = nullptr) {
        if (T* c = T::Instance())
            c->OpenExclusive(c->panels, T::NameOf(panel), "No panel with name: ", std::move(onComplete));
    }
    // Shows one popup (the others close at once); `onComplete` runs when it later finishes closing.
    static void Open(U popup, Callback onComplete = nullptr) {
        if (T* c = T::Instance())
            c->OpenExclusive(c->popups, T::NameOf(popup), "No Popup with name: ", std::move(onComplete));
    }
    // Shows an overlay; the others stay as they are.
    static void Open(W overlay) {
        T* c = T::Instance();
        if (!c) return;
        const std::string name = T::NameOf(overlay);
        engine::GameObject* go = Find(c->overlays, name);
        if (!go) {
            engine::Log::Error("No Overlay with name: " + name);
            return;
        }
        if (go->activeSelf()) engine::Log::Error("Overlay already opened! " + name);
        go->SetActive(true);
    }

    // Closes a panel with its animation. A panel that is not open runs the callback at once.
    static void ClosePanel(Y panel, Callback onCloseCompleteAction = nullptr) {
        T* c = T::Instance();
        if (!c) return;
        engine::GameObject* go = Find(c->panels, T::NameOf(panel));
        if (!go) return;
        if (go->activeSelf()) {
            CloseElement(*go, std::move(onCloseCompleteAction));
        } else if (onCloseCompleteAction) {
            onCloseCompleteAction();
        }
    }
    // Closes a popup with its animation. A value without a popup runs the callback at once.
    static void ClosePopup(U popup, Callback onCloseCompleteAction = nullptr) {
        T* c = T::Instance();
        if (!c) return;
        CloseOther(c->popups, T::NameOf(popup), std::move(onCloseCompleteAction));
    }
    // Closes an overlay with its animation. A value without an overlay runs the callback at once.
    static void CloseOverlay(W overlay, Callback onCloseCompleteAction = nullptr) {
        T* c = T::Instance();
        if (!c) return;
        CloseOther(c->overlays, T::NameOf(overlay), std::move(onCloseCompleteAction));
    }

    // Deactivate every active element of that kind at once: no animation, no callback.
    void CloseAllPanels() { DeactivateAll(panels); }
    void CloseAllPopups() { DeactivateAll(popups); }
    void CloseAllOverlays() { DeactivateAll(overlays); }

    // The first element of that kind (open or not) that carries an `R`.
    template <class R> static R* GetPanel() { return Get<R>(&CanvasControllerBase::panels); }
    template <class R> static R* GetPopup() { return Get<R>(&CanvasControllerBase::popups); }
    template <class R> static R* GetOverlay() { return Get<R>(&CanvasControllerBase::overlays); }

    // Fades to black over 0.5 s of real time; the black stays shown.
    static void FadeOut(Callback onFadedOut = nullptr) {
        T* c = T::Instance();
        if (!c) return;
        c->Fade(0, 1, false, std::move(onFadedOut));
    }
    // Fades from black over 0.5 s of real time, then hides the image.
    static void FadeIn(Callback onFadedIn = nullptr) {
        T* c = T::Instance();
        if (!c) return;
        c->Fade(1, 0, true, std::move(onFadedIn));
    }
    // Fades to black, runs `onFadedOut`, then fades back and runs `onComplete`.
    static void FadeInOut(Callback onFadedOut, Callback onComplete = nullptr) {
        FadeOut([onFadedOut = std::move(onFadedOut), onComplete = std::move(onComplete)]() mutable {
            if (onFadedOut) onFadedOut();
            FadeIn(std::move(onComplete));
        });
    }
    static void HideFade() {
        if (T* c = T::Instance(); c && c->fadeToBlackImage)
            c->fadeToBlackImage->gameObject().SetActive(false);
    }
    static void ShowFullFade() {
        T* c = T::Instance();
        if (!c || !c->fadeToBlackImage) return;
        c->fadeToBlackImage->gameObject().SetActive(true);
        c->fadeToBlackImage->color.a = 1;
    }

    // The element object for a name, ignoring letter case; the first match wins.
    static engine::GameObject* Find(const std::vector<engine::Ref<engine::GameObject>>& list,
                                    std::string_view name) {
        for (auto& ref : list)
            if (ref && EqualsIgnoreCase(ref->name(), name)) return ref.get();
        return nullptr;
    }

  protected:
    // The instance that becomes the singleton hides the popups, the blocker and the fade, and
    // draws its surface through the camera.
    void Awake() override {
        SingletonCreate<T>::Awake();
        if (SingletonCreate<T>::instance().get() != static_cast<T*>(this)) return;
        DeactivateAll(popups);
        ++_countEpoch;
        set_AnimationCount(0);
        if (canvas) {
            canvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceCamera;
            canvas->worldCamera = engine::Camera::Main(this->engine());
        }
        if (fadeToBlackImage) fadeToBlackImage->gameObject().SetActive(false);
    }

  private:
    static T* Live() { return SingletonCreate<T>::instance().get(); }

    static bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
        return std::ranges::equal(a, b, [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        });
    }

    static void DeactivateAll(const std::vector<engine::Ref<engine::GameObject>>& list) {
        for (auto& ref : list)
            if (ref && ref->activeSelf()) ref->SetActive(false);
    }

    void OpenExclusive(const std::vector<engine::Ref<engine::GameObject>>& list, const std::string& name,
                       const char* missing, Callback onComplete) {
        DeactivateAll(list);
        engine::GameObject* go = Find(list, name);
        if (!go) {
            engine::Log::Error(missing + name);
            return;
        }
        engine::Ref<engine::GameObject> keep(go);
        go->SetActive(true);
        if (!keep || !onComplete) return;
        if (auto* element = go->GetComponent<UI_ElementBase>())
            element->onCloseAction.push_back(std::move(onComplete));
    }

    static void CloseElement(engine::GameObject& go, Callback onComplete) {
        if (auto* element = go.GetComponent<UI_ElementBase>()) element->Close(std::move(onComplete));
    }

    // Popups and overlays: a missing element runs the callback at once, an inactive one does nothing.
    static void CloseOther(const std::vector<engine::Ref<engine::GameObject>>& list, const std::string& name,
                           Callback onComplete) {
        engine::GameObject* go = Find(list, name);
        if (!go) {
            if (onComplete) onComplete();
            return;
        }
        if (go->activeSelf()) CloseElement(*go, std::move(onComplete));
    }

    template <class R>
    static R* Get(std::vector<engine::Ref<engine::GameObject>> CanvasControllerBase::*list) {
        T* c = T::Instance();
        if (!c) return nullptr;
        for (auto& ref : c->*list)
            if (ref)
                if (R* r = ref->template GetComponent<R>()) return r;
        return nullptr;
    }

    void Fade(float from, float to, bool hideAtEnd, Callback onDone) {
        if (!fadeToBlackImage) {
            if (onDone) onDone();
            return;
        }
        engine::Ref<engine::Image> image = fadeToBlackImage;
        image->color.a = from;
        image->gameObject().SetActive(true);
        RoutineHelper::LerpFloat(
            from, to, 0.5f,
            [image](float a) {
                if (image) image->color.a = a;
            },
            [image, hideAtEnd, onDone = std::move(onDone)](float) {
                if (image && hideAtEnd) image->gameObject().SetActive(false);
                if (onDone) onDone();
            },
            true);
    }

    static inline int _animationCount = 0;
    static inline unsigned _countEpoch = 1;
};
