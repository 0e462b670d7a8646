#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "kana/TimeCurve.h"

TEST(TimeCurve, IndexAndTimeConvertOnTenThousandPoints) {
    TimeCurve c(10000);
    EXPECT_EQ(c.IndexAt(1.0), 9999);
    EXPECT_EQ(c.IndexAt(0.1), 999);
    EXPECT_EQ(c.IndexAt(0.99995), 9998);
    EXPECT_EQ(c.TimeAt(9999), 1.0);
}

TEST(TimeCurve, FillLineEvaluatesEachPointAtItsOwnTime) {
    TimeCurve c(10000);
    c.FillLine(0.0, 1.0, 0.0, 1.0);
    for (int i = 0; i < 10000; i += 777)
        EXPECT_EQ(c.Point(i), i / 9999.0);
    EXPECT_EQ(c.Point(9999), 1.0);

    TimeCurve backwards(10000);
    backwards.FillLine(0.3, 0.1, 5.0, 5.0);
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(backwards.Point(i), 0.0);

    TimeCurve single(10000);
    single.FillLine(0.0, 0.0, 3.0, 7.0);  // no slope: the start value, not NaN
    EXPECT_EQ(single.Point(0), 3.0);
}

TEST(TimeCurve, SetPointReturnsThePreviousValue) {
    TimeCurve c(10000);
    EXPECT_EQ(c.SetPoint(0.5, 1.0), 0.0);
    EXPECT_EQ(c.Point(4999), 1.0);
    EXPECT_EQ(c.SetPoint(0.5, 2.0), 1.0);
}

TEST(TimeCurve, NormaliseScalesToThePeakAndLeavesSilenceAlone) {
    TimeCurve c(10000);
    c.SetPoint(c.TimeAt(1), 2.0);
    c.SetPoint(c.TimeAt(2), 1.0);
    c.SetPoint(c.TimeAt(3), std::nan(""));
    c.Normalise(0.5);
    EXPECT_EQ(c.Point(0), 0.0);
    EXPECT_EQ(c.Point(1), 0.5);
    EXPECT_EQ(c.Point(2), 0.25);

    // A size that is no multiple of the points taken at a time: the peak in the last one.
    TimeCurve odd(7);
    odd.FillPoints(0, 6, 1.0);
    odd.FillPoints(2, 2, std::nan(""));
    odd.FillPoints(6, 6, 4.0);
    odd.Normalise(1.0);
    EXPECT_EQ(odd.Point(0), 0.25);
    EXPECT_EQ(odd.Point(6), 1.0);

    TimeCurve silent(10000);
    silent.Normalise(0.7);
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(silent.Point(i), 0.0);
}

// Points are drawn in any order, with gaps between: every point never drawn reads 0.0, one at a
// time or all at once.
TEST(TimeCurve, PointsNeverDrawnAreZeroWhateverTheOrder) {
    TimeCurve c(10000);
    c.FillLine(0.6, 0.8, 2.0, 4.0);
    c.FillLine(0.1, 0.2, 1.0, 1.0);
    c.SetPoint(0.9, 5.0);
    c.FillPoints(50, 60, 3.0);
    const double* all = c.Points();
    for (int i = 0; i < 10000; ++i) {
        const bool drawn = (i >= 50 && i <= 60) || (i >= c.IndexAt(0.1) && i <= c.IndexAt(0.2)) ||
                           (i >= c.IndexAt(0.6) && i <= c.IndexAt(0.8)) || i == c.IndexAt(0.9);
        if (!drawn) {
            ASSERT_EQ(c.Point(i), 0.0) << i;
            ASSERT_EQ(all[i], 0.0) << i;
        }
    }
    EXPECT_EQ(c.Point(55), 3.0);
    EXPECT_EQ(c.Point(c.IndexAt(0.15)), 1.0);
    EXPECT_EQ(c.Point(c.IndexAt(0.9)), 5.0);
}

// A level segment holds its value at every point; infinities give NaN, as the line's own
// arithmetic makes them (infinity minus infinity).
TEST(TimeCurve, LevelSegments) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double y;
        bool nan;
    };
    for (Case k : {Case{0.75, false}, Case{-3.0, false}, Case{0.0, false}, Case{-0.0, false}, Case{inf, true},
                   Case{-inf, true}}) {
        TimeCurve c(10000);
        c.FillLine(0.25, 0.5, k.y, k.y);
        for (int i = 2500; i <= 4999; ++i) {
            if (k.nan) {
                ASSERT_TRUE(std::isnan(c.Point(i))) << k.y << " at " << i;
            } else {
                ASSERT_EQ(c.Point(i), k.y) << i;
            }
        }
    }
}
