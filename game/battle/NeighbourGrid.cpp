#include "game/battle/NeighbourGrid.h"

#include <algorithm>
#include <cmath>

using engine::Vector2;

namespace {

constexpr int kMaxCellsPerSide = 128;

int CellIndex(float v, float origin, float cell, int count) {
    // Below zero is clamped, so truncating is flooring here.
    float c = (v - origin) / cell;
    if (!(c >= 0)) return 0;
    if (c >= static_cast<float>(count - 1)) return count - 1;
    return static_cast<int>(c);
}

} // namespace

void NeighbourGrid::Rebuild(const std::vector<Entry>& entries, const std::vector<size_t>& always,
                            float minCell, float pad) {
    always_ = always;
    lastValid_ = false;
    cols_ = rows_ = 0;
    items_.clear();
    pad_ = pad;
    if (entries.empty()) return;
    Vector2 lo = entries.front().at, hi = lo;
    for (const Entry& e : entries) {
        lo = {std::min(lo.x, e.at.x), std::min(lo.y, e.at.y)};
        hi = {std::max(hi.x, e.at.x), std::max(hi.y, e.at.y)};
    }
    float span = std::max(hi.x - lo.x, hi.y - lo.y);
    cell_ = std::max(minCell, span / static_cast<float>(kMaxCellsPerSide));
    min_ = lo;
    cols_ = std::clamp(static_cast<int>((hi.x - lo.x) / cell_) + 1, 1, kMaxCellsPerSide + 1);
    rows_ = std::clamp(static_cast<int>((hi.y - lo.y) / cell_) + 1, 1, kMaxCellsPerSide + 1);
    size_t cells = static_cast<size_t>(cols_) * static_cast<size_t>(rows_);
    cellStart_.assign(cells + 1, 0);
    cellOf_.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        int cx = CellIndex(entries[i].at.x, min_.x, cell_, cols_);
        int cy = CellIndex(entries[i].at.y, min_.y, cell_, rows_);
        cellOf_[i] = static_cast<size_t>(cy) * static_cast<size_t>(cols_) + static_cast<size_t>(cx);
        ++cellStart_[cellOf_[i] + 1];
    }
    for (size_t c = 0; c < cells; ++c)
        cellStart_[c + 1] += cellStart_[c];
    // A counting sort: entries come in roster order, so each cell's list stays ascending. Each
    // cell's start serves as its write place, so it ends where the next cell starts.
    items_.resize(entries.size());
    written_.resize(entries.size());
    // Cells are searched as far as the widest pad reaches; each entry is tested on its own.
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        float own = std::max(e.pad, pad);
        items_[cellStart_[cellOf_[i]]++] = {e.at.x, e.at.y, own, static_cast<uint32_t>(e.index)};
        pad_ = std::max(pad_, own);
    }
    // Each start now holds the next cell's: shift them back by one place.
    for (size_t c = cells; c > 0; --c)
        cellStart_[c] = cellStart_[c - 1];
    cellStart_[0] = 0;
}

const std::vector<size_t>& NeighbourGrid::Query(Vector2 centre, float radius) {
    if (lastValid_ && centre.x == lastCentre_.x && centre.y == lastCentre_.y && radius == lastRadius_)
        return found_;
    lastValid_ = true;
    lastSorted_ = false;
    lastCentre_ = centre;
    lastRadius_ = radius;
    found_.assign(always_.begin(), always_.end());
    heldAll_ = true;
    if (cols_ > 0) {
        // The margin covers the rounding of the cell arithmetic, far below any move.
        float r = radius + pad_ + 0.001f;
        int x0 = CellIndex(centre.x - r, min_.x, cell_, cols_),
            x1 = CellIndex(centre.x + r, min_.x, cell_, cols_);
        int y0 = CellIndex(centre.y - r, min_.y, cell_, rows_),
            y1 = CellIndex(centre.y + r, min_.y, cell_, rows_);
        heldAll_ = x0 == 0 && y0 == 0 && x1 == cols_ - 1 && y1 == rows_ - 1;
        // Only entries filed within their own reach of the centre: the cells' corners hold
        // many that lie farther, and testing one here on its filed place is cheaper than the
        // caller's test on its live one.
        // Every candidate is written and only those within reach are counted: whether one is
        // is a coin toss the branch predictor would lose.
        size_t n = 0;
        size_t* out = written_.data();
        bool all = heldAll_;
        for (int y = y0; y <= y1; ++y) {
            size_t row = static_cast<size_t>(y) * static_cast<size_t>(cols_);
            size_t first = cellStart_[row + static_cast<size_t>(x0)];
            size_t last = cellStart_[row + static_cast<size_t>(x1) + 1];
            for (size_t k = first; k < last; ++k) {
                const Item& e = items_[k];
                float dx = e.x - centre.x, dy = e.y - centre.y;
                float reach = radius + e.pad + 0.001f;
                bool near = dx * dx + dy * dy <= reach * reach;
                out[n] = e.index;
                n += near;
                all &= near;
            }
        }
        heldAll_ = all;
        found_.insert(found_.end(), out, out + n);
    }
    return found_;
}

const std::vector<size_t>& NeighbourGrid::QueryInOrder(Vector2 centre, float radius) {
    Query(centre, radius);
    if (!lastSorted_) std::sort(found_.begin(), found_.end());
    lastSorted_ = true;
    return found_;
}
