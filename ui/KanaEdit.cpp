#include "ui/KanaEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QStringView>
#include <QTextCharFormat>
#include <algorithm>

#include "document/SoundLink.h"
#include "platform/Cp932.h"
#include "ui/Cp932LimitValidator.h"

KanaEdit::KanaEdit(QWidget* parent) : QLineEdit(parent), validator(new Cp932LimitValidator(this)) {
    setValidator(validator);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
        validator->Accepted(t);
        soundText = Cp932Text();
        emit SoundTextChanged();
    });
    connect(this, &QLineEdit::inputRejected, this, &KanaEdit::OnInputRejected);
}

KanaEdit::~KanaEdit() = default;

void KanaEdit::SetRomajiInput(bool on) {
    if (!on)
        FinishRomaji();
    romajiOn = on;
}

void KanaEdit::SetKatakanaInput(bool on) {
    romaji.SetKatakana(on);
}

namespace {

// Keys that change what the next key means and type nothing themselves: pressed alone between
// letters (Shift for a capital), they are no end of the letters pending.
bool IsModifierKey(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Meta:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_Mode_switch:
            return true;
        default:
            return false;
    }
}

bool IsRomajiCharacter(QChar c) {
    return c.unicode() >= 0x21 && c.unicode() <= 0x7E;
}

}  // namespace

QString KanaEdit::TextRefusal(const QString& letter, qsizetype at) {
    return tr("%1 文字目「%2」はかなにできません").arg(at).arg(letter);
}

QString KanaEdit::RomajiRefusal(const QString& pending, const QString& letter, qsizetype pastedAt) {
    if (pastedAt > 0)
        return tr("貼り付けた文字の %1 文字目「%2」はかなにできません").arg(pastedAt).arg(letter);
    if (!pending.isEmpty())
        return tr("「%1」の後の「%2」はかなにできません").arg(pending, letter);
    return tr("「%1」はかなにできません").arg(letter);
}

void KanaEdit::CommitRomaji(const std::string& kana) {
    std::string utf8;
    if (Cp932ToUtf8(kana, utf8))
        utf8.clear();  // the converter makes kana only, which always converts
    const QString pending = PendingRomaji();
    QList<QInputMethodEvent::Attribute> attributes;
    QTextCharFormat underlined;
    underlined.setFontUnderline(true);
    // A few romaji letters: far below int's range.
    const int length = static_cast<int>(pending.size());
    attributes << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0, length, underlined)
               << QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, length, 1, QVariant());
    QInputMethodEvent event(pending, attributes);
    event.setCommitString(QString::fromStdString(utf8));
    QLineEdit::inputMethodEvent(&event);
    NotifyPendingChange();
}

void KanaEdit::NotifyPendingChange() {
    std::string now = Cp932Text();
    if (now == soundText)
        return;
    soundText = std::move(now);
    emit SoundTextChanged();
}

void KanaEdit::FinishRomaji() {
    if (romaji.Pending().empty())
        return;
    std::string kana;
    if (!romaji.Finish(kana))
        romaji.Clear();
    CommitRomaji(kana);
}

