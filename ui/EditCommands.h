#pragma once

#include <QObject>

class KanaEdit;

// The text editing commands on the text box: copy, cut, paste, undo and select all. Each is
// carried out only while it is enabled; the states follow the selection, the undo history and
// the clipboard, and StatesChanged tells when they may have changed.
class EditCommands : public QObject {
    Q_OBJECT
public:
    struct States {
        bool copy = false;
        bool cut = false;
        bool paste = false;
        bool undo = false;
        bool selectAll = false;
    };

    explicit EditCommands(KanaEdit& textBox, QObject* parent = nullptr);

    States Current() const;

    void Copy();
    void Cut();
    // Pastes what of the clipboard's text still fits (see KanaEdit).
    void Paste();
    void Undo();
    // Selects the whole text; enabled while some of it is not selected.
    void SelectAll();

signals:
    void StatesChanged();

private:
    KanaEdit& box;
    // Asking the clipboard may mean a round trip to the program that owns it: asked when it
    // changes, not on every keystroke.
    bool clipboardHasText = false;
};
