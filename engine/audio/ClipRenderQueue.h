#pragma once
#include "engine/audio/AudioClip.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {

// Renders deferred clips on a worker thread, so nobody waits for synthesis: clips are made in
// the order asked, and one asked for again as urgent (it is starting to play) jumps the queue.
// The thread starts with the first clip that needs rendering, so a run that never listens has
// none. Destroying the queue drops what was not started and waits for the clip in hand.
class ClipRenderQueue {
  public:
    ClipRenderQueue() = default;
    ~ClipRenderQueue();
    ClipRenderQueue(const ClipRenderQueue&) = delete;
    ClipRenderQueue& operator=(const ClipRenderQueue&) = delete;

    // Queues a clip that is not rendered yet (rendered ones and nulls are passed over).
    void Add(AudioClipPtr clip, bool urgent = false);
    // Takes a clip off the queue if it has not been started yet.
    void Remove(const AudioClipPtr& clip);
    // Blocks until every queued clip is rendered.
    void Wait();
    // Clips queued or being rendered.
    size_t pending() const;

  private:
    void Run(std::stop_token stop);

    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable idle_;
    std::deque<AudioClipPtr> queue_;
    bool busy_ = false;
    // Last, so it is joined before the rest goes.
    std::jthread worker_;
};

} // namespace engine
