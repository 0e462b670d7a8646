/*
 * Shows the current job's waveform with its pitch and volume curves, and a cursor that follows the
 * sound being played. Refresh does the watching: the timer, showing the panel or a new source
 * calls it, and it takes the plot from the job, then places the cursor and sets the timer's pace.
 * The plot is drawn into a pixmap that is kept until its content or look changes, so a moving
 * cursor costs only a copy and a line. A click or Space goes the other way and asks the job to
 * replay from a frame.
 */
#include "ui/WaveformPanel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionFocusRect>
#include <QTimerEvent>
#include <algorithm>
#include <cmath>

#include "document/PlaybackJob.h"
#include "plot/PlotLayout.h"
#include "plot/PlotModel.h"
#include "ui/JobPlots.h"

namespace {

// The cursor moves at a steady pace while a sound plays; between sounds the panel looks less often.
constexpr int kPlayingMs = 30;
constexpr int kIdleMs = 100;

}  // namespace

// Measured afresh from the font and the contents rectangle, so that painting, cursor and mouse
// agree after a resize or a font change. Its coordinates start at the corner of the contents
// rectangle, not of the widget: with the left margin of 6, an x of 40 here lies at 46 in the
// widget.
PlotLayout WaveformPanel::Layout() const {
    const QFontMetricsF metrics(font());
    const QRect area = contentsRect();
    return PlotLayout(area.width(), area.height(), metrics.height(),
                      metrics.horizontalAdvance(QStringLiteral("20 kHz")) + 4,
                      metrics.horizontalAdvance(QStringLiteral("0.5")) + 2);
}

WaveformPanel::WaveformPanel(QWidget* parent) : QWidget(parent) {
    // Tab must reach the panel as well as a click, since Space works only with the focus.
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("波形"));
    // As tall as the window lets it be, never shorter than it asks.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // Qt then does not clear the background before painting. PaintPicture must go on filling the
    // whole widget, or stale pixels would show.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // In line with the form's group boxes above.
    setContentsMargins(6, 2, 6, 2);
}

WaveformPanel::~WaveformPanel() = default;

// The source may be empty or return null; Refresh then leaves the last picture standing.
void WaveformPanel::SetJobSource(std::function<PlaybackJob*()> source) {
    jobSource = std::move(source);
    Refresh();
}

void WaveformPanel::SetPlots(std::shared_ptr<const JobPlots> plots) {
    jobPlots = std::move(plots);
    Refresh();
}

// The plot that belongs to the job at this moment, or null. It can differ from shown, which is
// only as fresh as the last Refresh.
std::shared_ptr<const PlotModel> WaveformPanel::CurrentPlot() const {
    PlaybackJob* job = jobSource ? jobSource() : nullptr;
    return job && jobPlots ? jobPlots->PlotOf(*job) : nullptr;
}

QSize WaveformPanel::sizeHint() const {
    const int line = fontMetrics().height();
    return {420, 7 * line + 44};
}

QSize WaveformPanel::minimumSizeHint() const {
    return {160, sizeHint().height()};
}

WaveformPanel::Colours WaveformPanel::PaletteColours() const {
    const QPalette& p = palette();
    // The two curve colours do not come from the palette, so each has a brighter variant for a
    // dark base.
    const bool dark = p.color(QPalette::Base).lightnessF() < 0.5;
    return {p.color(QPalette::Base),
            p.color(QPalette::Text),
            p.color(QPalette::Mid),
            p.color(QPalette::Highlight),
            dark ? QColor(0xff, 0xa3, 0x48) : QColor(0xe6, 0x61, 0x00),
            dark ? QColor(0x8f, 0xf0, 0xa4) : QColor(0x26, 0xa2, 0x69)};
}

// Refresh comes here tick after tick, so an unchanged state must return early: otherwise the
// picture would be drawn again on each one. Models are compared by pointer, not by content.
void WaveformPanel::SetState(std::shared_ptr<const PlotModel> model, bool dim) {
    if (model == shown && dim == dimmed)
        return;
    shown = std::move(model);
    dimmed = dim;
    pictureValid = false;
    update();
}

