/*
 * Writes a whole plot as one SVG string. PlotSvg fixes a PlotLayout first, asks the model for
 * ticks, kana marks and columns, and turns their normalised values into picture coordinates
 * through that layout. SVG paints in document order, so the order of the appends is the stacking:
 * axes and kana lines lie under the waveform, the curves over it and the legend on top. Small
 * helpers build the elements; fractional coordinates go through N, label text through Escaped.
 */
#include "plot/SvgPlot.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "plot/PlotLayout.h"
#include "plot/PlotModel.h"

namespace {

// A light picture for documents; the window follows its palette instead.
constexpr const char* kBackground = "#ffffff";
constexpr const char* kFrame = "#c0c0c0";
constexpr const char* kText = "#303030";
constexpr const char* kWaveform = "#3584e4";
// Also colours the volume axis and its legend entry, so that the curve can be matched to its
// scale; kPitch does the same for the pitch.
constexpr const char* kAmplitude = "#e66100";
constexpr const char* kPitch = "#26a269";
constexpr double kFontSize = 11.0;
constexpr double kLineHeight = 13.0;

// The width a label takes in the picture's sans-serif font, estimated: the picture is drawn
// wherever it is viewed, in whatever font that finds.
double LabelWidth(const std::string& label) {
    // size() counts bytes, which equals characters for the ASCII axis labels measured here: "20
    // kHz" takes 6 * 11 * 0.6 = 39.6 units.
    return static_cast<double>(label.size()) * kFontSize * 0.6;
}

// One decimal, whatever the locale; enough for pixel coordinates.
std::string N(double v) {
    // to_chars would write nan or inf, which SVG does not accept as a coordinate.
    if (!std::isfinite(v))
        v = 0.0;
    char text[32];
    // Without a precision to_chars gives the shortest form: 12.34 comes out as 12.3 and 12.0 as
    // 12.
    auto result = std::to_chars(text, text + sizeof text, std::round(v * 10.0) / 10.0);
    return std::string(text, result.ptr);
}

// Works byte by byte, which leaves UTF-8 intact: no byte of a multi-byte character equals one of
// these ASCII characters. Text that is already escaped is escaped again.
std::string Escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Only the label is escaped; cls and anchor go in as they are and must be valid attribute text. y
// is the baseline, not the middle of the text.
std::string Text(double x, double y, const std::string& cls, const char* anchor, const std::string& label) {
    return "<text class=\"" + cls + "\" x=\"" + N(x) + "\" y=\"" + N(y) + "\" text-anchor=\"" + anchor +
           "\">" + Escaped(label) + "</text>\n";
}

// attributes is inserted raw; when it is empty, the line takes its stroke from the enclosing
// group.
std::string Line(double x1, double y1, double x2, double y2, const std::string& attributes) {
    return "<line x1=\"" + N(x1) + "\" y1=\"" + N(y1) + "\" x2=\"" + N(x2) + "\" y2=\"" + N(y2) + "\" " +
           attributes + "/>\n";
}

// The envelope of the columns as one closed shape: the highs left to right, the lows back.
std::string WaveformPath(const PlotModel& model, const PlotLayout& layout, int columns) {
    std::vector<WaveColumn> wave = model.Columns(columns);
    std::string d;
    // No samples: an open, flat line along the zero line stands in for the shape.
    if (wave.empty()) {
        d = "M" + N(layout.plot.x) + "," + N(layout.centreY) + "H" + N(layout.plot.Right());
        return d;
    }
    const double step = layout.plot.width / columns;
    for (int c = 0; c < columns; ++c)
        d += (c ? "L" : "M") + N(layout.plot.x + (c + 0.5) * step) + "," +
             N(layout.YOfSample(wave[static_cast<std::size_t>(c)].high)) + " ";
    // The same x values in reverse: two columns run high 0, high 1, low 1, low 0, and Z closes the
    // outline.
    for (int c = columns - 1; c >= 0; --c)
        d += "L" + N(layout.plot.x + (c + 0.5) * step) + "," +
             N(layout.YOfSample(wave[static_cast<std::size_t>(c)].low)) + " ";
    return d + "Z";
}

// A polyline through the columns' values; NaN breaks it.
template <typename YOf>
std::string CurvePath(const std::vector<double>& values, const PlotLayout& layout, YOf yOf) {
    std::string d;
    bool drawing = false;
    const double step = layout.plot.width / static_cast<double>(values.size());
    for (std::size_t c = 0; c < values.size(); ++c) {
        const double y = yOf(values[c]);
        // The next finite value then starts a new subpath with M, so the gap stays empty instead
        // of being bridged.
        if (!std::isfinite(y)) {
            drawing = false;
            continue;
        }
        d += (drawing ? "L" : "M") + N(layout.plot.x + (static_cast<double>(c) + 0.5) * step) + "," + N(y) +
             " ";
        drawing = true;
    }
    // Drops the trailing space. d is empty when no value was finite, and pop_back needs a
    // character to remove.
    if (!d.empty())
        d.pop_back();
    return d;
}

}  // namespace

