#pragma once

#include <vector>

// A fixed table of doubles over normalised time 0..1. Point i stands for time i / (count - 1);
// times read the point at trunc((count - 1) * t), without interpolation.
class TimeCurve {
public:
    explicit TimeCurve(int count);
    TimeCurve(const TimeCurve&) = delete;
    TimeCurve& operator=(const TimeCurve&) = delete;

    int IndexAt(double t) const { return static_cast<int>(static_cast<double>(count - 1) * t); }
    double TimeAt(int i) const { return static_cast<double>(i) / static_cast<double>(count - 1); }

    // No bounds check: callers pass times within [0, 1].
    double ValueAt(double t) const { return points[IndexAt(t)]; }
    double SetPoint(double t, double v);
    void FillLine(double t0, double t1, double y0, double y1);
    // Points i0 to i1, both included, set to v.
    void FillPoints(int i0, int i1, double v);
    // Scales all points so that the largest equals peak; a curve without a positive point stays as it is.
    void Normalise(double peak);

    int Count() const { return count; }
    double Point(int i) const { return points[i]; }
    const double* Points() const { return points.data(); }

private:
    int count;
    std::vector<double> points;
};