// The order matters: the cursor's test needs the token that is set along with the picture, and the
// timer's pace depends on the cursor. Calling it often is cheap, as a repaint is asked for only
// when something has changed.
void WaveformPanel::Refresh() {
    PlaybackJob* job = jobSource ? jobSource() : nullptr;
    if (job) {
        if (std::shared_ptr<const PlotModel> plot = jobPlots ? jobPlots->PlotOf(*job) : nullptr) {
            SetState(std::move(plot), false);
            // Ties the picture to one sound, so that the cursor does not run over it while another
            // sound plays.
            shownToken = job->SoundToken();
        } else if (job->HasFinishedRender() && !job->IsImageReady()) {
            // The text makes no sound (the form says why): nothing to show.
            SetState(nullptr, false);
            shownToken = 0;
        } else if (shown) {
            // shownToken is kept, so the cursor still follows the old sound over the dimmed
            // picture.
            SetState(shown, true);  // a new image renders: the old one stays, dimmed
        }
    }

    std::optional<std::int64_t> frame;
    if (shown && shownToken != 0) {
        std::optional<SoundOutput::Position> position = SoundOutput::Instance().PlayPosition();
        if (position && position->token == shownToken)
            frame = position->frame;
    }
    if (frame != cursorFrame) {
        cursorFrame = frame;
        update();
    }
    const int wanted = cursorFrame ? kPlayingMs : kIdleMs;
    // A start on each call would begin the interval anew, so a running timer is left alone unless
    // the pace changes. While hidden none is started; showEvent gets it going again through
    // Refresh.
    if (isVisible() && (!timer.isActive() || wanted != timerMs)) {
        timerMs = wanted;
        timer.start(timerMs, this);
    }
}

// Gives widget coordinates: frame 24000 of 48000 lies at 0.5, the middle of the plot. A frame past
// the end is held at the right edge, and the check on count avoids a division by zero.
double WaveformPanel::XOfFrame(std::int64_t frame) const {
    const PlotLayout layout = Layout();
    const int count = shown ? shown->SampleCount() : 0;
    return contentsRect().left() +
           layout.XAt(count > 0 ? std::clamp(static_cast<double>(frame) / count, 0.0, 1.0) : 0.0);
}

// Only passes a request to the job. The plot is looked up again because shown may be a tick old
// and the job another one by now.
void WaveformPanel::PlayFrom(std::int64_t frame) {
    PlaybackJob* job = jobSource ? jobSource() : nullptr;
    // Only the picture of the current job's image, not one dimmed for a newer render.
    if (!job || dimmed || !shown || CurrentPlot() != shown)
        return;
    job->RequestReplayFrom(frame);
}

void WaveformPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !shown) {
        QWidget::mousePressEvent(event);
        return;
    }
    const PlotLayout layout = Layout();
    const double x = event->position().x() - contentsRect().left();
    // The reverse of XOfFrame: with the plot at 40 and 400 wide, an x of 140 gives t = 0.25, which
    // is frame 12000 of 48000. A click beside the plot counts as its start or end.
    const double t = std::clamp((x - layout.plot.x) / layout.plot.width, 0.0, 1.0);
    PlayFrom(static_cast<std::int64_t>(t * shown->SampleCount()));
    event->accept();
}

void WaveformPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        PlayFrom(0);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WaveformPanel::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timer.timerId()) {
        Refresh();
        return;
    }
    QWidget::timerEvent(event);
}

void WaveformPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Refresh();
}

void WaveformPanel::hideEvent(QHideEvent* event) {
    timer.stop();
    QWidget::hideEvent(event);
}

void WaveformPanel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::StyleChange || event->type() == QEvent::LanguageChange)
        pictureValid = false;  // the curves' names are drawn into the picture
    // The base class asks for a repaint itself on a palette, font or style change, but not on a
    // change of language.
    if (event->type() == QEvent::LanguageChange) {
        setAccessibleName(tr("波形"));
        update();
    }
    QWidget::changeEvent(event);
}

// Size and ratio are compared here, so a resize or a move to another screen needs no handler of
// its own. The pixmap is measured in device pixels, 600 by 300 for a widget of 400 by 200 at ratio
// 1.5, while its ratio lets PaintPicture draw in widget coordinates.
const QPixmap& WaveformPanel::Picture() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (pictureValid && picture.size() == pixels && picture.devicePixelRatio() == ratio)
        return picture;
    picture = QPixmap(pixels);
    picture.setDevicePixelRatio(ratio);
    QPainter painter(&picture);
    PaintPicture(painter);
    pictureValid = true;
    return picture;
}

