#include <gtest/gtest.h>

#include <cmath>

#include "TimeCurve.h"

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

    TimeCurve silent(10000);
    silent.Normalise(0.7);
    for (int i = 0; i < 10000; ++i)
        ASSERT_EQ(silent.Point(i), 0.0);
}
