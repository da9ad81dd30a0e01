#include "game/ui/UIQueue.h"

#include "engine/core/Log.h"

#include <algorithm>

std::vector<UIQueue::Item>& UIQueue::queue() {
    static std::vector<Item> q;
    return q;
}

namespace {

// The element's close callback that completes the entry. It holds the entry weakly: a
// cleared queue must not keep entries alive through callbacks of elements it no longer knows.
std::function<void()> Completer(const UIQueue::Item& item) {
    return [weak = std::weak_ptr<UIQueue::QueuedItem>(item)] {
        if (auto entry = weak.lock()) UIQueue::CompleteQueueItem(entry);
    };
}

} // namespace

UIQueue::Item UIQueue::AddToQueue(UI_ElementBase& uiElement, std::function<void()> openUI) {
    auto item =
        std::make_shared<QueuedItem>(QueuedItem{std::move(openUI), engine::Ref<UI_ElementBase>(uiElement)});
    uiElement.onCloseQueueAction.push_back(Completer(item));
    queue().push_back(item);
    if (queue().size() == 1 && item->openUI) item->openUI();
    return item;
}

UIQueue::Item UIQueue::InsertFirst(UI_ElementBase& uiElement, std::function<void()> openUI) {
    auto item =
        std::make_shared<QueuedItem>(QueuedItem{std::move(openUI), engine::Ref<UI_ElementBase>(uiElement)});
    uiElement.onCloseQueueAction.insert(uiElement.onCloseQueueAction.begin(), Completer(item));
    queue().insert(queue().begin(), item);
    if (queue().size() == 1 && item->openUI) item->openUI();
    return item;
}

void UIQueue::CompleteQueueItem(const Item& queueItem) {
    auto& q = queue();
    if (q.empty() || q.front() != queueItem) engine::Log::Error("Completing UI Queue out of order!!!!");
    std::erase(q, queueItem);
    if (!q.empty()) {
        // Copied: opening may queue or clear.
        Item next = q.front();
        if (next->openUI) next->openUI();
    }
}

void UIQueue::ClearQueue() {
    for (auto& item : queue())
        if (item->uiElement) item->uiElement->onCloseQueueAction.clear();
    queue().clear();
}
