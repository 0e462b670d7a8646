// The table of hostile documents through the window's File > Open, answered by the test's dialogs.
#include <QAction>
#include <QFile>
#include <QTest>
#include <cstdio>

#include "UiTestSupport.h"
#include "base/WindowMessages.h"
#include "document/CPomuronDoc.h"
#include "document/DocumentFile.h"
#include "reliability/HostileDocuments.h"
#include "ui/CMainFrame.h"
#include "ui/CPomuronView.h"
#include "ui/KanaEdit.h"

using namespace uitest;
using hostile::Expect;
using hostile::HostileDocument;

namespace {

bool SameRecord(const SynthSettings& a, const SynthSettings& b) {
    return SameSettings(a, b) && a.lengthManual == b.lengthManual;
}

QString Describe(const SynthSettings& s) {
    return QStringLiteral(
               "pitch %1 lengthScale %2 lengthMs %3 volume %4 intonation %5 lengthManual %6 bitsIndex %7 "
               "rateIndex %8")
        .arg(s.pitch)
        .arg(s.lengthScale)
        .arg(s.lengthMs)
        .arg(s.volume)
        .arg(s.intonation)
        .arg(s.lengthManual)
        .arg(s.bitsIndex)
        .arg(s.rateIndex);
}

// ゆらす on the document as it loaded: a text that makes no sound leaves it disabled; otherwise
// the varied values lie within the controls, whatever the file held.
void VaryWithinTheControls() {
    QAction* vary = Frame().Action(CommandId::Vary);
    if (!Doc().IsTextValid()) {
        QVERIFY(!vary->isEnabled());
        return;
    }
    QVERIFY(vary->isEnabled());
    vary->trigger();
    const SynthSettings& v = Doc().Settings();
    for (int value : {v.lengthScale, v.intonation, v.pitch})
        QVERIFY2(value >= 0 && value <= 100, qPrintable(Describe(v)));
    QVERIFY2(v.lengthMs == (4 * v.lengthScale + 50) * Doc().GetKanaCount(), qPrintable(Describe(v)));
}

}  // namespace

class HostileDocumentTest : public QObject {
    Q_OBJECT
    const std::vector<HostileDocument> rows = hostile::HostileDocuments();
    hostile::OutcomeTable table{"Hostile documents through the window (File > Open)"};

private slots:
    void initTestCase() { QVERIFY(Start()); }

    // One row each, in order, on the one window: a row that loads a text which does not decode
    // keeps the kana count of the row before, as the window does.
    void everyRowIsRefusedOrLoadsAndRendersOrSaysWhyNot_data() {
        QTest::addColumn<int>("index");
        for (size_t i = 0; i < rows.size(); ++i)
            QTest::addRow("%zu %s: %s", i + 1, rows[i].field.c_str(), rows[i].value.c_str()) << int(i);
    }
    // Refused rows: the format message, and the document becomes new and untitled. Rows that load
    // hold the file's values (the view re-derives only the length), then either render with Play
    // enabled or say in the status bar why not, with Play disabled.
    void everyRowIsRefusedOrLoadsAndRendersOrSaysWhyNot() {
        QFETCH(int, index);
        const HostileDocument& row = rows[size_t(index)];
        // A file of its own each time: opening the file the document already shows does nothing.
        const QString path = TempPath(QStringLiteral("hostile-%1.pmr").arg(index + 1));
        const std::string pathBytes = QFile::encodeName(path).toStdString();
        QVERIFY(hostile::WriteDocumentBytes(pathBytes, row.bytes));
        // An edit of the user's own first, which the open asks about and is told to discard.
        TypeKeys(&TextBox(), Utf8("か"));
        Services().Reset();
        if (Doc().IsModified())
            Services().answers = {UiServices::Answer::No};
        Services().openAnswers = {path};
        Frame().Action(CommandId::FileOpen)->trigger();
        QCOMPARE(Services().unexpectedQuestions, 0);

        if (row.expect == Expect::Refused) {
            QCOMPARE(Services().LastMessage(), Utf8(kUnexpectedFileFormat));
            QVERIFY(Doc().GetPathName().empty());
            QCOMPARE(Frame().windowTitle(), Utf8("無題 - Pomuron"));
            QVERIFY(SameRecord(Doc().Settings(), NewDocumentSettings()));
            QVERIFY(!Doc().IsModified());
            QVERIFY(TextBox().text().isEmpty());
            table.Add(row, std::string("refused: ") + kUnexpectedFileFormat + "; new, untitled document");
            return;
        }

        QVERIFY(Services().messages.size() <= 1);  // the save question only
        QCOMPARE(Doc().GetPathName(), pathBytes);
        QVERIFY(!Doc().IsModified());
        // A text that does not decode leaves the kana count of the document before, from which
        // the view re-derives the length; only the other fields are then the file's.
        SynthSettings expected = hostile::AsOpened(row.record);
        if (!Doc().IsTextValid()) {
            expected.lengthScale = Doc().GetLengthScale();
            expected.lengthMs = Doc().GetLengthMs();
            expected.lengthManual = Doc().GetLengthManual();
        }
        QVERIFY2(SameRecord(Doc().Settings(), expected),
                 qPrintable(QStringLiteral("\n  has   ") + Describe(Doc().Settings()) +
                            QStringLiteral("\n  wants ") + Describe(expected)));
        QVERIFY(QTest::qWaitFor(
            [] { return Doc().GetCurrentJob() && Doc().GetCurrentJob()->HasFinishedRender(); }, 10000));
        const PlaybackJob* job = Doc().GetCurrentJob();
        std::string outcome = "loads as it is; ";
        if (row.expect == Expect::Sound) {
            QVERIFY(job->IsImageReady());
            QVERIFY(View().PlayEnabled());
            QCOMPARE(Frame().MessageText(), QStringLiteral(" "));
            outcome += "renders " + std::to_string(job->Wave().SampleCount()) + " samples; Play enabled";
        } else {
            // A render the engine refused is seen at the view's next progress tick.
            QTRY_VERIFY(!View().PlayEnabled());
            QVERIFY(!Frame().Action(CommandId::Play)->isEnabled());
            QVERIFY(!Frame().Action(CommandId::ConvertToWave)->isEnabled());
            const QString status = Frame().MessageText();
            QVERIFY2(status == Utf8("擬音を作成できない文字列です") ||
                         status == Utf8("この設定では擬音を作成できません"),
                     qPrintable(status));
            outcome += "status \"" + status.toStdString() + "\"; Play disabled";
        }
        VaryWithinTheControls();
        table.Add(row, outcome);
    }

    void theRunStaysSmall() {
        const long peakKiB = hostile::PeakResidentKiB();
        std::printf("%s\nPeak resident memory of the window's run: %ld KiB\n", table.Format().c_str(),
                    peakKiB);
        std::fflush(stdout);
        // The largest sound a document may ask for is ten minutes (53 MB); the rows ask for far less.
        QVERIFY(peakKiB < 256 * 1024);
    }
};

UI_TEST_SUITE(HostileDocumentTest)
#include "HostileDocumentTest.moc"
