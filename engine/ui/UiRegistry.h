#pragma once
#include "engine/core/EngineSystem.h"

#include <algorithm>
#include <array>
#include <cstring>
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

    // A number for one way of mapping canvas units to window pixels (its values, compared bit
    // for bit), the same while that mapping is among the last few seen: an element's corners
    // are kept from one draw list to the next while its canvas is mapped the same way. Never 0.
    using WindowMap = std::array<float, 18>;
    unsigned long long WindowMapId(const WindowMap& values) {
        for (const auto& [seen, id] : windowMaps_)
            if (std::memcmp(seen.data(), values.data(), sizeof(WindowMap)) == 0) return id;
        constexpr size_t kKept = 8;
        const unsigned long long id = ++windowMapSerial_;
        if (windowMaps_.size() < kKept)
            windowMaps_.emplace_back(values, id);
        else
            windowMaps_[id % kKept] = {values, id};
        return id;
    }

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
    std::vector<std::pair<WindowMap, unsigned long long>> windowMaps_;
    unsigned long long windowMapSerial_ = 0;
};

} // namespace engine
