/*
 * Wraps the form in a frameless scroll area whose size hint is the form's own plus the frame on
 * both sides.
 */
#include "ui/FormScrollArea.h"

FormScrollArea::FormScrollArea(QWidget* form, QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("formScrollArea"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setWidget(form);
}

QSize FormScrollArea::sizeHint() const {
    int frame = 2 * frameWidth();
    return widget()->sizeHint() + QSize(frame, frame);
}
