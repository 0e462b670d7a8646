#pragma once

#include <QLineEdit>
#include <QList>
#include <string>

#include "kana/RomajiConverter.h"

class Cp932LimitValidator;

// The kana text box. It holds what CP932 can hold and no more than kTextBoxLimitBytes of it (a
// kana or kanji counts 2 bytes, an ASCII letter 1); an edit that would break either rule is
// refused as a whole, except that a paste is cut to what still fits. A longer text from a
// document file (its record holds kTextRecordBytes) may be edited as long as it does not grow, so
// that the box never holds what the document cannot.
// Return plays the sound instead of breaking the line: it is reported through PlayRequested,
// queued, so that the key handling has finished when the command runs.
//
// With romaji input on, letters typed become kana as they are typed (RomajiConverter: ka → か,
// an upper-case letter, that is Shift, gives katakana, as does katakana input). The letters of a
// kana not yet complete show underlined in the box, as an input method shows what it has not yet
// converted, and are not part of the text, except that a pending n counts as the ん it will become
// for what the document takes (Cp932Text); Backspace takes them back one by one. A modifier key
// pressed alone (Shift for the next letter) leaves them pending. A key that can continue no romaji
// is refused with RomajiRefused. Pasted ASCII is converted the same way.
class KanaEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit KanaEdit(QWidget* parent = nullptr);
    ~KanaEdit() override;

    // Puts a document's text in as it stands, even one that breaks the rules above; the user can
    // then edit it and shorten it, but not add to what breaks them.
    void PutText(const QString& text);
    // The text as the document takes it, in CP932: with a pending n as ん at the caret, where it
    // fits (a sound word ends in ん more often than an n waits for its vowel). Empty if it cannot
    // be converted (it always can once the user typed it).
    std::string Cp932Text() const;
    // Pastes as much of the clipboard's text as fits, and says so when not all of it did; line
    // breaks in it are dropped.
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

    void SetRomajiInput(bool on);
    bool RomajiInput() const { return romajiOn; }
    void SetKatakanaInput(bool on);
    // Makes the ASCII already in the box kana, as one edit (romaji input was just turned on).
    // Nothing changes, and the refusal is told, when a part cannot become kana or the kana
    // would not fit.
    void ConvertToKana();
    // The letters typed towards the next kana, as shown underlined.
    QString PendingRomaji() const { return QString::fromStdString(romaji.Pending()); }
    // Ends the letters pending: a pending n becomes ん, other letters are dropped (they make no kana).
    void FinishRomaji();
    // The status message for romaji that cannot become kana: the letter refused, after the
    // letters pending before it (may be empty), or, for a paste, its place in the pasted text (1-based; 0
    // when typed).
    static QString RomajiRefusal(const QString& pending, const QString& letter, qsizetype pastedAt = 0);
    // The same for the box's own text, at its place in it (1-based).
    static QString TextRefusal(const QString& letter, qsizetype at);

signals:
    void PlayRequested();
    // What the document takes (Cp932Text) may have changed: the text, or a pending n.
    void SoundTextChanged();
    // An edit was refused: unholdable when it held a character that CP932 cannot hold,
    // otherwise because the text would have grown past the limit.
    void InputRefused(bool unholdable);
    // Romaji that cannot become kana: the message says which letter.
    void RomajiRefused(const QString& message);
    // A link was pasted: it is not text for the box, but a sound for the window to open.
    void LinkPasted(const QString& link);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnInputRejected();
    void Refuse(bool unholdable);
    // A key for the romaji converter: true when it was taken (made kana, or refused).
    bool FeedRomaji(QKeyEvent* event);
    // Commits kana (CP932) and shows the pending letters, as an input method event does.
    void CommitRomaji(const std::string& kana);
    // The text with its runs of ASCII made kana; false, with the refusal told (the place in the
    // pasted text, or in the box's), when a run cannot become kana.
    bool ConvertRomajiRuns(QString& text, bool pasted);
    // Tells SoundTextChanged after a change of the pending letters alone, which the line edit
    // does not report.
    void NotifyPendingChange();

    Cp932LimitValidator* validator;
    QList<QAction*> contextActions;
    const QAction* contextDeleteAfter = nullptr;
    RomajiConverter romaji;
    bool romajiOn = false;
    std::string soundText;  // Cp932Text as last told
};