// Draws all but the focus frame and the cursor, which paintEvent adds so that they never enter the
// kept picture. Later parts cover earlier ones: scales and kana lines first, then the waveform,
// the curves and last the legend.
void WaveformPanel::PaintPicture(QPainter& painter) const {
    const Colours colours = PaletteColours();
    const PlotLayout layout = Layout();
    const PlotRect& plot = layout.plot;
    const QRectF plotRect(plot.x, plot.y, plot.width, plot.height);
    painter.fillRect(rect(), colours.base);
    // After the fill, which needs widget coordinates; from here on those of the layout hold.
    painter.translate(contentsRect().topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen of width 0 is one device pixel wide whatever the screen's ratio.
    painter.setPen(QPen(colours.frame, 0));
    painter.drawRect(plotRect);
    if (!shown)
        return;
    const PlotModel& model = *shown;
    // Set after the frame, which keeps its full strength; everything below, the legend included,
    // is drawn fainter.
    if (dimmed)
        painter.setOpacity(0.35);
    const QFontMetricsF metrics(font());
    // drawText places a baseline, so a label centred on its tick must start a little lower: an
    // ascent of 12 moves it down by 4.2.
    const double ascent = metrics.ascent() * 0.35;

    // Seconds along the bottom, each label clear of the next by its width; the pitch's scale
    // along the right and the volume's along the left, each in its curve's colour; kana along
    // the top.
    const auto widthOf = [&](const std::string& label) {
        return metrics.horizontalAdvance(QString::fromStdString(label));
    };
    for (const AxisTick& tick : model.SpacedTimeTicks(plot.width, widthOf)) {
        const double x = layout.XAt(tick.position);
        painter.setPen(QPen(colours.frame, 0));
        painter.drawLine(QPointF(x, plot.Bottom()), QPointF(x, plot.Bottom() + 3));
        painter.setPen(colours.text);
        painter.drawText(QPointF(layout.TimeLabelLeft(x, widthOf(tick.label)), layout.timeBaseline),
                         QString::fromStdString(tick.label));
    }
    for (const AxisTick& tick : model.PitchTicks(layout.CurveAxisLength(), 1.25 * metrics.height())) {
        const double y = layout.YOfPitch(tick.position);
        painter.setPen(QPen(colours.frame, 0));
        painter.drawLine(QPointF(plot.Right(), y), QPointF(plot.Right() + 3, y));
        painter.setPen(colours.pitch);
        painter.drawText(QPointF(layout.pitchLabelX + 2, y + ascent), QString::fromStdString(tick.label));
    }
    for (const AxisTick& tick : PlotModel::VolumeTicks(layout.CurveAxisLength(), 1.25 * metrics.height())) {
        const double y = layout.YOfVolume(tick.position);
        painter.setPen(QPen(colours.frame, 0));
        painter.drawLine(QPointF(plot.x - 3, y), QPointF(plot.x, y));
        painter.setPen(colours.amplitude);
        const QString label = QString::fromStdString(tick.label);
        // The label's own width is taken off, so that labels of different lengths all end at
        // volumeLabelX.
        painter.drawText(QPointF(layout.volumeLabelX - metrics.horizontalAdvance(label), y + ascent), label);
    }
    for (const KanaMark& mark : model.Kana()) {
        const double x = layout.XAt(mark.t);
        painter.setPen(QPen(colours.frame, 0, Qt::DashLine));
        painter.drawLine(QPointF(x, plot.y), QPointF(x, plot.Bottom()));
        painter.setPen(colours.text);
        painter.drawText(QPointF(x + 2, layout.kanaBaseline), QString::fromStdString(mark.text));
    }
    painter.setPen(QPen(colours.frame, 0));
    painter.drawLine(QPointF(plot.x, layout.centreY), QPointF(plot.Right(), layout.centreY));

    // One column per device pixel, so the waveform is as sharp as the screen.
    const int columns =
        std::max(1, static_cast<int>(std::lround(plot.width * painter.device()->devicePixelRatioF())));
    // Each point sits in the middle of its column, hence the 0.5 below: a plot 400 wide at ratio 2
    // has 800 columns 0.5 apart, the first point 0.25 from the left edge.
    const double step = plot.width / columns;
    const std::vector<WaveColumn> wave = model.Columns(columns);
    if (!wave.empty()) {
        // One closed shape, out along the highs and back along the lows. The pen draws its edge
        // too, so a stretch where high equals low still shows as a line. Both loops index wave up
        // to columns, so it must hold that many.
        QPainterPath outline;
        for (int c = 0; c < columns; ++c) {
            const QPointF point(plot.x + (c + 0.5) * step,
                                layout.YOfSample(wave[static_cast<std::size_t>(c)].high));
            c == 0 ? outline.moveTo(point) : outline.lineTo(point);
        }
        for (int c = columns - 1; c >= 0; --c)
            outline.lineTo(plot.x + (c + 0.5) * step,
                           layout.YOfSample(wave[static_cast<std::size_t>(c)].low));
        outline.closeSubpath();
        painter.setPen(QPen(colours.waveform, 0));
        painter.setBrush(colours.waveform);
        painter.drawPath(outline);
        // drawPath fills with the current brush, so without this the curves below would be filled
        // as well.
        painter.setBrush(Qt::NoBrush);
    }

    // A height that is not finite breaks the line, and the next finite one starts a new piece: 20,
    // NaN, 30 gives two separate moves and no line between them. The step comes from the number of
    // values, so the curve spans the whole plot.
    auto drawCurve = [&](const std::vector<double>& values, auto yOf, const QColor& colour) {
        QPainterPath path;
        bool drawing = false;
        const double curveStep = plot.width / static_cast<double>(values.size());
        for (std::size_t c = 0; c < values.size(); ++c) {
            const double y = yOf(values[c]);
            if (!std::isfinite(y)) {
                drawing = false;
                continue;
            }
            const QPointF point(plot.x + (static_cast<double>(c) + 0.5) * curveStep, y);
            drawing ? path.lineTo(point) : path.moveTo(point);
            drawing = true;
        }
        painter.setPen(QPen(colour, 1.5));
        painter.drawPath(path);
    };
    drawCurve(
        model.AmplitudeColumns(columns), [&](double a) { return layout.YOfVolume(a); }, colours.amplitude);
    drawCurve(
        model.PitchColumns(columns), [&](double hz) { return layout.YOfPitch(model.PitchPosition(hz)); },
        colours.pitch);

    // The legend, top right inside the plot, on a veil so the waveform does not hide it.
    const QString labels[] = {tr("音量"), tr("音の高さ")};
    const QColor swatches[] = {colours.amplitude, colours.pitch};
    const double textWidth =
        std::max(metrics.horizontalAdvance(labels[0]), metrics.horizontalAdvance(labels[1]));
    // The swatch runs from 6 to 24 and the text starts at 30, with 6 left after the longer name:
    // 36 beyond the text width. The right edge ends 4 inside the plot.
    const QRectF box(plot.Right() - textWidth - 40, plot.y + 4, textWidth + 36, 2 * metrics.height() + 6);
    QColor veil = colours.base;
    veil.setAlphaF(0.8f);
    painter.setPen(QPen(colours.frame, 0));
    painter.setBrush(veil);
    painter.drawRect(box);
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < 2; ++i) {
        // The middle of row i: with a line height of 16, 11 and 27 below the top of the box.
        const double y = box.top() + 3 + metrics.height() * (i + 0.5);
        painter.setPen(QPen(swatches[i], 2));
        painter.drawLine(QPointF(box.left() + 6, y), QPointF(box.left() + 24, y));
        painter.setPen(colours.text);
        painter.drawText(QPointF(box.left() + 30, y + ascent), labels[i]);
    }
}

void WaveformPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, Picture());
    if (hasFocus()) {
        // Around the plot, so Space's target is plain to see.
        const PlotLayout layout = Layout();
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // Moved from the layout's coordinates to the widget's, rounded outward to whole pixels and
        // grown by 2, so that the frame lies outside the plot.
        focus.rect = QRectF(layout.plot.x, layout.plot.y, layout.plot.width, layout.plot.height)
                         .translated(contentsRect().topLeft())
                         .toAlignedRect()
                         .adjusted(-2, -2, 2, 2);
        focus.backgroundColor = palette().color(QPalette::Base);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
    if (cursorFrame && shown) {
        const PlotLayout layout = Layout();
        const double x = XOfFrame(*cursorFrame);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Text), 1.5));
        // This painter is not translated as in PaintPicture, so the top of the contents rectangle
        // is added here; XOfFrame has added the left already.
        const double top = contentsRect().top();
        painter.drawLine(QPointF(x, top + layout.plot.y), QPointF(x, top + layout.plot.Bottom()));
    }
}
