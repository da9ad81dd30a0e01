#pragma once
#include "engine/core/EngineSystem.h"

#include <algorithm>
#include <vector>

namespace engine {

class Canvas;
class GameObject;
class ContentSizeFitter;
class LayoutGroup;

// The active canvases and layouts of an engine, kept by the components themselves
// as they are enabled and disabled, so the per-frame passes need not search every object.
class UiRegistry : public EngineSystem {
  public:
    template <class T> void Add(T* item) {
        auto& list = ListOf(item);
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
        ++changes_;
    }
    template <class T> void Remove(T* item) {
        std::erase(ListOf(item), item);
        ++changes_;
    }
    // A count that grows whenever a canvas (or layout) is made, destroyed, enabled or disabled:
    // the same count later means every canvas's answer to "is a canvas above me" still holds
    // unless its own tree moved.
    unsigned long long changes() const { return changes_; }
    void NoteChange() { ++changes_; }

    // In the order they were enabled.
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    const std::vector<LayoutGroup*>& layoutGroups() const { return layoutGroups_; }
    const std::vector<ContentSizeFitter*>& fitters() const { return fitters_; }
    // A number that grows with each call: creation order for ties in sorting.
    unsigned NextSerial() { return ++serial_; }
    // A list the per-frame layout pass borrows and gives back, so it allocates nothing.
    std::vector<Canvas*>& rootsScratch() { return rootsScratch_; }
    // The same for the draw list.
    std::vector<Canvas*>& drawScratch() { return drawScratch_; }

  private:
    std::vector<Canvas*>& ListOf(Canvas*) { return canvases_; }
    std::vector<LayoutGroup*>& ListOf(LayoutGroup*) { return layoutGroups_; }
    std::vector<ContentSizeFitter*>& ListOf(ContentSizeFitter*) { return fitters_; }

    std::vector<Canvas*> canvases_;
    std::vector<LayoutGroup*> layoutGroups_;
    std::vector<ContentSizeFitter*> fitters_;
    std::vector<Canvas*> rootsScratch_;
    std::vector<Canvas*> drawScratch_;
    unsigned serial_ = 0;
    unsigned long long changes_ = 0;
};

} // namespace engine
