// Unicode that Shift-JIS cannot hold, however it arrives (typed, from an input method, pasted,
// dropped), and pastes of 10 000 characters: the box keeps at most 80 bytes of what it can hold,
// refuses the rest with a message in the status bar, and goes on working. (The plain emoji, combining-mark,
// right-to-left and NUL cases are in ViewTest.) And romaji as a user without a Japanese input
// method types it: Shift pressed for each capital, a final n, the offer to turn romaji input on.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QScopeGuard>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include "UiTestSupport.h"
#include "document/CPomuronDoc.h"
#include "document/DocumentFile.h"
#include "platform/Cp932.h"
#include "ui/CMainFrame.h"
#include "ui/CPomuronApp.h"
#include "ui/CPomuronView.h"
#include "ui/KanaEdit.h"
#include "ui/SoundExplorer.h"
#include "ui/WindowCommands.h"

using namespace uitest;

namespace {

enum class Way { Type, Commit, Paste, Drop };

QString Repeat(const QString& piece, int times) {
    QString s;
    for (int i = 0; i < times; ++i)
        s += piece;
    return s;
}

void DropText(const QString& text) {
    QMimeData data;
    data.setText(text);
    QPoint at = TextBox().rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&TextBox(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&TextBox(), &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&TextBox(), &drop);
}

int Cp932Bytes(const QString& text) {
    std::string cp932;
    return Utf8ToCp932(text.toStdString(), cp932) ? -1 : static_cast<int>(cp932.size());
}

QByteArray Cp932(const QString& text) {
    std::string cp932;
    if (Utf8ToCp932(text.toStdString(), cp932))
        return QByteArray("(not CP932)");
    return QByteArray::fromStdString(cp932);
}

void Press(Qt::Key key) {
    QTest::keyClick(&TextBox(), key);
}

void SetRomajiInput(bool on) {
    Frame().Action(CommandId::RomajiInput)->setChecked(on);
}

void SendKey(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
    QKeyEvent event(type, key, modifiers, text);
    QApplication::sendEvent(&TextBox(), &event);
}

// Keys as a keyboard delivers them, one token each: a letter typed; ^X the letter X with Shift
// pressed for it (a real Shift press first, as QTest sends it); <Name> a modifier pressed and
// released alone, once as X11 reports it (without its own modifier on the press) and once with it.
void PressKeys(const QString& keys) {
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifier modifier;
    } modifiers[] = {{"<Shift>", Qt::Key_Shift, Qt::ShiftModifier},
                     {"<Ctrl>", Qt::Key_Control, Qt::ControlModifier},
                     {"<Alt>", Qt::Key_Alt, Qt::AltModifier},
                     {"<Meta>", Qt::Key_Meta, Qt::MetaModifier},
                     {"<AltGr>", Qt::Key_AltGr, Qt::GroupSwitchModifier},
                     {"<Caps>", Qt::Key_CapsLock, Qt::NoModifier}};
    for (const QString& token : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool modifier = false;
        for (const auto& m : modifiers) {
            if (token != QLatin1String(m.name))
                continue;
            modifier = true;
            for (Qt::KeyboardModifiers own : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(m.modifier)}) {
                SendKey(QEvent::KeyPress, m.key, own);
                SendKey(QEvent::KeyRelease, m.key, m.modifier);
            }
        }
        if (modifier)
            continue;
        if (token.startsWith(QLatin1Char('^'))) {
            const QString upper = token.mid(1);
            const auto key = Qt::Key(Qt::Key_A + (upper[0].unicode() - 'A'));
            QTest::sendKeyEvent(QTest::Click, &TextBox(), key, upper, Qt::ShiftModifier);
        } else {
            TypeKeys(&TextBox(), token);
        }
    }
}

}  // namespace

Q_DECLARE_METATYPE(Way)

class TextInputTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(Start()); }

    void arrivesAndIsHeldOrRefused_data() {
        QTest::addColumn<Way>("way");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("kept");  // what the box holds after ぽ and the input
        QTest::addColumn<QString>("status");
        const QString po = Utf8("ぽ");
        const QString emoji = QString::fromUcs4(U"\U0001F600");
        const QString refused = Utf8("この文字は使えません");
        QTest::newRow("lone high surrogate pasted") << Way::Paste << QString(QChar(0xD83D)) << po << refused;
        QTest::newRow("lone low surrogate committed")
            << Way::Commit << QString(QChar(0xDE00)) << po << refused;
        QTest::newRow("flag (two regional indicators) typed")
            << Way::Type << QString::fromUcs4(U"\U0001F1EF\U0001F1F5") << po << refused;
        QTest::newRow("variation selector committed") << Way::Commit << Utf8("か\uFE0F") << po << refused;
        QTest::newRow("combining voiced mark pasted, not silently composed")
            << Way::Paste << Utf8("か\u3099") << po << refused;
        QTest::newRow("right-to-left mark and Arabic committed")
            << Way::Commit << Utf8("\u200Fمرحبا") << po << refused;
        QTest::newRow("emoji dropped") << Way::Drop << Utf8("か") + emoji << po << refused;
        QTest::newRow("10000 emoji pasted") << Way::Paste << Repeat(emoji, 10000) << po << refused;
        QTest::newRow("emoji within what fits of a 10000-character paste")
            << Way::Paste << Repeat(Utf8("か"), 10) + emoji + Repeat(Utf8("か"), 9989) << po << refused;
        QTest::newRow("NUL within what fits of a 10000-character paste")
            << Way::Paste << Repeat(Utf8("か"), 3) + QChar(0) + Repeat(Utf8("か"), 9996) << po << refused;
        // Held, but not kana: the box fills to 80 bytes and the status says the rest was not taken.
        QTest::newRow("10000 half-width katakana pasted")
            << Way::Paste << Repeat(Utf8("ｶ"), 10000) << po + Repeat(Utf8("ｶ"), 78)
            << Utf8("これ以上入力できません");
    }
    void arrivesAndIsHeldOrRefused() {
        QFETCH(Way, way);
        QFETCH(QString, input);
        QFETCH(QString, kept);
        QFETCH(QString, status);
        ReplaceText(Utf8("ぽ"));
        QCOMPARE(Frame().MessageText(), QStringLiteral(" "));
        switch (way) {
            case Way::Type:
                TypeKeys(&TextBox(), input);
                break;
            case Way::Commit:
                CommitText(&TextBox(), input);
                break;
            case Way::Paste:
                QApplication::clipboard()->setText(input);
                QTest::keyClick(&TextBox(), Qt::Key_V, Qt::ControlModifier);
                break;
            case Way::Drop:
                DropText(input);
                break;
        }
        QCOMPARE(TextBox().text(), kept);
        QVERIFY(Cp932Bytes(TextBox().text()) <= 80);
        QVERIFY(qstrlen(Doc().GetText()) <= 80);
        QCOMPARE(Frame().MessageText(), status);
        QCOMPARE(View().PlayEnabled(), kept == Utf8("ぽ"));

        // The program goes on: the next edit is taken as ever.
        ReplaceText(Utf8("ぽん"));
        QCOMPARE(TextBox().text(), Utf8("ぽん"));
        QCOMPARE(QByteArray(Doc().GetText()), QByteArray("\x82\xdb\x82\xf1"));
        QCOMPARE(Frame().MessageText(), QStringLiteral(" "));
        QVERIFY(View().PlayEnabled());
    }

    // A cut paste keeps what fits and says so, as typing past the limit does.
    void pasteCutToTheLimitSaysSo_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("status");
        const QString ka = Utf8("か");
        const QString full = Utf8("これ以上入力できません");
        QTest::newRow("45 kana into an empty box") << QString() << ka.repeated(45) << ka.repeated(40) << full;
        QTest::newRow("3 kana beside 38") << ka.repeated(38) << ka.repeated(3) << ka.repeated(40) << full;
        QTest::newRow("kana beside ASCII, one byte left")
            << QStringLiteral("a").repeated(79) << ka << QStringLiteral("a").repeated(79) << full;
        QTest::newRow("40 kana: all of it, nothing said")
            << QString() << ka.repeated(40) << ka.repeated(40) << " ";
    }
    void pasteCutToTheLimitSaysSo() {
        QFETCH(QString, before);
        QFETCH(QString, clip);
        QFETCH(QString, kept);
        QFETCH(QString, status);
        ReplaceText(before);
        QApplication::clipboard()->setText(clip);
        QTest::keyClick(&TextBox(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(TextBox().text(), kept);
        QCOMPARE(QByteArray(Doc().GetText()), Cp932(kept));
        QCOMPARE(Frame().MessageText(), status);
    }

    // Shift pressed afresh for each capital, or any modifier pressed alone between letters, is no
    // end of the letters pending.
    void modifierKeysBetweenLettersKeepTheRomajiPending_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pending");
        QTest::newRow("KA") << "^K ^A" << Utf8("カ") << "";
        QTest::newRow("pYU") << "p ^Y ^U" << Utf8("ピュ") << "";
        QTest::newRow("DOKKA-N") << "^D ^O ^K ^K ^A - ^N" << Utf8("ドッカー") << "N";
        QTest::newRow("k y Shift+a") << "k y ^A" << Utf8("キャ") << "";
        QTest::newRow("Shift alone mid-mora") << "k <Shift> y <Shift> a" << Utf8("きゃ") << "";
        QTest::newRow("Ctrl alone") << "k <Ctrl> a" << Utf8("か") << "";
        QTest::newRow("Alt alone") << "s h <Alt> i" << Utf8("し") << "";
        QTest::newRow("Meta alone") << "k <Meta> a" << Utf8("か") << "";
        QTest::newRow("AltGr alone") << "k <AltGr> a" << Utf8("か") << "";
        QTest::newRow("Caps Lock, then capitals") << "k <Caps> A" << Utf8("カ") << "";
        QTest::newRow("a pending n waits too") << "po n <Shift> ^P" << Utf8("ぽん") << "P";
    }
    void modifierKeysBetweenLettersKeepTheRomajiPending() {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QString, pending);
        ReplaceText(QString());
        SetRomajiInput(true);
        const auto off = qScopeGuard([] { SetRomajiInput(false); });
        PressKeys(keys);
        QCOMPARE(TextBox().text(), text);
        QCOMPARE(TextBox().PendingRomaji(), pending);
    }

    // The sound, a save and the history take the text as it will be: a pending n as ん (where the
    // caret is), other pending letters left out.
    void pendingFinalNCountsAsN() {
        ReplaceText(QString());
        SetRomajiInput(true);
        const auto off = qScopeGuard([] { SetRomajiInput(false); });
        SettingsHistory& history = Frame().Explorer().History();
        TypeKeys(&TextBox(), QStringLiteral("dokka-n"));
        QCOMPARE(TextBox().text(), Utf8("どっかー"));
        QCOMPARE(TextBox().PendingRomaji(), QStringLiteral("n"));
        const QByteArray dokkaan = Cp932(Utf8("どっかーん"));
        QCOMPARE(QByteArray(Doc().GetText()), dokkaan);
        QVERIFY(WaitForImage());
        QCOMPARE(QByteArray(Doc().GetCurrentJob()->Settings().text), dokkaan);  // heard and exported
        QCOMPARE(QByteArray(history.Current().text), dokkaan);
        QCOMPARE(Doc().GetLengthMs(), 5 * (4 * Doc().GetLengthScale() + 50));  // five kana long
        const QString path = TempPath(QStringLiteral("dokkaan.pmr"));
        Services().saveAnswers = {path};
        QTest::keyClick(&TextBox(), Qt::Key_S, Qt::ControlModifier);
        SynthSettings saved{};
        QVERIFY(!ReadDocumentFile(QFile::encodeName(path).toStdString(), saved));
        QCOMPARE(QByteArray(saved.text), dokkaan);
        QCOMPARE(TextBox().PendingRomaji(), QStringLiteral("n"));  // still shown as typed

        // The n goes on to a mora of its own, or is taken back: the document follows.
        TypeKeys(&TextBox(), QStringLiteral("a"));
        QCOMPARE(QByteArray(Doc().GetText()), Cp932(Utf8("どっかーな")));
        TypeKeys(&TextBox(), QStringLiteral("n"));
        Press(Qt::Key_Backspace);
        QCOMPARE(QByteArray(Doc().GetText()), Cp932(Utf8("どっかーな")));
        // Other letters make nothing yet; an N is ン; the ん stands where the caret is.
        TypeKeys(&TextBox(), QStringLiteral("k"));
        QCOMPARE(QByteArray(Doc().GetText()), Cp932(Utf8("どっかーな")));
        Press(Qt::Key_Backspace);
        TypeKeys(&TextBox(), QStringLiteral("N"));
        QCOMPARE(QByteArray(Doc().GetText()), Cp932(Utf8("どっかーなン")));
        Press(Qt::Key_Home);
        QCOMPARE(TextBox().text(), Utf8("どっかーなン"));
        TypeKeys(&TextBox(), QStringLiteral("n"));
        QCOMPARE(QByteArray(Doc().GetText()), Cp932(Utf8("んどっかーなン")));
        Press(Qt::Key_Backspace);
        // In a full box the ん would not fit: the document has what the box can hold.
        ReplaceText(QString());
        TypeKeys(&TextBox(), QStringLiteral("ka").repeated(40) + QStringLiteral("n"));
        QCOMPARE(QByteArray(Doc().GetText()), Cp932(Utf8("か").repeated(40)));
    }

    // The first character that cannot be converted is named, not the one after it.
    void pastedRomajiNamesTheFirstCharacterThatCannotBecomeKana() {
        ReplaceText(Utf8("ぽ"));
        SetRomajiInput(true);
        const auto off = qScopeGuard([] { SetRomajiInput(false); });
        QApplication::clipboard()->setText(QStringLiteral("dokkaqn"));
        QTest::keyClick(&TextBox(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(TextBox().text(), Utf8("ぽ"));
        QCOMPARE(Frame().MessageText(), Utf8("貼り付けた文字の 6 文字目「q」はかなにできません"));
    }

    // Letters typed while romaji input is off: the bar says how they become kana and offers it in
    // one click; turning it on makes them kana, one step back in the history.
    void romajiLettersOfferRomajiInput_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("offer");
        QTest::addColumn<QString>("button");
        QTest::newRow("Japanese") << false << Utf8("Pomuron →「ローマ字入力」でかなに") << Utf8("オンにする");
        QTest::newRow("English") << true << Utf8("Pomuron → Romaji Input makes them kana") << "Turn On";
    }
    void romajiLettersOfferRomajiInput() {
        QFETCH(bool, english);
        QFETCH(QString, offer);
        QFETCH(QString, button);
        const auto japanese = qScopeGuard([] { App().SetLanguage(UiLanguage::Language::Japanese); });
        if (english)
            App().SetLanguage(UiLanguage::Language::English);
        QVERIFY(Start());
        QVERIFY(!Frame().Action(CommandId::RomajiInput)->isChecked());
        auto* offerButton = Child<QToolButton>("offerButton");
        QVERIFY(!offerButton->isVisible());
        const int width = Frame().width();
        QStatusBar* bar = Frame().statusBar();

        TypeKeys(&TextBox(), QStringLiteral("pyu-n"));
        // The message of a text that is no sound stays; the offer is said over it, beside its button.
        QCOMPARE(Frame().MessageText(), english ? QStringLiteral("This text cannot be made into a sound")
                                                : Utf8("擬音を作成できない文字列です"));
        QCOMPARE(bar->currentMessage(), offer);
        QVERIFY(offerButton->isVisible());
        QCOMPARE(offerButton->text(), button);
        QCoreApplication::sendPostedEvents();  // the bar's layout with the button
        QCOMPARE(Frame().width(), width);
        QVERIFY2(bar->fontMetrics().horizontalAdvance(offer) <= offerButton->x() - 2 - 6,
                 qPrintable(QStringLiteral("%1 > %2")
                                .arg(bar->fontMetrics().horizontalAdvance(offer))
                                .arg(offerButton->x() - 8)));
        // Kana in the text: no offer.
        TypeKeys(&TextBox(), Utf8("ぽ"));
        QVERIFY(bar->currentMessage().isEmpty());
        QVERIFY(!offerButton->isVisible());
        Press(Qt::Key_Backspace);
        QCOMPARE(bar->currentMessage(), offer);

        const int steps = Frame().Explorer().History().StepCount();
        QTest::mouseClick(offerButton, Qt::LeftButton);
        QVERIFY(Frame().Action(CommandId::RomajiInput)->isChecked());
        QCOMPARE(TextBox().text(), Utf8("ぴゅーん"));
        QCOMPARE(QByteArray(Doc().GetText()), Cp932(Utf8("ぴゅーん")));
        QVERIFY(View().PlayEnabled());
        QVERIFY(bar->currentMessage().isEmpty());
        QVERIFY(!offerButton->isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&TextBox()));
        // One step of its own, even right after the typing: back is the letters as typed.
        SettingsHistory& history = Frame().Explorer().History();
        QCOMPARE(history.StepCount(), steps + 1);
        Frame().Action(CommandId::HistoryBack)->trigger();
        QCOMPARE(TextBox().text(), QStringLiteral("pyu-n"));
        Frame().Action(CommandId::HistoryForward)->trigger();
        QCOMPARE(TextBox().text(), Utf8("ぴゅーん"));

        // Its key, from the text box: off, and on again.
        QTest::keyClick(&TextBox(), Qt::Key_J, Qt::ControlModifier);
        QVERIFY(!Frame().Action(CommandId::RomajiInput)->isChecked());
        ReplaceText(QStringLiteral("ka"));
        QCOMPARE(bar->currentMessage(), offer);
        QTest::keyClick(&TextBox(), Qt::Key_J, Qt::ControlModifier);
        QVERIFY(Frame().Action(CommandId::RomajiInput)->isChecked());
        QCOMPARE(TextBox().text(), Utf8("か"));
        QVERIFY(QSettings().value(QStringLiteral("Input/Romaji")).toBool());
        Frame().Action(CommandId::RomajiInput)->setChecked(false);
    }

    // Turning it on converts what can be converted; else the text stays and the reason is said.
    void turningRomajiOnLeavesWhatCannotBecomeKana_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("status");
        QTest::newRow("kana and romaji") << Utf8("ぴyu-n") << Utf8("ぴゆーん") << " ";
        QTest::newRow("a q that nothing continues") << QStringLiteral("dokkaqn") << QStringLiteral("dokkaqn")
                                                    << Utf8("6 文字目「q」はかなにできません");
        QTest::newRow("kana that would not fit")
            << QStringLiteral("a").repeated(41) << QStringLiteral("a").repeated(41)
            << Utf8("これ以上入力できません");
    }
    void turningRomajiOnLeavesWhatCannotBecomeKana() {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, status);
        ReplaceText(before);
        const auto off = qScopeGuard([] { SetRomajiInput(false); });
        SetRomajiInput(true);
        QCOMPARE(TextBox().text(), after);
        QCOMPARE(Frame().MessageText(), status);
    }
};

UI_TEST_SUITE(TextInputTest)
#include "TextInputTest.moc"
