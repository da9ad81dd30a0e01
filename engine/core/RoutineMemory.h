#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>

namespace engine {

// Recycled memory for the small things a fight makes and drops every frame: routine frames,
// routine states and tween nodes. A freed block waits on the free list of its size and the next
// request of that size takes it, so a fight in its steady state asks the system for nothing.
// The spare blocks are bounded (kSpareBytes in all); past that a freed block goes back to the
// system. The recycler knows the blocks it handed out: when it goes first, they are left to the
// system's care, so freeing one later is still safe. A lock keeps a free from another thread
// safe; on the game thread it is never contended.
class BlockRecycler {
  public:
    // Requests above this many bytes go straight to the system.
    static constexpr std::size_t kLargestBlock = 2048;
    static constexpr std::size_t kSpareBytes = 512 * 1024;

    BlockRecycler();
    ~BlockRecycler();
    BlockRecycler(const BlockRecycler&) = delete;
    BlockRecycler& operator=(const BlockRecycler&) = delete;

    void* Allocate(std::size_t size);
    // Takes any block Allocate handed out, from any recycler.
    static void Free(void* p) noexcept;

    // The running engine's recycler, or none (then blocks come from the system).
    static BlockRecycler* Current();
    // Allocate through the running engine's recycler when there is one.
    static void* AllocateCurrent(std::size_t size);

    struct Stats {
        std::size_t fromSystem = 0; // blocks the system gave
        std::size_t reused = 0;     // blocks taken from a free list
        std::size_t spareBytes = 0; // bytes waiting on the free lists
        std::size_t live = 0;       // blocks handed out and not yet freed
    };
    Stats stats() const;

  private:
    struct Header;
    struct FreeBlock;
    static constexpr std::size_t kStep = 32;
    static constexpr std::size_t kClasses = kLargestBlock / kStep;

    mutable std::mutex mutex_;
    std::array<FreeBlock*, kClasses> lists_{};
    // Blocks handed out and not yet freed, newest first.
    Header* live_ = nullptr;
    Stats stats_;
};

// A standard allocator over a recycler, for allocate_shared and containers.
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
    void deallocate(T* p, std::size_t) noexcept { BlockRecycler::Free(p); }
    BlockRecycler* recycler() const noexcept { return recycler_; }

    // Any two can free each other's blocks.
    template <class U> bool operator==(const RecyclingAllocator<U>&) const noexcept { return true; }

  private:
    BlockRecycler* recycler_;
};

} // namespace engine
