// The key-lock panes on a real X server (Xvfb, its locks toggled through its test extension as a
// keyboard would): what the server's keyboard indicators say, not what some LED under /sys says.
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QtTest>

#include "UiTestSupport.h"

using namespace uitest;

namespace {

// Presses and releases a key on the X server, as the keyboard would.
bool PressKey(const QString& keysym) {
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keysym}) == 0;
}

}  // namespace

class KeyLockTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(Start());
    }

    void paneFollowsTheServersIndicator_data() {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("key");
        QTest::newRow("Caps Lock") << "indicatorCaps"
                                   << "CAP"
                                   << "Caps_Lock";
        QTest::newRow("Num Lock") << "indicatorNum"
                                  << "NUM"
                                  << "Num_Lock";
    }
    void paneFollowsTheServersIndicator() {
        QFETCH(QString, pane);
        QFETCH(QString, label);
        QFETCH(QString, key);
        auto* shown = Child<QLabel>(qPrintable(pane));
        QVERIFY(shown);
        // The server tells the state: the pane is named, and grayed while the lock is off.
        QTRY_COMPARE(shown->text(), label);
        QVERIFY(!shown->isEnabled());
        QVERIFY2(PressKey(key), "xdotool failed (scripts/install-deps test installs it)");
        QTRY_VERIFY(shown->isEnabled());
        QVERIFY(PressKey(key));
        QTRY_VERIFY(!shown->isEnabled());
        QCOMPARE(shown->text(), label);
    }
};

UI_TEST_SUITE(KeyLockTest)
#include "KeyLockTest.moc"
