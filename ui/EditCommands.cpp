#include "ui/EditCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTimer>

#include "ui/KanaEdit.h"

namespace {

bool ClipboardHasText() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasText() && !data->text().isEmpty();
}

}  // namespace

EditCommands::EditCommands(KanaEdit& textBox, QObject* parent) : QObject(parent), box(textBox) {
    // Asking the clipboard is a round trip to the display server: ask once the event loop runs,
    // after the window has been mapped (still before it is first drawn).
    QTimer::singleShot(0, this, [this] {
        clipboardHasText = ClipboardHasText();
        emit StatesChanged();
    });
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        clipboardHasText = ClipboardHasText();
        emit StatesChanged();
    });
    connect(&box, &QLineEdit::selectionChanged, this, &EditCommands::StatesChanged);
    connect(&box, &QLineEdit::cursorPositionChanged, this, &EditCommands::StatesChanged);
    connect(&box, &QLineEdit::textChanged, this, &EditCommands::StatesChanged);
}

EditCommands::States EditCommands::Current() const {
    States s;
    s.copy = box.hasSelectedText();
    s.cut = s.copy;
    s.paste = clipboardHasText;
    s.undo = box.isUndoAvailable();
    s.selectAll = box.CanSelectAll();
    return s;
}

void EditCommands::Copy() {
    if (Current().copy)
        box.copy();
    emit StatesChanged();
}

void EditCommands::Cut() {
    if (Current().cut)
        box.cut();
    emit StatesChanged();
}

void EditCommands::Paste() {
    box.PasteFitting();  // nothing when the clipboard holds no text
    emit StatesChanged();
}

void EditCommands::Undo() {
    if (Current().undo)
        box.undo();
    emit StatesChanged();
}

void EditCommands::SelectAll() {
    if (Current().selectAll)
        box.SelectWhole();
    emit StatesChanged();
}
