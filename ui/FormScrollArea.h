#pragma once

#include <QScrollArea>

// Holds the form in the main window. It asks for the form's whole size, whatever the font (a
// plain scroll area caps its wish at a few dozen lines of text), so that the window opens with
// no scroll bar; a window made smaller than the form scrolls it. It takes no focus of its own:
// it has nothing to show one with.
class FormScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit FormScrollArea(QWidget* form, QWidget* parent = nullptr);

    QSize sizeHint() const override;
};
