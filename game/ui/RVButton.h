#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEvent.h"

#include <string>

// A button that asks for a rewarded video and shows its progress. It shows no video itself:
// whatever serves videos listens to `onRVLoading` and answers with SetClaimed (watched to the
// end) or CancelRV (not shown or cancelled).
class RVButton : public engine::Component {
  public:
    enum class BtnState { Ready = 0, Loading = 1, Complete = 2 };

    std::string rvPlacementName;
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::GameObject> btnReady;
    engine::Ref<engine::GameObject> btnLoading;
    engine::Ref<engine::GameObject> btnComplete;
    // Offered to designers; the button itself never raises these two.
    engine::UiEvent<> onRVWatchedSuccess;
    engine::UiEvent<> onRVNotShown;
    // Raised when the player asks for the video.
    engine::UiEvent<> onRVLoading;
    bool rvClicked = false;
    bool rvStarted = false;
    bool rvWatched = false;

    bool IsTryingToShowRV() const { return rvClicked; }
    bool IsShowingRV() const { return rvStarted; }

    void OnEnable() override;
    void OnDisable() override;
    // Shows one of the three visuals; only Ready can be tapped.
    virtual void SetBtnState(BtnState state);
    // Bound to the button.
    void ClickedRV();
    // The video was not shown or was cancelled.
    void CancelRV();
    // The video was watched to the end.
    void SetClaimed();
};

// The desktop build has no video service: every request is answered "not available".
void ConnectDesktopRewardedVideo(RVButton& button);
