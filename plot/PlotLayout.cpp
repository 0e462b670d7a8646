#include "PlotLayout.h"

#include <algorithm>

PlotLayout::PlotLayout(double width, double height, double lineHeight, double pitchLabelWidth) {
    const double gap = std::max(2.0, lineHeight / 4.0);
    const double band = lineHeight + gap;
    picture = {0.0, 0.0, width, height};
    plot.x = gap;
    plot.y = band;
    plot.width = std::max(1.0, width - 2 * gap - pitchLabelWidth - gap);
    plot.height = std::max(1.0, height - 2 * band);
    kanaBaseline = band - gap - lineHeight * 0.2;
    timeBaseline = plot.Bottom() + band - gap / 2 - lineHeight * 0.2;
    pitchLabelX = plot.Right() + gap;
    centreY = plot.y + plot.height / 2.0;
    // A pixel of air above and below full scale, so peaks stay inside the frame.
    halfHeight = std::max(0.5, plot.height / 2.0 - 1.0);
}
