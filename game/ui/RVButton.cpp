/*
 * Keeps a rewarded-video button's look and its request flags. A tap moves it to Loading and raises
 * onRVLoading; the listener answers through SetClaimed or CancelRV. Enabling the button starts it
 * over, so a claim lasts only until then.
 */
#include "game/ui/RVButton.h"

#include "engine/core/Log.h"

namespace {
const char* StateName(RVButton::BtnState s) {
    switch (s) {
    case RVButton::BtnState::Ready:
        return "Ready";
    case RVButton::BtnState::Loading:
        return "Loading";
    case RVButton::BtnState::Complete:
        return "Complete";
    }
    // Reached only by a value outside the enum.
    return "Ready";
}
} // namespace

void RVButton::OnEnable() {
    engine::Log::Error("Subscribe events");
    SetBtnState(BtnState::Ready);
    rvClicked = rvStarted = rvWatched = false;
}

void RVButton::OnDisable() {
    engine::Log::Error("Unsubscribe events");
    rvClicked = rvStarted = rvWatched = false;
}

void RVButton::SetBtnState(BtnState state) {
    engine::Log::Error(std::string("Set btn state: ") + StateName(state));
    if (btn) btn->interactable = state == BtnState::Ready;
    if (btnReady) btnReady->SetActive(state == BtnState::Ready);
    if (btnLoading) btnLoading->SetActive(state == BtnState::Loading);
    if (btnComplete) btnComplete->SetActive(state == BtnState::Complete);
}

void RVButton::ClickedRV() {
    engine::Log::Error("ClickedRV");
    // Once claimed, further taps raise no request.
    if (rvWatched) return;
    // Flag and look are set before the event, so a listener that answers inside Invoke is not
    // overwritten afterwards.
    rvClicked = true;
    SetBtnState(BtnState::Loading);
    onRVLoading.Invoke();
}

void RVButton::CancelRV() {
    engine::Log::Error("CancelRV");
    rvClicked = false;
    rvStarted = false;
}

void RVButton::SetClaimed() {
    engine::Log::Error("SetAlreadyClaimed");
    rvWatched = true;
    SetBtnState(BtnState::Complete);
}

void ConnectDesktopRewardedVideo(RVButton& button) {
    // The listener keeps a checked reference, as the button may be gone when it runs. Each call
    // adds another listener, so connect a button once.
    engine::Ref<RVButton> ref(button);
    button.onRVLoading.AddListener([ref] {
        engine::Log::Info("Rewarded video: not available");
        if (ref) ref->CancelRV();
    });
}
