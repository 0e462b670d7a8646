#include "TimeCurve.h"

TimeCurve::TimeCurve(int n) : count(n), points(static_cast<std::size_t>(n), 0.0) {}

double TimeCurve::SetPoint(double t, double v) {
    double& point = points[IndexAt(t)];
    double old = point;
    point = v;
    return old;
}

void TimeCurve::FillLine(double t0, double t1, double y0, double y1) {
    int i0 = IndexAt(t0);
    int i1 = IndexAt(t1);
    if (t1 == t0) {
        // No slope to speak of: the single point takes the start value.
        FillPoints(i0, i1, y0);
        return;
    }
    for (int i = i0; i <= i1; ++i)
        points[i] = ((TimeAt(i) - t0) * (y1 - y0)) / (t1 - t0) + y0;
}

void TimeCurve::Normalise(double peak) {
    double m = 0.0;
    for (double p : points)
        if (p > m)
            m = p;
    if (m == 0.0)
        return;  // nothing to scale by: the curve stays silent
    for (double& p : points)
        p = (p / m) * peak;
}

void TimeCurve::FillPoints(int i0, int i1, double v) {
    for (int i = i0; i <= i1; ++i)
        points[i] = v;
}
