#include "EditCommands.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "KanaEdit.h"

namespace {

bool ClipboardHasText() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasText() && !data->text().isEmpty();
}

}  // namespace

EditCommands::EditCommands(KanaEdit& textBox, QObject* parent) : QObject(parent), box(textBox) {
    clipboardHasText = ClipboardHasText();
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
    if (ClipboardHasText())
        box.PasteFitting();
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
