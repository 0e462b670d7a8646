#pragma once

#include <QObject>
#include <array>

class CPomuronDoc;
class QLineEdit;
class QSlider;
class QWidget;

// The four parameter sliders of the form with their number boxes: length, volume, intonation and
// pitch. A committed slider position goes into the document, and the box shows what the document
// kept (the length is rounded to whole per-kana lengths). A keyboard move is committed and
// checked at once; a drag shows its value live and is checked once released. Committed asks the
// form to check the settings (and so render them), and tells which slider and whether a drag
// ended (else a key, the wheel or a click moved it a step).
class ParameterControls : public QObject {
    Q_OBJECT
public:
    enum Param { Intonation, Pitch, Volume, Length, ParamCount };

    // The sliders and boxes are children of form, for it to lay out.
    ParameterControls(CPomuronDoc& doc, QWidget* form);

    QSlider* Slider(Param p) const { return controls[p].slider; }
    QLineEdit* Box(Param p) const { return controls[p].box; }

    // After New and Open: every slider and box shows the document's values; the length slider
    // stands where the file put the length (openedLengthMs) and the box shows the one derived
    // from it. Nothing is committed.
    void ShowDocument(int openedLengthMs);
    // After a text change: the length slider's range from the new kana count, and the length that
    // the document derived for it.
    void FollowText();

signals:
    // A change was committed that the settings check must see.
    void Committed(ParameterControls::Param p, bool released);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Control {
        QSlider* slider = nullptr;
        QLineEdit* box = nullptr;
    };

    void Commit(Param p, int value);
    int DocumentValue(Param p) const;
    void ShowValue(Param p);
    void SetLengthRange();
    void OnSliderMoved(Param p, int value);
    void OnSliderReleased(Param p);
    void OnLengthBoxChanged(const QString& typed);

    CPomuronDoc& doc;
    std::array<Control, ParamCount> controls;
    // While the controls show the document, their change signals are not the user's edits.
    bool showing = false;
    // A mouse button is held on the slider: its moves are shown but not yet checked.
    std::array<bool, ParamCount> mouseDown{};
};
