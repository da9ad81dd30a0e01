/*
 * Serves small blocks from per-size free lists and sends larger requests to the system. The static
 * calls pick the running engine's recycler, or the system without one. Callers must pass the same
 * size on freeing as on allocating, since the size alone decides the list.
 */
#include "engine/core/RoutineMemory.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {

// Sizes 1 to 16 give class 0, 17 gives 1 and 2048 gives 127; 2049 gives 128, which equals kClasses
// and has no list. Testing for 0 first keeps size - 1 from wrapping.
std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / BlockRecycler::kStep;
}

} // namespace

struct BlockRecycler::FreeBlock {
    // The link lies in the freed block itself, so a spare block needs no extra memory.
    FreeBlock* next;
};

BlockRecycler::~BlockRecycler() {
    std::lock_guard lock(mutex_);
    for (auto& head : lists_)
        while (head) {
            FreeBlock* b = head;
            head = b->next;
            ::operator delete(b);
        }
}

void* BlockRecycler::Allocate(std::size_t size) {
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass >= kClasses) return ::operator new(size);
    std::lock_guard lock(mutex_);
    ++stats_.live;
    if (FreeBlock* b = lists_[sizeClass]) {
        lists_[sizeClass] = b->next;
        // A 40-byte request is class 2, a block of 48 bytes.
        stats_.spareBytes -= (sizeClass + 1) * kStep;
        ++stats_.reused;
        return b;
    }
    ++stats_.fromSystem;
    return ::operator new((sizeClass + 1) * kStep);
}

void BlockRecycler::Return(void* p, std::size_t size) noexcept {
    const std::size_t sizeClass = ClassOf(size);
    if (sizeClass >= kClasses) {
        ::operator delete(p);
        return;
    }
    const std::size_t bytes = (sizeClass + 1) * kStep;
    std::lock_guard lock(mutex_);
    // A block made by another engine's recycler is counted where it was made.
    if (stats_.live > 0) --stats_.live;
    // With 65520 spare bytes a 16-byte block still fits, reaching 65536 exactly; a 32-byte one is
    // dropped.
    if (stats_.spareBytes + bytes > kSpareBytes) {
        ++stats_.dropped;
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = lists_[sizeClass];
    lists_[sizeClass] = b;
    stats_.spareBytes += bytes;
}

void BlockRecycler::Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    BlockRecycler* r = ClassOf(size) < kClasses ? Current() : nullptr;
    if (r)
        r->Return(p, size);
    else
        ::operator delete(p);
}

BlockRecycler* BlockRecycler::Current() {
    Engine* e = Engine::Current();
    return e ? &e->routines().memory() : nullptr;
}

void* BlockRecycler::AllocateCurrent(std::size_t size) {
    if (BlockRecycler* r = Current()) return r->Allocate(size);
    // Rounded as a recycler rounds it, so any recycler may take it back.
    const std::size_t sizeClass = ClassOf(size);
    return ::operator new(sizeClass < kClasses ? (sizeClass + 1) * kStep : size);
}

BlockRecycler::Stats BlockRecycler::stats() const {
    std::lock_guard lock(mutex_);
    return stats_;
}

void* Object::operator new(std::size_t size) {
    return BlockRecycler::AllocateCurrent(size);
}

void Object::operator delete(void* p, std::size_t size) noexcept {
    BlockRecycler::Free(p, size);
}

std::shared_ptr<char> Object::NewToken() {
    // The char and its reference counts share one recycled block, held until the last weak
    // reference goes.
    return std::allocate_shared<char>(RecyclingAllocator<char>(), 0);
}

} // namespace engine
