/*
 * Checks the easing curves against rules they share, then against single known values, and finally
 * checks that their names can be parsed. The shared rules run over the whole enum or over a table
 * of in, out and in-out families, so one broken curve is reported by name through the trace.
 * Everything goes through Evaluate, EaseName and ParseEase, with no engine and no state between
 * tests.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>
#include <string>

using namespace engine;

namespace {
// AllEases counts from 0 up to this value, so it must stay the last enumerator and the enumerators
// must be contiguous; a curve added behind it would go untested.
constexpr Ease kLast = Ease::InOutBounce;
std::vector<Ease> AllEases() {
    std::vector<Ease> out;
    for (int i = 0; i <= static_cast<int>(kLast); ++i)
        out.push_back(static_cast<Ease>(i));
    return out;
}
// The families as (in, out, in-out) triples.
struct Family {
    Ease in, out, inOut;
};
const Family kFamilies[] = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};
} // namespace

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsOutside) {
    for (Ease e : AllEases()) {
        SCOPED_TRACE(std::string(EaseName(e)));
        EXPECT_NEAR(Evaluate(e, 0), 0.0f, 1e-6f);
        EXPECT_NEAR(Evaluate(e, 1), 1.0f, 1e-6f);
        // Outside 0..1 the result is compared exactly, because clamping must return the end value
        // itself. This holds for the back and elastic curves too, although they leave 0..1 in
        // between.
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
        // Close to the ends the curve is close to the end values: no jumps.
        EXPECT_NEAR(Evaluate(e, 1e-4f), 0.0f, 0.02f);
        EXPECT_NEAR(Evaluate(e, 1 - 1e-4f), 1.0f, 0.02f);
    }
}

TEST(Ease, InIsTheMirrorOfOutAndInOutJoinsThemAtTheMiddle) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(std::string(EaseName(f.in)));
        for (float t = 0.05f; t < 1.0f; t += 0.05f) {
            // Turning the out curve by half a turn gives the in curve. For the quadratic pair at t
            // = 0.25 that reads 0.0625 = 1 - 0.9375.
            EXPECT_NEAR(Evaluate(f.in, t), 1 - Evaluate(f.out, 1 - t), 1e-4f) << "t=" << t;
            // Back and elastic use a stronger overshoot for their in-out form.
            if (f.in == Ease::InBack || f.in == Ease::InElastic) continue;
            // The first half is the in curve at double speed and half height: quadratic at 0.25
            // gives 0.25 / 2 = 0.125. The second half does the same with the out curve, lifted by
            // 0.5, so 0.75 gives 0.875.
            if (t < 0.5f) {
                EXPECT_NEAR(Evaluate(f.inOut, t), Evaluate(f.in, 2 * t) / 2, 1e-4f) << "t=" << t;
            } else if (t > 0.5f) {
                EXPECT_NEAR(Evaluate(f.inOut, t), 0.5f + Evaluate(f.out, 2 * t - 1) / 2, 1e-4f) << "t=" << t;
            }
        }
        // This stands outside the inner loop, so back and elastic, skipped above, are still held
        // to the middle point.
        EXPECT_NEAR(Evaluate(f.inOut, 0.5f), 0.5f, 1e-4f);
    }
}

TEST(Ease, KnownValuesAndShapes) {
    EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::OutCubic, 0.5f), 0.875f);
    // The sine curve at half time is sin(45 degrees).
    EXPECT_NEAR(Evaluate(Ease::OutSine, 0.5f), 0.70710678f, 1e-6f);
    EXPECT_NEAR(Evaluate(Ease::OutBounce, 1 / 2.75f), 1.0f, 1e-5f) << "first bounce touches the end";

    // The plain families stay inside 0..1 and never go back.
    for (Ease e : {Ease::OutSine, Ease::OutQuad, Ease::OutCubic, Ease::OutQuart, Ease::OutQuint,
                   Ease::OutExpo, Ease::OutCirc, Ease::InOutSine, Ease::InOutExpo, Ease::InOutCirc}) {
        float prev = 0;
        for (float t = 0.01f; t <= 1.0f; t += 0.01f) {
            float v = Evaluate(e, t);
            // The small slack absorbs rounding where a curve is almost flat near its end.
            ASSERT_GE(v, prev - 1e-6f) << EaseName(e) << " t=" << t;
            ASSERT_LE(v, 1.0f + 1e-6f);
            prev = v;
        }
    }
    // Back overshoots past the end, then settles; in-back dips below the start first.
    float peak = 0, dip = 0;
    for (float t = 0; t <= 1; t += 0.01f) {
        peak = std::max(peak, Evaluate(Ease::OutBack, t));
        dip = std::min(dip, Evaluate(Ease::InBack, t));
    }
    // The sampling step of 0.01 can miss the true extreme slightly, hence the loose tolerance
    // around a tenth of overshoot.
    EXPECT_NEAR(peak, 1.1f, 0.01f);
    EXPECT_NEAR(dip, -0.1f, 0.01f);
}

TEST(Ease, NamesReadBackInEitherSpelling) {
    for (Ease e : AllEases())
        EXPECT_EQ(ParseEase(EaseName(e)), e);
    // Case, hyphens and underscores do not matter when parsing, but the whole name has to match: a
    // valid name with extra letters behind it is refused.
    EXPECT_EQ(ParseEase("out-quad"), Ease::OutQuad);
    EXPECT_EQ(ParseEase("inoutsine"), Ease::InOutSine);
    EXPECT_EQ(ParseEase("OUT_BACK"), Ease::OutBack);
    EXPECT_FALSE(ParseEase("OutQuadratic"));
    EXPECT_FALSE(ParseEase(""));
}
