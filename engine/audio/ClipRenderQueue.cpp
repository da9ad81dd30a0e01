/*
 * Hands clips to one worker thread through a deque guarded by mutex_. Add fills it and starts the
 * thread, Run takes clips from the front and renders them with the lock released, and Wait sleeps
 * until the queue is empty and busy_ is false.
 */
#include "engine/audio/ClipRenderQueue.h"

#include <algorithm>

namespace engine {

ClipRenderQueue::~ClipRenderQueue() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        queue_.clear();
    }
    worker_.request_stop();
    worker_.join();
}

void ClipRenderQueue::Add(AudioClipPtr clip, bool urgent) {
    if (!clip || clip->rendered()) return;
    {
        std::lock_guard lock(mutex_);
        auto it = std::find(queue_.begin(), queue_.end(), clip);
        if (it != queue_.end()) {
            if (!urgent) return;
            // An urgent repeat moves the clip: with A, B, C waiting, adding C as urgent gives C,
            // A, B.
            queue_.erase(it);
        }
        if (urgent)
            queue_.push_front(std::move(clip));
        else
            queue_.push_back(std::move(clip));
        if (!worker_.joinable()) worker_ = std::jthread([this](std::stop_token stop) { Run(stop); });
    }
    wake_.notify_one();
}

void ClipRenderQueue::Remove(const AudioClipPtr& clip) {
    std::lock_guard lock(mutex_);
    std::erase(queue_, clip);
    // Taking off the last clip can be what Wait is waiting for; while busy_ is set, Run does the
    // notifying instead.
    if (queue_.empty() && !busy_) idle_.notify_all();
}

void ClipRenderQueue::Wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

size_t ClipRenderQueue::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + (busy_ ? 1 : 0);
}

void ClipRenderQueue::Run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        if (!wake_.wait(lock, stop, [this] { return !queue_.empty(); })) break;
        AudioClipPtr clip = std::move(queue_.front());
        queue_.pop_front();
        // Set before the lock is released, so the clip in hand still counts for Wait and pending
        // although it has left the queue.
        busy_ = true;
        lock.unlock();
        clip->pcm(); // a clip the game thread renders meanwhile is made once all the same
        clip.reset();
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

} // namespace engine
