#include "plot/PlotLayout.h"

#include <algorithm>

PlotLayout::PlotLayout(double width, double height, double lineHeight, double pitchLabelWidth,
                       double volumeLabelWidth) {
    const double gap = std::max(2.0, lineHeight / 4.0);
    const double band = lineHeight + gap;
    picture = {0.0, 0.0, width, height};
    volumeLabelX = gap + volumeLabelWidth;
    plot.x = volumeLabelX + gap;
    plot.y = band;
    plot.width = std::max(1.0, width - plot.x - gap - pitchLabelWidth - gap);
    plot.height = std::max(1.0, height - 2 * band);
    kanaBaseline = band - gap - lineHeight * 0.2;
    timeBaseline = plot.Bottom() + band - gap / 2 - lineHeight * 0.2;
    pitchLabelX = plot.Right() + gap;
    centreY = plot.y + plot.height / 2.0;
    // A pixel of air above and below full scale, so peaks stay inside the frame.
    halfHeight = std::max(0.5, plot.height / 2.0 - 1.0);
    // Clear of the zero line by more than a curve's width with its anti-aliased edge.
    centreGap = std::min(std::max(3.0, lineHeight / 4.0), halfHeight / 2.0);
}

double PlotLayout::TimeLabelLeft(double x, double labelWidth) const {
    return std::clamp(x - labelWidth / 2.0, plot.x, std::max(plot.x, plot.Right() - labelWidth));
}
