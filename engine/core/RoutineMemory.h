#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>

namespace engine {

// Recycled memory for the small things a fight makes and drops every frame: routine frames,
// routine states and tween nodes, game objects and components and their small lists. A freed
// block waits on the free list of its size and the next request of that size takes it, so a
// fight in its steady state asks the system for nothing. The spare blocks are bounded
// (kSpareBytes in all); past that a freed block goes back to the system. Blocks carry no mark:
// every one is a plain system block of its rounded size, so the running engine's recycler (or
// the system, with none) takes it back whoever made it, also after its maker is gone. A lock
// keeps a recycler shared across threads safe; on the game thread it is never contended.
class BlockRecycler {
  public:
    // Requests above this many bytes go straight to the system.
    static constexpr std::size_t kLargestBlock = 2048;
    static constexpr std::size_t kSpareBytes = 64 * 1024;
    // Sizes are rounded up to a multiple of this; one free list per multiple.
    static constexpr std::size_t kStep = 16;

    BlockRecycler() = default;
    ~BlockRecycler();
    BlockRecycler(const BlockRecycler&) = delete;
    BlockRecycler& operator=(const BlockRecycler&) = delete;

    void* Allocate(std::size_t size);
    // Keeps a block of `size` bytes (the size it was asked for) made by any recycler.
    void Return(void* p, std::size_t size) noexcept;
    // Hands a block back to the running engine's recycler, or to the system with none.
    static void Free(void* p, std::size_t size) noexcept;

    // The running engine's recycler, or none (then blocks come from the system).
    static BlockRecycler* Current();
    // Allocate through the running engine's recycler when there is one.
    static void* AllocateCurrent(std::size_t size);

    struct Stats {
        std::size_t fromSystem = 0; // blocks the system gave
        std::size_t reused = 0;     // blocks taken from a free list
        std::size_t spareBytes = 0; // bytes waiting on the free lists
        std::size_t live = 0;       // blocks handed out and not yet freed
        std::size_t dropped = 0;    // freed blocks sent back to the system, the spare being full
    };
    Stats stats() const;

  private:
    struct FreeBlock;
    static constexpr std::size_t kClasses = kLargestBlock / kStep;

    mutable std::mutex mutex_;
    std::array<FreeBlock*, kClasses> lists_{};
    Stats stats_;
};

// A standard allocator over the recyclers, for allocate_shared and containers.
template <class T> class RecyclingAllocator {
    static_assert(alignof(T) <= alignof(std::max_align_t));

  public:
    using value_type = T;
    explicit RecyclingAllocator(BlockRecycler* recycler = BlockRecycler::Current()) noexcept
        : recycler_(recycler) {}
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>& other) noexcept : recycler_(other.recycler()) {}

    T* allocate(std::size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        const std::size_t bytes = n * sizeof(T);
        return static_cast<T*>(recycler_ ? recycler_->Allocate(bytes)
                                         : BlockRecycler::AllocateCurrent(bytes));
    }
    void deallocate(T* p, std::size_t n) noexcept { BlockRecycler::Free(p, n * sizeof(T)); }
    BlockRecycler* recycler() const noexcept { return recycler_; }

    // Any two can free each other's blocks.
    template <class U> bool operator==(const RecyclingAllocator<U>&) const noexcept { return true; }

  private:
    BlockRecycler* recycler_;
};

} // namespace engine
