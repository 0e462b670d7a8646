#pragma once

#include <cstddef>
#include <memory>

// A fixed table of doubles over normalised time 0..1. Point i stands for time i / (count - 1);
// times read the point at trunc((count - 1) * t), without interpolation. Every point starts at
// 0.0. No bounds checks: callers pass times within [0, 1] and indices within the table.
class TimeCurve {
public:
    explicit TimeCurve(int count);
    TimeCurve(const TimeCurve&) = delete;
    TimeCurve& operator=(const TimeCurve&) = delete;

    int IndexAt(double t) const { return static_cast<int>(static_cast<double>(count - 1) * t); }
    double TimeAt(int i) const { return static_cast<double>(i) / static_cast<double>(count - 1); }

    double ValueAt(double t) const { return Point(IndexAt(t)); }
    double SetPoint(double t, double v);
    void FillLine(double t0, double t1, double y0, double y1);
    // Points i0 to i1, both included, set to v.
    void FillPoints(int i0, int i1, double v);
    // Scales all points so that the largest equals peak; a curve without a positive point stays as it is.
    void Normalise(double peak);

    // Every point back to 0.0, as after construction (without writing the points now).
    void Clear() { stored = 0; }

    int Count() const { return count; }
    double Point(int i) const { return i < stored ? At(i) : 0.0; }
    // All count points, for reading many at once.
    const double* Points() const;

private:
    // The points that the readers never reach keep their 0.0 without being written twice: points
    // from `stored` on hold nothing yet and read as 0.0, and are cleared when written before or
    // read all at once.
    void ClearUpTo(int i) const;
    // Point i, which is never negative.
    double& At(int i) const { return points[static_cast<std::size_t>(i)]; }
    void Wrote(int i1) {
        if (i1 >= stored)
            stored = i1 + 1;
    }

    int count;
    mutable int stored = 0;
    std::unique_ptr<double[]> points;
};
