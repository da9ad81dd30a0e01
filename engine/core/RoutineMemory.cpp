#include "engine/core/RoutineMemory.h"

#include "engine/core/Engine.h"

namespace engine {

// In front of every block: the recycler it goes back to (none: the system's) and its place in
// that recycler's list of blocks handed out.
struct alignas(std::max_align_t) BlockRecycler::Header {
    BlockRecycler* home;
    std::size_t sizeClass;
    Header* prev;
    Header* next;
};

struct BlockRecycler::FreeBlock {
    FreeBlock* next;
};

namespace {

void* SystemBlock(std::size_t bytes, std::size_t headerBytes) {
    auto* raw = static_cast<unsigned char*>(::operator new(headerBytes + bytes));
    return raw + headerBytes;
}

} // namespace

BlockRecycler::BlockRecycler() = default;

BlockRecycler::~BlockRecycler() {
    std::lock_guard lock(mutex_);
    for (auto& head : lists_)
        while (head) {
            FreeBlock* b = head;
            head = b->next;
            ::operator delete(reinterpret_cast<Header*>(b) - 1);
        }
    // What is still out is freed later, straight to the system.
    for (Header* h = live_; h; h = h->next)
        h->home = nullptr;
    live_ = nullptr;
}

void* BlockRecycler::Allocate(std::size_t size) {
    const std::size_t sizeClass = size == 0 ? 0 : (size - 1) / kStep;
    Header* h = nullptr;
    if (sizeClass >= kClasses) {
        h = static_cast<Header*>(SystemBlock(size, sizeof(Header))) - 1;
        h->home = nullptr;
        h->sizeClass = kClasses;
        return h + 1;
    }
    std::lock_guard lock(mutex_);
    if (FreeBlock* b = lists_[sizeClass]) {
        lists_[sizeClass] = b->next;
        stats_.spareBytes -= (sizeClass + 1) * kStep;
        ++stats_.reused;
        h = reinterpret_cast<Header*>(b) - 1;
    } else {
        h = static_cast<Header*>(SystemBlock((sizeClass + 1) * kStep, sizeof(Header))) - 1;
        ++stats_.fromSystem;
    }
    h->home = this;
    h->sizeClass = sizeClass;
    h->prev = nullptr;
    h->next = live_;
    if (live_) live_->prev = h;
    live_ = h;
    ++stats_.live;
    return h + 1;
}

void BlockRecycler::Free(void* p) noexcept {
    if (!p) return;
    Header* h = static_cast<Header*>(p) - 1;
    BlockRecycler* home = h->home;
    if (!home) {
        ::operator delete(h);
        return;
    }
    std::lock_guard lock(home->mutex_);
    if (h->prev)
        h->prev->next = h->next;
    else
        home->live_ = h->next;
    if (h->next) h->next->prev = h->prev;
    --home->stats_.live;
    const std::size_t bytes = (h->sizeClass + 1) * kStep;
    if (home->stats_.spareBytes + bytes > kSpareBytes) {
        ::operator delete(h);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = home->lists_[h->sizeClass];
    home->lists_[h->sizeClass] = b;
    home->stats_.spareBytes += bytes;
}

BlockRecycler* BlockRecycler::Current() {
    Engine* e = Engine::Current();
    return e ? &e->routines().memory() : nullptr;
}

void* BlockRecycler::AllocateCurrent(std::size_t size) {
    if (BlockRecycler* r = Current()) return r->Allocate(size);
    Header* h = static_cast<Header*>(SystemBlock(size, sizeof(Header))) - 1;
    h->home = nullptr;
    h->sizeClass = kClasses;
    return h + 1;
}

void* Object::operator new(std::size_t size) {
    return BlockRecycler::AllocateCurrent(size);
}

void Object::operator delete(void* p) noexcept {
    BlockRecycler::Free(p);
}

std::shared_ptr<char> Object::NewToken() {
    return std::allocate_shared<char>(RecyclingAllocator<char>(), 0);
}

BlockRecycler::Stats BlockRecycler::stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

} // namespace engine
