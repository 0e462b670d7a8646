/*
 * Ties four sliders and their number boxes to the document's length, volume, intonation and pitch.
 * A slider's change goes through Commit into the document, and the box then shows what the
 * document returns. Committed follows at once for a key or wheel step, but only after the release
 * while a mouse button is down. The length slider's range depends on the kana count, so FollowText
 * has to run after the text has changed.
 */
#include "ui/ParameterControls.h"

#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <cstdlib>

#include "document/CPomuronDoc.h"
#include "document/SynthSettings.h"

namespace {

QLineEdit* NumberBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    box->setFocusPolicy(Qt::ClickFocus);  // no tab stop
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    return box;
}

QSlider* MakeSlider(QWidget* parent, const char* name) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QLatin1String(name));
    slider->setFocusPolicy(Qt::StrongFocus);
    slider->setMinimumWidth(120);
    return slider;
}

// As atoi: leading blanks, an optional sign, then digits up to the first other character.
int Atoi(const QString& text) {
    return std::atoi(text.left(119).toLatin1().constData());
}

}  // namespace

ParameterControls::ParameterControls(CPomuronDoc& docIn, QWidget* form) : QObject(form), doc(docIn) {
    controls[Length] = {MakeSlider(form, "lengthSlider"), NumberBox(form, "lengthBox")};
    controls[Volume] = {MakeSlider(form, "volumeSlider"), NumberBox(form, "volumeBox")};
    controls[Intonation] = {MakeSlider(form, "intonationSlider"), NumberBox(form, "intonationBox")};
    controls[Pitch] = {MakeSlider(form, "pitchSlider"), NumberBox(form, "pitchBox")};
    for (int i = 0; i < ParamCount; ++i) {
        Param p = static_cast<Param>(i);
        connect(controls[p].slider, &QSlider::valueChanged, this, [this, p](int v) { OnSliderMoved(p, v); });
        controls[p].slider->installEventFilter(this);
    }
    connect(controls[Length].box, &QLineEdit::textChanged, this, &ParameterControls::OnLengthBoxChanged);
}

// setRange and setValue emit valueChanged, which would write the values back into the document
// while it is being shown; showing makes the handlers ignore them.
void ParameterControls::ShowDocument(int openedLengthMs) {
    showing = true;
    for (Param p : {Intonation, Pitch, Volume}) {
        QSlider* slider = controls[p].slider;
        slider->setRange(kParameterMin, kParameterMax);
        slider->setValue(DocumentValue(p));
        ShowValue(p);
    }
    // The range comes before the value because QSlider clamps to the range it has at that moment,
    // here still the previous text's.
    SetLengthRange();
    controls[Length].slider->setValue(openedLengthMs);
    // The box takes the document's length, not the argument; an argument of 0 or less shows "0"
    // whatever the document holds.
    if (openedLengthMs > 0) {
        ShowValue(Length);
    } else {
        controls[Length].box->setText(QStringLiteral("0"));
    }
    showing = false;
}

void ParameterControls::FollowText() {
    SetLengthRange();
    {
        // Blocked, as the slider may clamp the value and OnSliderMoved would then store it as a
        // length the user chose.
        QSignalBlocker block(controls[Length].slider);
        controls[Length].slider->setValue(doc.GetLengthMs());
    }
    ShowValue(Length);
}

bool ParameterControls::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < ParamCount; ++i) {
        const auto p = static_cast<Param>(i);
        if (watched != controls[p].slider)
            continue;
        // Qt sends the second press of a double click as MouseButtonDblClick alone; without it
        // mouseDown would stay false and a drag begun that way would emit Committed at each step.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            mouseDown[p] = true;
        } else if (event->type() == QEvent::MouseButtonRelease && mouseDown[p]) {
            // Committed once the slider has handled the release and holds its last position.
            QMetaObject::invokeMethod(
                this, [this, p] { OnSliderReleased(p); }, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

int ParameterControls::DocumentValue(Param p) const {
    switch (p) {
        case Intonation:
            return doc.GetIntonation();
        case Pitch:
            return doc.GetPitch();
        case Volume:
            return doc.GetVolume();
        default:
            return doc.GetLengthMs();
    }
}

void ParameterControls::ShowValue(Param p) {
    controls[p].box->setText(QString::number(DocumentValue(p)));
}

void ParameterControls::Commit(Param p, int value) {
    switch (p) {
        case Intonation:
            doc.SetIntonation(value);
            break;
        case Pitch:
            doc.SetPitch(value);
            break;
        case Volume:
            doc.SetVolume(value);
            break;
        default:
            // The document rounds to a whole per-kana length: the box shows what it kept.
            doc.SetLengthMs(value);
            break;
    }
    ShowValue(p);
}

// The limits are per kana, so 3 kana give three times kKanaMsMin to three times kKanaMsMax, and no
// kana leaves only 0. Signals are blocked because a narrower range can move the slider by itself.
void ParameterControls::SetLengthRange() {
    int n = doc.GetKanaCount();
    QSignalBlocker block(controls[Length].slider);
    controls[Length].slider->setRange(kKanaMsMin * n, kKanaMsMax * n);
}

void ParameterControls::OnSliderMoved(Param p, int value) {
    if (showing)
        return;
    // A drag shows its value live; the settings check waits for the release.
    Commit(p, value);
    if (!mouseDown[p])
        emit Committed(p, false);
}

// Runs from the event queue, so mouseDown is still set while the slider handles the release, and a
// change made then counts as part of the drag. Committed is emitted even when the click moved
// nothing.
void ParameterControls::OnSliderReleased(Param p) {
    mouseDown[p] = false;
    Commit(p, controls[p].slider->value());
    emit Committed(p, true);
}

void ParameterControls::OnLengthBoxChanged(const QString& typed) {
    // The box is read-only; a text that arrives while it has the focus is taken all the same.
    if (showing || !controls[Length].box->hasFocus())
        return;
    int v = Atoi(typed);
    QSlider* slider = controls[Length].slider;
    // A number outside the slider's range is dropped, not clamped. Text without leading digits
    // reads as 0 and is held to the same range.
    if (v >= slider->minimum() && v <= slider->maximum())
        doc.SetLengthMs(v);
}
