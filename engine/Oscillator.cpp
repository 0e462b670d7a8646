#include "engine/Oscillator.h"

#include <utility>

namespace {

// Calls f with the kind as a compile-time constant, or returns false for a kind without a recipe.
template <typename F, int... Kinds>
bool WithKind(int kind, F&& f, std::integer_sequence<int, Kinds...>) {
    return ((kind == Kinds ? (f(std::integral_constant<int, Kinds>{}), true) : false) || ...);
}

}  // namespace

double Oscillator::Sample(int kind) {
    double v = 0.0;
    if (!WithKind(
            kind, [&](auto k) { v = SampleOf<decltype(k)::value>(); },
            std::make_integer_sequence<int, 31>{})) {
        EnterKind(kind);
        v = SampleSilent();
    }
    return v;
}

void Oscillator::Advance(int kind, double frequencyHz, double dt) {
    const double step = frequencyHz * dt;
    if (!WithKind(
            kind, [&](auto k) { AdvanceOf<decltype(k)::value>(step, dt); },
            std::make_integer_sequence<int, 31>{}))
        AdvancePlain(step, dt);
}
