#pragma once

#include <QBasicTimer>
#include <QPixmap>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/SoundOutput.h"

class JobPlots;
class PlaybackJob;
class PlotModel;
struct PlotLayout;

// The picture of the current job's sound under the form: its waveform, the amplitude and pitch
// curves each with a scale of its own, the kana where each begins and the seconds, with a cursor
// where the sound is heard. It takes the height the window gives it.
//
// It asks for the current job on its own timer (a job is used only within that one call, as
// everything on the window's thread does) and takes the job's plot once it has been built on the
// job's worker (JobPlots): nothing here reads samples. While a newer job renders, the picture it has stays,
// dimmed; a job whose text makes no sound leaves it empty. A click plays from that point, Space
// from the start.
class WaveformPanel : public QWidget {
    Q_OBJECT
public:
    explicit WaveformPanel(QWidget* parent = nullptr);
    ~WaveformPanel() override;

    // Where the current job comes from; null when there is none.
    void SetJobSource(std::function<PlaybackJob*()> source);
    // Where the jobs' plots are kept once built.
    void SetPlots(std::shared_ptr<const JobPlots> plots);
    // The current job's plot; null until it is built, and without a job or an image.
    std::shared_ptr<const PlotModel> CurrentPlot() const;

    // What the panel shows, for tests and the window's status.
    const PlotModel* Shown() const { return shown.get(); }
    bool IsDimmed() const { return dimmed; }
    std::optional<std::int64_t> CursorFrame() const { return cursorFrame; }
    // The panel's x of a sample of the shown sound, in widget coordinates.
    double XOfFrame(std::int64_t frame) const;
    // Where the picture's parts go, from the corner of contentsRect.
    PlotLayout Layout() const;

    // Colours from the palette: the waveform in the highlight colour; the two curves, and their
    // scales, in an orange and a green that read on a light and on a dark base.
    struct Colours {
        QColor base, text, frame, waveform, amplitude, pitch;
    };
    Colours PaletteColours() const;

    // Takes the current job's state and the play position now, without waiting for the timer.
    void Refresh();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PaintPicture(QPainter& painter) const;
    // The part that changes only with the model, the size or the palette: drawn once into a pixmap.
    const QPixmap& Picture();
    void PlayFrom(std::int64_t frame);
    void SetState(std::shared_ptr<const PlotModel> model, bool dim);

    std::function<PlaybackJob*()> jobSource;
    std::shared_ptr<const JobPlots> jobPlots;
    std::shared_ptr<const PlotModel> shown;
    bool dimmed = false;
    // The sound of the job whose picture is shown; kept after that job has gone, so the cursor
    // follows its sound on the dimmed picture until a newer job's picture comes.
    SoundOutput::Token shownToken = 0;
    std::optional<std::int64_t> cursorFrame;
    QBasicTimer timer;
    int timerMs = 0;
    QPixmap picture;
    bool pictureValid = false;
};
