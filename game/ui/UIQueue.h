#pragma once
#include "engine/core/Object.h"
#include "game/ui/UI_ElementBase.h"

#include <functional>
#include <memory>
#include <vector>

// Shows interface elements one after another: the next queued element opens only when the
// element shown before it finishes closing. One global queue.
class UIQueue {
  public:
    // One queued element and the operation that opens it.
    struct QueuedItem {
        std::function<void()> openUI;
        engine::Ref<UI_ElementBase> uiElement;
    };
    using Item = std::shared_ptr<QueuedItem>;

    // Whether anything is queued (the first entry is the one being shown).
    static bool HasQueue() { return !queue().empty(); }
    // Appends an entry; it opens at once when the queue was empty.
    static Item AddToQueue(UI_ElementBase& uiElement, std::function<void()> openUI);
    // Puts an entry in front; it opens at once only when the queue was empty.
    static Item InsertFirst(UI_ElementBase& uiElement, std::function<void()> openUI);
    // Called through the element's close: removes the entry and opens the next one.
    static void CompleteQueueItem(const Item& queueItem);
    // Drops every entry without opening anything.
    static void ClearQueue();
    // The entries, first shown first.
    static const std::vector<Item>& Entries() { return queue(); }

  private:
    static std::vector<Item>& queue();
};
