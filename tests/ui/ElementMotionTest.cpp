#include "ScreenRig.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"

using screentest::Kind;
using screentest::ScreenRig;
using Popups = CanvasController::Popups;

namespace {

// Counts the close completions of a popup and notes the frame of each.
class CountingPopup : public UI_Popup {
  public:
    std::vector<int> closedAt;
    void CloseAnimationComplete() override {
        closedAt.push_back(engine().time().frameCount());
        UI_Popup::CloseAnimationComplete();
    }
};

float Y(engine::GameObject& go) {
    return go.transform().localPosition().y;
}
float Alpha(engine::GameObject& go) {
    return go.GetComponent<engine::CanvasGroup>()->alpha;
}

} // namespace

TEST(ElementMotion, APopupSlidesInAndOutOnRealTimeAndCompletesItsCloseOnceAtTheEnd) {
    ScreenRig rig(
        {screentest::ElementSpec::Of<CountingPopup>(Kind::Popup, "Pause", true, "PopupSlideClosed")});
    auto& go = rig.Object("Pause");
    auto& popup = rig.Get<CountingPopup>("Pause");
    rig.e.time().set_timeScale(0);

    CanvasController::Open(Popups::Pause);
    rig.e.Step();
    EXPECT_LT(Y(go), -100) << "starts below its place";
    EXPECT_LT(Alpha(go), 0.5f);
    rig.Run(element_animations::kOpenSeconds + 0.1f);
    EXPECT_NEAR(Y(go), 0, 1e-3f);
    EXPECT_NEAR(Alpha(go), 1, 1e-3f);
    EXPECT_EQ(go.transform().localScale(), engine::Vector3(1, 1, 1));

    const int closeStart = rig.e.time().frameCount();
    CanvasController::ClosePopup(Popups::Pause, rig.Note("closed"));
    rig.e.RunFrames(4);
    EXPECT_LT(Y(go), -10) << "sinks while the game stands still";
    EXPECT_LT(Alpha(go), 1);
    rig.Run(element_animations::kCloseSeconds + 0.5f);
    // 0.3 s at 30 frames a second: the end event comes on the ninth frame after the close.
    ASSERT_EQ(popup.closedAt.size(), 1u);
    EXPECT_EQ(popup.closedAt[0], closeStart + 9);
    EXPECT_EQ(rig.calls, std::vector<std::string>{"closed"});
    EXPECT_FALSE(rig.IsOpen("Pause"));
    EXPECT_EQ(CanvasController::AnimationCount(), 0);
    EXPECT_NEAR(Y(go), 0, 1e-3f) << "a closed element is left at its place";
    EXPECT_NEAR(Alpha(go), 1, 1e-3f);

    CanvasController::Open(Popups::Pause);
    rig.e.Step();
    EXPECT_LT(Y(go), -100) << "opening again slides in anew";
}
