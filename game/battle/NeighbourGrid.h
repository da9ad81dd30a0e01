#pragma once
#include "engine/math/Vector.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A uniform grid over the points of one roster, taken at one moment: it answers which roster
// entries may lie near a point. It only narrows the candidates: every point may have moved up
// to `pad` since it was taken, so a query returns a superset, and callers test each candidate
// on its live position. Entries handed in as `always` are returned by every query.
class NeighbourGrid {
  public:
    // One roster entry: its index, where it stood, and how far it may have moved since when
    // that is more than the grid's pad (one fast walker then widens no other's reach).
    struct Entry {
        size_t index;
        engine::Vector2 at;
        float pad = 0;
    };
    // Spreads `entries` over square cells at least `minCell` wide (wider when the points lie far
    // apart, so the grid never grows past a few thousand cells). Each entry may have moved up to
    // the larger of `pad` and its own pad.
    void Rebuild(const std::vector<Entry>& entries, const std::vector<size_t>& always, float minCell,
                 float pad);
    // The indices of every entry that may now stand within `radius` of `centre`, the `always`
    // ones included, each once and in no particular order. The list stays valid until the next
    // query.
    const std::vector<size_t>& Query(engine::Vector2 centre, float radius);
    // The same, ascending.
    const std::vector<size_t>& QueryInOrder(engine::Vector2 centre, float radius);
    // Whether the last query returned every entry.
    bool LastQueryHeldAll() const { return heldAll_; }

  private:
    float cell_ = 1, pad_ = 0;
    engine::Vector2 min_{};
    int cols_ = 0, rows_ = 0;
    bool heldAll_ = true;
    // The last query, answered again without work when asked again (cohesion and alignment
    // ask the same one in turn).
    bool lastValid_ = false, lastSorted_ = false;
    engine::Vector2 lastCentre_{};
    float lastRadius_ = 0;
    // An entry as a query reads it: small, so a cell's worth of them spans few cache lines.
    struct Item {
        float x, y, pad;
        uint32_t index;
    };
    std::vector<uint32_t> cellStart_; // cols_ * rows_ + 1 offsets into items_
    std::vector<Item> items_;         // the entries grouped by cell, ascending within a cell
    std::vector<size_t> always_;
    std::vector<size_t> found_;
    std::vector<size_t> written_; // scratch of Query: every candidate of the cells searched
    std::vector<size_t> cellOf_;  // scratch of Rebuild
};
