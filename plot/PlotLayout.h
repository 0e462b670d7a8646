#pragma once

// Where the parts of the picture go, in the picture's own units (pixels for the window's
// device-independent pixels and for the SVG user space). Both painters place everything from
// here, so the window and the tool draw the same picture.
struct PlotRect {
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
    double Right() const { return x + width; }
    double Bottom() const { return y + height; }
};

// The waveform fills the plot about its zero line. Each curve has a band and a scale of its own,
// apart from that line so that neither hides on it (a flat pitch, a silent volume): the volume,
// 0 to 1, above the line with its scale on the left; the pitch below it with its scale on the right.
struct PlotLayout {
    // lineHeight: the height of one line of label text; pitchLabelWidth: room for the widest
    // pitch label ("20 kHz") right of the plot; volumeLabelWidth: for the widest volume label
    // ("0.5") left of it.
    PlotLayout(double width, double height, double lineHeight, double pitchLabelWidth,
               double volumeLabelWidth);

    PlotRect picture;
    PlotRect plot;        // the waveform and both curves
    double kanaBaseline;  // kana labels, above the plot
    double timeBaseline;  // seconds, below the plot
    double pitchLabelX;   // left edge of the pitch labels
    double volumeLabelX;  // right edge of the volume labels
    double centreY;       // the waveform's zero line
    double halfHeight;    // full scale, from the zero line up or down
    double centreGap;     // the curves keep this far from the zero line

    // Picture coordinates of normalised time, a sample value in full scale, a volume (0 just
    // above the zero line, 1 at full scale) and a pitch position (0 at the bottom, 1 just below
    // the zero line).
    double XAt(double t) const { return plot.x + t * plot.width; }
    double YOfSample(double v) const { return centreY - v * halfHeight; }
    double YOfVolume(double v) const { return centreY - centreGap - v * (halfHeight - centreGap); }
    double YOfPitch(double position) const {
        return centreY + halfHeight - position * (halfHeight - centreGap);
    }
    // The length of each curve's axis, for spacing its ticks.
    double CurveAxisLength() const { return halfHeight - centreGap; }

    // The left edge of a label of this width centred on x along the time axis, kept within the
    // plot's width: the first label starts at the plot's left edge, the last ends at its right.
    double TimeLabelLeft(double x, double labelWidth) const;
};
