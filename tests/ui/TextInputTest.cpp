// Unicode that Shift-JIS cannot hold, however it arrives (typed, from an input method, pasted,
// dropped), and pastes of 10 000 characters: the box keeps at most 80 bytes of what it can hold,
// refuses the rest with a message in the status bar, and goes on working. (The plain emoji, combining-mark,
// right-to-left and NUL cases are in ViewTest.)
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

#include "CMainFrame.h"
#include "CPomuronDoc.h"
#include "CPomuronView.h"
#include "Cp932.h"
#include "KanaEdit.h"
#include "UiTestSupport.h"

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
        // Held, but not kana: the box fills to 80 bytes and the status says no sound can be made.
        QTest::newRow("10000 half-width katakana pasted")
            << Way::Paste << Repeat(Utf8("ｶ"), 10000) << po + Repeat(Utf8("ｶ"), 78)
            << Utf8("擬音を作成できない文字列です");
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
};

UI_TEST_SUITE(TextInputTest)
#include "TextInputTest.moc"
