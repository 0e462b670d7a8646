#include "kana/TimeCurve.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cmath>

TimeCurve::TimeCurve(int n) : count(n), points(new double[static_cast<std::size_t>(n > 0 ? n : 0)]) {}

void TimeCurve::ClearUpTo(int i) const {
    for (; stored < i; ++stored)
        At(stored) = 0.0;
}

const double* TimeCurve::Points() const {
    ClearUpTo(count);
    return points.get();
}

double TimeCurve::SetPoint(double t, double v) {
    const int i = IndexAt(t);
    ClearUpTo(i);
    const double old = Point(i);
    At(i) = v;
    Wrote(i);
    return old;
}

void TimeCurve::FillLine(double t0, double t1, double y0, double y1) {
    const int i0 = IndexAt(t0);
    const int i1 = IndexAt(t1);
    if (t1 == t0) {
        // No slope to speak of: the single point takes the start value.
        FillPoints(i0, i1, y0);
        return;
    }
    // A level segment within the curve's time: the formula below gives y0 itself at every point
    // (its first term is a signed zero), unless y0 is not finite or is -0.0.
    if (y1 == y0 && 0.0 <= t0 && t0 < t1 && t1 <= 1.0 && std::isfinite(y0) &&
        !(y0 == 0.0 && std::signbit(y0))) {
        FillPoints(i0, i1, y0);
        return;
    }
    if (i1 < i0)
        return;
    ClearUpTo(i0);
    for (int i = i0; i <= i1; ++i)
        At(i) = ((TimeAt(i) - t0) * (y1 - y0)) / (t1 - t0) + y0;
    Wrote(i1);
}

namespace {

// The largest point above 0.0, or 0.0: points that are not numbers never win. The order of the
// comparisons does not change the answer, so it takes two points at a time where it can.
double Peak(const double* p, int count) {
    double m = 0.0;
    int i = 0;
#if defined(__SSE2__)
    // max(x, m) is x > m ? x : m, lane by lane: a NaN x leaves m as it was.
    __m128d m0 = _mm_setzero_pd(), m1 = _mm_setzero_pd();
    for (; i + 4 <= count; i += 4) {
        m0 = _mm_max_pd(_mm_loadu_pd(p + i), m0);
        m1 = _mm_max_pd(_mm_loadu_pd(p + i + 2), m1);
    }
    m0 = _mm_max_pd(m1, m0);
    m = _mm_cvtsd_f64(_mm_max_sd(_mm_unpackhi_pd(m0, m0), m0));
#endif
    for (; i < count; ++i)
        if (p[i] > m)
            m = p[i];
    return m;
}

}  // namespace

void TimeCurve::Normalise(double peak) {
    const double m = Peak(Points(), count);
    if (m == 0.0)
        return;  // nothing to scale by: the curve stays silent
    for (int i = 0; i < count; ++i)
        At(i) = (At(i) / m) * peak;
}

void TimeCurve::FillPoints(int i0, int i1, double v) {
    if (i1 < i0)
        return;
    ClearUpTo(i0);
    for (int i = i0; i <= i1; ++i)
        At(i) = v;
    Wrote(i1);
}