bool KanaEdit::FeedRomaji(QKeyEvent* event) {
    if (!romajiOn || isReadOnly() || IsModifierKey(event->key()) ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    if (event->key() == Qt::Key_Backspace && romaji.Backspace()) {
        CommitRomaji({});
        return true;
    }
    const QString typed = event->text();
    if (typed.size() != 1 || typed[0].unicode() < 0x21 || typed[0].unicode() > 0x7E) {
        // Any other key ends the letters pending first: the caret moves, the sound plays.
        FinishRomaji();
        return false;
    }
    const std::string pendingBefore = romaji.Pending();
    RomajiConverter::Key key = romaji.Feed(static_cast<char>(typed[0].unicode()));
    if (!key.kana.empty() || !key.refused)
        CommitRomaji(key.kana);
    if (key.refused)
        emit RomajiRefused(
            RomajiRefusal(key.kana.empty() ? QString::fromStdString(pendingBefore) : QString(), typed));
    return true;
}

bool KanaEdit::ConvertRomajiRuns(QString& text, bool pasted) {
    QString converted;
    for (qsizetype i = 0; i < text.size();) {
        if (!IsRomajiCharacter(text[i])) {
            converted += text[i++];
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && IsRomajiCharacter(text[end]))
            ++end;
        RomajiResult r = ConvertRomaji(text.mid(i, end - i).toStdString(), romaji.Katakana());
        if (!r.ok) {
            const qsizetype at = i + static_cast<qsizetype>(r.letter) - 1;
            emit RomajiRefused(pasted ? RomajiRefusal(QString(), text[at], at + 1)
                                      : TextRefusal(text[at], at + 1));
            return false;
        }
        std::string utf8;
        Cp932ToUtf8(r.text, utf8);
        converted += QString::fromStdString(utf8);
        i = end;
    }
    text = converted;
    return true;
}

void KanaEdit::ConvertToKana() {
    QString converted = text();
    if (isReadOnly() || std::none_of(converted.begin(), converted.end(), IsRomajiCharacter))
        return;
    if (!ConvertRomajiRuns(converted, false))
        return;
    if (Cp932LimitValidator::Measure(converted).bytes > validator->Room()) {
        Refuse(false);
        return;
    }
    // One edit: one text change, one step of the history.
    selectAll();
    insert(converted);
}

void KanaEdit::PutText(const QString& t) {
    // Letters pending belong to the text that is being replaced.
    if (!romaji.Pending().empty()) {
        romaji.Clear();
        CommitRomaji({});
    }
    // Measured first: the line edit checks the new text as it takes it, and a text it finds invalid
    // would make it keep every later edit unchecked.
    validator->Accepted(t);
    setText(t);
}

std::string KanaEdit::Cp932Text() const {
    QString taken = text();
    std::string nasal;
    if (!Cp932ToUtf8(romaji.PendingKana(), nasal) && !nasal.empty()) {
        QString withNasal = taken;
        withNasal.insert(cursorPosition(), QString::fromStdString(nasal));
        // Where it does not fit, the box will refuse the ん too.
        if (Cp932LimitValidator::Measure(withNasal).bytes <= validator->Room())
            taken = withNasal;
    }
    std::string cp932;
    Utf8ToCp932(taken.toUtf8().toStdString(), cp932);  // empty when it fails
    return cp932;
}

void KanaEdit::OnInputRejected() {
    Refuse(validator->LastUnholdable());
}

void KanaEdit::Refuse(bool unholdable) {
    if (!unholdable)
        QApplication::beep();
    emit InputRefused(unholdable);
}

void KanaEdit::PasteFitting() {
    if (isReadOnly())
        return;
    QString clip = QApplication::clipboard()->text();
    // Before romaji and the cut to what fits: a link is longer than the box, and its letters are
    // not romaji.
    if (const QString whole = clip.trimmed(); LooksLikeLink(whole.toStdString())) {
        emit LinkPasted(whole);
        return;
    }
    clip.remove(QLatin1Char('\r'));
    clip.remove(QLatin1Char('\n'));
    if (clip.isEmpty())
        return;
    const bool romajiPaste = romajiOn;
    if (romajiPaste) {
        FinishRomaji();
        if (!ConvertRomajiRuns(clip, true))
            return;
    }

    QString kept = text();
    if (hasSelectedText())
        kept.remove(selectionStart(), selectedText().size());
    int room = validator->Room() - Cp932LimitValidator::Measure(kept).bytes;

    // Take whole characters (a surrogate pair is one) while they fit.
    QString fitting;
    bool cut = false;
    for (qsizetype i = 0; i < clip.size();) {
        qsizetype n = (clip[i].isHighSurrogate() && i + 1 < clip.size()) ? 2 : 1;
        int size = Cp932LimitValidator::Size(QStringView(clip).mid(i, n));
        if (size < 0) {
            Refuse(true);
            return;
        }
        if (size > room) {
            cut = true;
            break;
        }
        room -= size;
        fitting += QStringView(clip).mid(i, n);
        i += n;
    }
    if (fitting.isEmpty()) {
        Refuse(false);
        return;
    }
    // The line edit's own paste keeps the paste a step of its own in the undo history.
    if (!romajiPaste && fitting == QApplication::clipboard()->text()) {
        QLineEdit::paste();
    } else {
        insert(fitting);
    }
    // Said after the edit, whose own message it replaces.
    if (cut)
        Refuse(false);
}

bool KanaEdit::CanSelectAll() const {
    return !text().isEmpty() && selectedText() != text();
}

void KanaEdit::SelectWhole() {
    // From the start to the end, the caret at the end and scrolled into view.
    setSelection(0, static_cast<int>(text().size()));
    setFocus();
}

void KanaEdit::keyPressEvent(QKeyEvent* event) {
    if (FeedRomaji(event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit PlayRequested();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        PasteFitting();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void KanaEdit::contextMenuEvent(QContextMenuEvent* event) {
    if (contextActions.isEmpty()) {
        QLineEdit::contextMenuEvent(event);
        return;
    }
    // The window's own edit commands, in its words and through its fitting paste.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : contextActions) {
        if (!action) {
            menu->addSeparator();
            continue;
        }
        menu->addAction(action);
        if (action == contextDeleteAfter) {
            QAction* erase = menu->addAction(tr("削除(&D)"), this, &KanaEdit::del);
            erase->setEnabled(hasSelectedText() && !isReadOnly());
        }
    }
    menu->popup(event->globalPos());
}

void KanaEdit::dragEnterEvent(QDragEnterEvent* event) {
    // Files dropped here are documents for the window to open, not text to insert.
    if (event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    QLineEdit::dragEnterEvent(event);
}

void KanaEdit::focusOutEvent(QFocusEvent* event) {
    // The menu bar takes the focus when a menu is opened from the keyboard (Alt+E). The line edit
    // would drop its selection then, and with it Cut and Copy; keep it, as when a click opens the
    // menu as a popup. The letters pending stay too (Alt tapped alone goes to the menu bar): the
    // document has the text as they will make it, and typing goes on where it was left.
    if (event->reason() == Qt::MenuBarFocusReason) {
        QFocusEvent kept(event->type(), Qt::PopupFocusReason);
        QLineEdit::focusOutEvent(&kept);
        return;
    }
    FinishRomaji();
    QLineEdit::focusOutEvent(event);
}