std::string PlotSvg(const PlotModel& model, int width, int height, const std::string& title) {
    const PlotLayout layout(width, height, kLineHeight, LabelWidth("20 kHz"), LabelWidth("0.5"));
    const PlotRect& plot = layout.plot;
    // About one column per unit: a width of 800 leaves a plot of 727.6, hence 727 columns, each
    // slightly wider than one unit.
    const int columns = std::max(1, static_cast<int>(plot.width));
    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" + std::to_string(width) +
           "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " +
           std::to_string(height) + "\" font-family=\"sans-serif\" font-size=\"" + N(kFontSize) + "\">\n";
    svg += "<title>" + Escaped(title) + "</title>\n";
    svg += "<rect id=\"background\" x=\"0\" y=\"0\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\" fill=\"" + kBackground + "\"/>\n";
    svg += "<rect id=\"frame\" x=\"" + N(plot.x) + "\" y=\"" + N(plot.y) + "\" width=\"" + N(plot.width) +
           "\" height=\"" + N(plot.height) + "\" fill=\"none\" stroke=\"" + kFrame + "\"/>\n";

    svg += "<g id=\"time-axis\" fill=\"" + std::string(kText) + "\" stroke=\"" + kFrame + "\">\n";
    // Each label centred in the room its estimated width takes, so that a wider or narrower font
    // spreads it evenly to both sides.
    for (const AxisTick& tick : model.SpacedTimeTicks(plot.width, LabelWidth)) {
        const double x = layout.XAt(tick.position);
        svg += Line(x, plot.Bottom(), x, plot.Bottom() + 3, "");
        const double w = LabelWidth(tick.label);
        // Adding w / 2 turns the clamped left edge back into a centre. With the plot starting at
        // 26.3, a first label "0 s" (19.8 wide) is centred at 36.2, so its left edge meets the
        // plot's.
        svg += Text(layout.TimeLabelLeft(x, w) + w / 2, layout.timeBaseline, "time", "middle", tick.label);
    }
    svg += "</g>\n";

    svg += "<g id=\"pitch-axis\" fill=\"" + std::string(kPitch) + "\" stroke=\"" + kFrame + "\">\n";
    // The length passed is the one YOfPitch scales by, so the minimum spacing of 16.25 holds in
    // picture units.
    for (const AxisTick& tick : model.PitchTicks(layout.CurveAxisLength(), 1.25 * kLineHeight)) {
        const double y = layout.YOfPitch(tick.position);
        svg += Line(plot.Right(), y, plot.Right() + 3, y, "");
        // Lowers the baseline by 3.85, which roughly centres the text on its tick.
        svg += Text(layout.pitchLabelX + 2, y + kFontSize * 0.35, "pitch", "start", tick.label);
    }
    svg += "</g>\n";

    svg += "<g id=\"volume-axis\" fill=\"" + std::string(kAmplitude) + "\" stroke=\"" + kFrame + "\">\n";
    // The middle tick appears only when half the axis is at least 16.25 long.
    for (const AxisTick& tick : PlotModel::VolumeTicks(layout.CurveAxisLength(), 1.25 * kLineHeight)) {
        const double y = layout.YOfVolume(tick.position);
        svg += Line(plot.x - 3, y, plot.x, y, "");
        svg += Text(layout.volumeLabelX, y + kFontSize * 0.35, "volume", "end", tick.label);
    }
    svg += "</g>\n";

    svg += "<g id=\"kana\" fill=\"" + std::string(kText) + "\" stroke=\"" + kFrame + "\">\n";
    for (const KanaMark& mark : model.Kana()) {
        // Kana and time ticks share XAt over normalised time, so a kana starting at 0.5 s lines up
        // with a 0.5 s tick.
        const double x = layout.XAt(mark.t);
        svg += Line(x, plot.y, x, plot.Bottom(), "stroke-dasharray=\"2,2\"");
        svg += Text(x + 2, layout.kanaBaseline, "kana", "start", mark.text);
    }
    svg += "</g>\n";

    svg += Line(plot.x, layout.centreY, plot.Right(), layout.centreY,
                "id=\"centre\" stroke=\"" + std::string(kFrame) + "\"");
    // The outline is stroked as well as filled: where high equals low, as in silence, the shape
    // has no area and only the stroke shows.
    svg += "<path id=\"waveform\" fill=\"" + std::string(kWaveform) + "\" stroke=\"" + kWaveform +
           "\" stroke-width=\"1\" stroke-linejoin=\"round\" d=\"" + WaveformPath(model, layout, columns) +
           "\"/>\n";
    svg += "<path id=\"amplitude\" fill=\"none\" stroke=\"" + std::string(kAmplitude) +
           "\" stroke-width=\"1.5\" d=\"" +
           CurvePath(model.AmplitudeColumns(columns), layout, [&](double a) { return layout.YOfVolume(a); }) +
           "\"/>\n";
    // A column without a pitch holds 0, which PitchPosition turns into NaN; that passes through
    // YOfPitch and breaks the line in CurvePath. At a height of 300 the pitch runs from y = 282.75
    // up to 153.25, below the zero line at 150.
    svg += "<path id=\"pitch\" fill=\"none\" stroke=\"" + std::string(kPitch) +
           "\" stroke-width=\"1.5\" d=\"" +
           CurvePath(model.PitchColumns(columns), layout,
                     [&](double hz) { return layout.YOfPitch(model.PitchPosition(hz)); }) +
           "\"/>\n";

    // The legend, top right inside the plot, on a veil so the waveform does not hide it.
    const double legendWidth = 92.0, legendHeight = 2 * kLineHeight + 6;
    const double lx = plot.Right() - legendWidth - 4, ly = plot.y + 4;
    svg += "<g id=\"legend\" fill=\"" + std::string(kText) + "\">\n";
    svg += "<rect x=\"" + N(lx) + "\" y=\"" + N(ly) + "\" width=\"" + N(legendWidth) + "\" height=\"" +
           N(legendHeight) + "\" fill=\"" + kBackground + "\" fill-opacity=\"0.8\" stroke=\"" + kFrame +
           "\"/>\n";
    const struct {
        const char* colour;
        const char* label;
    } entries[] = {{kAmplitude, "音量"}, {kPitch, "音の高さ"}};
    for (int i = 0; i < 2; ++i) {
        // The middle of row i: 9.5 and 22.5 below the top of the box.
        const double y = ly + 3 + kLineHeight * (i + 0.5);
        svg += Line(lx + 6, y, lx + 24, y,
                    "stroke=\"" + std::string(entries[i].colour) + "\" stroke-width=\"2\"");
        svg += Text(lx + 30, y + kFontSize * 0.35, "legend", "start", entries[i].label);
    }
    svg += "</g>\n</svg>\n";
    return svg;
}
