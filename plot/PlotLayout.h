#pragma once

// Where the parts of the picture go, in the picture's own units (pixels for the window's
// device-independent pixels and for the SVG user space). Both painters place everything from
// here, so the window and the tool draw the same picture.
struct PlotRect {
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
    double Right() const { return x + width; }
    double Bottom() const { return y + height; }
};

struct PlotLayout {
    // lineHeight: the height of one line of label text; pitchLabelWidth: room for the widest
    // pitch label ("20 kHz") right of the plot.
    PlotLayout(double width, double height, double lineHeight, double pitchLabelWidth);

    PlotRect picture;
    PlotRect plot;        // the waveform and both curves
    double kanaBaseline;  // kana labels, above the plot
    double timeBaseline;  // seconds, below the plot
    double pitchLabelX;   // left edge of the pitch labels
    double centreY;       // the waveform's zero line
    double halfHeight;    // full scale, from the zero line up or down

    // Picture coordinates of normalised time, a sample value in full scale and a pitch
    // position (0 bottom .. 1 top).
    double XAt(double t) const { return plot.x + t * plot.width; }
    double YOfSample(double v) const { return centreY - v * halfHeight; }
    double YOfPitch(double position) const { return plot.Bottom() - position * plot.height; }
};
