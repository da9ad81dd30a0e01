/*
 * Checks the order in which queued popups open and what closing one does to the rest. Queueing
 * into an empty queue opens the popup at once, while later entries wait until a close completes
 * the one on screen. The tests drive closes through CanvasController, then compare the rig's
 * recorded openings with the popups' open state and the queue's remaining entries.
 */
#include "ScreenRig.h"
#include "engine/core/Log.h"

using engine::LogCapture;
using engine::LogLevel;
using screentest::Kind;
using screentest::ScreenRig;
using Popups = CanvasController::Popups;

namespace {

struct QueueRig : ScreenRig {
    QueueRig()
        : ScreenRig({{Kind::Popup, "Settings"}, {Kind::Popup, "Pause"}, {Kind::Popup, "LevelStart"}}) {}
    // Queues a popup whose opening is recorded.
    void Queue(Popups popup, const std::string& name, bool first = false) {
        // Captures popup and name by value because a waiting entry runs this after Queue has
        // returned. It also holds the rig pointer, so the rig must outlive any entry that can
        // still open.
        auto open = [this, popup, name] {
            calls.push_back("open " + name);
            CanvasController::Open(popup);
        };
        if (first)
            UIQueue::InsertFirst(Element(name), open);
        else
            UIQueue::AddToQueue(Element(name), open);
    }
};

} // namespace

TEST(UIQueue, EntriesOpenOneAfterAnother) {
    QueueRig rig;
    rig.Queue(Popups::Settings, "Settings");
    rig.Queue(Popups::Pause, "Pause");
    EXPECT_EQ(rig.calls, std::vector<std::string>{"open Settings"});
    EXPECT_TRUE(rig.IsOpen("Settings"));
    EXPECT_FALSE(rig.IsOpen("Pause"));

    LogCapture log;
    CanvasController::ClosePopup(Popups::Settings);
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"open Settings", "open Pause"}));
    EXPECT_TRUE(rig.IsOpen("Pause"));
    CanvasController::ClosePopup(Popups::Pause);
    EXPECT_FALSE(UIQueue::HasQueue());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(UIQueue, InsertingBeforeTheShownEntryOpensItOnlyAfterTheShownOneCloses) {
    QueueRig rig;
    rig.Queue(Popups::Settings, "Settings");
    rig.Queue(Popups::Pause, "Pause");
    // Goes ahead of Settings, which is already showing, so nothing opens yet and calls keeps its
    // single record.
    rig.Queue(Popups::LevelStart, "LevelStart", true);
    EXPECT_EQ(rig.calls, std::vector<std::string>{"open Settings"});

    LogCapture log;
    CanvasController::ClosePopup(Popups::Settings);
    // The close comes from Settings while LevelStart is ahead of it, hence the error, yet the
    // queue still moves on to LevelStart and then Pause.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Completing UI Queue out of order!!!!"));
    EXPECT_TRUE(rig.IsOpen("LevelStart"));
    CanvasController::ClosePopup(Popups::LevelStart);
    EXPECT_TRUE(rig.IsOpen("Pause"));
    EXPECT_EQ(rig.calls, (std::vector<std::string>{"open Settings", "open LevelStart", "open Pause"}));
}

TEST(UIQueue, InsertFirstIntoAnEmptyQueueOpensAtOnce) {
    QueueRig rig;
    rig.Queue(Popups::Pause, "Pause", true);
    EXPECT_TRUE(rig.IsOpen("Pause"));
    // An entry stays queued while its popup is shown; only completing or clearing removes it.
    EXPECT_TRUE(UIQueue::HasQueue());
}

TEST(UIQueue, AfterClearingClosingAQueuedElementOpensNothing) {
    QueueRig rig;
    rig.Queue(Popups::Settings, "Settings");
    rig.Queue(Popups::Pause, "Pause");
    UIQueue::ClearQueue();
    EXPECT_FALSE(UIQueue::HasQueue());
    // The close hook must go along with the entries, since Settings is still open and its later
    // close would otherwise reach the queue.
    EXPECT_TRUE(rig.Element("Settings").onCloseQueueAction.empty());
    LogCapture log;
    CanvasController::ClosePopup(Popups::Settings);
    EXPECT_FALSE(rig.IsOpen("Pause"));
    EXPECT_EQ(rig.calls, std::vector<std::string>{"open Settings"});
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(UIQueue, OneEntryIsCompletedPerFinishedClose) {
    QueueRig rig;
    // The same popup twice: its first close completes the first entry and opens it again.
    rig.Queue(Popups::Settings, "Settings");
    rig.Queue(Popups::Settings, "Settings");
    CanvasController::ClosePopup(Popups::Settings);
    EXPECT_TRUE(rig.IsOpen("Settings"));
    // Two entries minus one completed leaves 1. If a single close completed both, the count would
    // be 0 and Settings would not have reopened.
    EXPECT_EQ(UIQueue::Entries().size(), 1u);
    CanvasController::ClosePopup(Popups::Settings);
    EXPECT_FALSE(rig.IsOpen("Settings"));
    EXPECT_FALSE(UIQueue::HasQueue());
}
