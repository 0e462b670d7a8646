#pragma once

#include <QLineEdit>
#include <QList>
#include <string>

#include "SynthSettings.h"

class Cp932LimitValidator;

// The kana text box. It holds what CP932 can hold and no more than kLimitBytes of it (a kana or
// kanji counts 2 bytes, an ASCII letter 1); an edit that would break either rule is refused as
// a whole, except that a paste is cut to what still fits. A longer text from a document file
// (its record holds kRecordBytes) may be edited as long as it does not grow, so that the box
// never holds what the document cannot.
// Return plays the sound instead of breaking the line: it is reported through PlayRequested,
// queued, so that the key handling has finished when the command runs.
class KanaEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kLimitBytes = kTextBoxLimitBytes;
    static constexpr int kRecordBytes = kTextFieldSize - 1;

    explicit KanaEdit(QWidget* parent = nullptr);
    ~KanaEdit() override;

    // Puts a document's text in as it stands, even one that breaks the rules above; the user can
    // then edit it and shorten it, but not add to what breaks them.
    void PutText(const QString& text);
    // The text in CP932; empty if it cannot be converted (it always can once the user typed it).
    std::string Cp932Text() const;
    // Pastes as much of the clipboard's text as fits; line breaks in it are dropped.
    void PasteFitting();
    // Selects the whole text and shows the caret. Meaningful while CanSelectAll.
    void SelectWhole();
    bool CanSelectAll() const;
    // The commands of the context menu, a null entry for a separator, and the one that a Delete
    // item follows. Without any, the line edit's own menu shows.
    void SetContextActions(const QList<QAction*>& actions, const QAction* deleteAfter) {
        contextActions = actions;
        contextDeleteAfter = deleteAfter;
    }

signals:
    void PlayRequested();
    // An edit was refused: unholdable when it held a character that CP932 cannot hold,
    // otherwise because the text would have grown past the limit.
    void InputRefused(bool unholdable);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnInputRejected();
    void Refuse(bool unholdable);

    Cp932LimitValidator* validator;
    QList<QAction*> contextActions;
    const QAction* contextDeleteAfter = nullptr;
};
