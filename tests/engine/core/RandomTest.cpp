/*
 * Checks the seeded random generator: equal seeds give equal draws, and float, integer and disc
 * draws stay within their limits and cover them. Seeds are fixed, so the tolerances on counts are
 * not at the mercy of a different run.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>
#include <set>
#include <vector>

using namespace engine;

TEST(Random, SameSeedGivesTheSameDrawsAndOtherSeedsDiffer) {
    Random a(42), b(42), c(43);
    std::vector<uint32_t> da, db, dc;
    for (int i = 0; i < 64; ++i) {
        da.push_back(a.NextUInt());
        db.push_back(b.NextUInt());
        dc.push_back(c.NextUInt());
    }
    EXPECT_EQ(da, db);
    EXPECT_NE(da, dc);
    a.SetSeed(42);
    EXPECT_EQ(a.NextUInt(), da[0]) << "reseeding restarts the sequence";
}

TEST(Random, ZeroSeedStillProducesVariedDraws) {
    Random r(0);
    std::set<uint32_t> seen;
    for (int i = 0; i < 16; ++i)
        seen.insert(r.NextUInt());
    EXPECT_GT(seen.size(), 10u);
}

TEST(Random, FloatRangeIsClosedAndCoversItsSpan) {
    Random r(7);
    // Start far outside the range, so the first draw replaces both.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        float v = r.Range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // With 20000 draws over a span of 5, about 40 should fall within 0.01 of each end.
    EXPECT_LT(lo, -1.99f);
    EXPECT_GT(hi, 2.99f);
    EXPECT_EQ(r.Range(5.0f, 5.0f), 5.0f);
    float reversed = r.Range(3.0f, 1.0f);
    EXPECT_GE(reversed, 1.0f);
    EXPECT_LE(reversed, 3.0f);
    for (int i = 0; i < 1000; ++i) {
        float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(Random, IntRangeIsHalfOpenAndUniform) {
    Random r(11);
    struct Case {
        int min, max;
    };
    for (Case c : {Case{0, 3}, Case{-5, 5}, Case{0, 200}, Case{7, 8}}) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        std::vector<int> hits(static_cast<size_t>(c.max - c.min), 0);
        // Gives each value about 2000 hits: -5..5 has ten values and gets 20000 draws, while 7..8
        // can only give 7.
        int draws = 2000 * (c.max - c.min);
        for (int i = 0; i < draws; ++i) {
            int v = r.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++hits[static_cast<size_t>(v - c.min)];
        }
        for (int h : hits)
            EXPECT_NEAR(h, 2000, 300);
    }
    EXPECT_EQ(r.Range(4, 4), 4);
    // An empty or reversed range gives back its first bound.
    EXPECT_EQ(r.Range(4, 1), 4);
    // This span is 4294967295, too large for a 32-bit int, so max - min would overflow if computed
    // as one.
    int wide = r.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(Random, UnitDiscPointsStayInsideAndFillTheDisc) {
    Random r(3);
    int quadrants[4] = {};
    int outerRing = 0;
    for (int i = 0; i < 8000; ++i) {
        Vector2 p = r.insideUnitCircle();
        ASSERT_LE(p.sqrMagnitude(), 1.0f + 1e-6f);
        // x adds 1 and y adds 2, so a point with negative x and positive y counts in slot 2.
        ++quadrants[(p.x >= 0 ? 1 : 0) + (p.y >= 0 ? 2 : 0)];
        // Compares squares: 0.25 is half the radius squared, a quarter of the disc's area, which
        // leaves 6000 of 8000 points outside.
        if (p.sqrMagnitude() > 0.25f) ++outerRing;
    }
    for (int q : quadrants)
        EXPECT_NEAR(q, 2000, 250);
    // Uniform over the area: three quarters lie beyond half the radius.
    EXPECT_NEAR(outerRing, 6000, 300);
}
