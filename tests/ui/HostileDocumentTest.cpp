// The table of hostile documents through the window's File > Open, answered by the test's dialogs.
#include <QAction>
#include <QFile>
#include <QTest>
#include <cstdio>

#include "CMainFrame.h"
#include "CPomuronDoc.h"
#include "CPomuronView.h"
#include "DocumentFile.h"
#include "HostileDocuments.h"
#include "KanaEdit.h"
#include "UiTestSupport.h"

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

}  // namespace

class HostileDocumentTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(Start()); }

    // Refused rows: the format message, and the document becomes new and untitled. Rows that load
    // hold the file's values (the view re-derives only the length), then either render with Play
    // enabled or say in the status bar why not, with Play disabled.
    void everyRowIsRefusedOrLoadsAndRendersOrSaysWhyNot() {
        hostile::OutcomeTable table("Hostile documents through the window (File > Open)");
        int number = 0;
        for (const HostileDocument& row : hostile::HostileDocuments()) {
            const QByteArray name = QByteArray::fromStdString(row.field + ": " + row.value);
            // A file of its own each time: opening the file the document already shows does nothing.
            const QString path = TempPath(QStringLiteral("hostile-%1.pmr").arg(++number));
            const std::string pathBytes = QFile::encodeName(path).toStdString();
            QVERIFY2(hostile::WriteDocumentBytes(pathBytes, row.bytes), name);
            // An edit of the user's own first, which the open asks about and is told to discard.
            TypeKeys(&TextBox(), Utf8("か"));
            Services().Reset();
            if (Doc().IsModified())
                Services().answers = {UiServices::Answer::No};
            Services().openAnswers = {path};
            Frame().Action(CommandId::FileOpen)->trigger();
            QVERIFY2(Services().unexpectedQuestions == 0, name);

            if (row.expect == Expect::Refused) {
                QVERIFY2(Services().LastMessage() == Utf8(kUnexpectedFileFormat), name);
                QVERIFY2(Doc().GetPathName().empty(), name);
                QVERIFY2(Frame().windowTitle() == Utf8("無題 - Pomuron"), name);
                QVERIFY2(SameRecord(Doc().Settings(), NewDocumentSettings()), name);
                QVERIFY2(!Doc().IsModified(), name);
                QVERIFY2(TextBox().text().isEmpty(), name);
                table.Add(row, std::string("refused: ") + kUnexpectedFileFormat + "; new, untitled document");
                continue;
            }

            QVERIFY2(Services().messages.size() <= 1, name);  // the save question only
            QVERIFY2(Doc().GetPathName() == pathBytes, name);
            QVERIFY2(!Doc().IsModified(), name);
            // A text that does not decode leaves the kana count of the document before, from which
            // the view re-derives the length; only the other fields are then the file's.
            SynthSettings expected = hostile::AsOpened(row.record);
            if (!Doc().IsTextValid()) {
                expected.lengthScale = Doc().GetLengthScale();
                expected.lengthMs = Doc().GetLengthMs();
                expected.lengthManual = Doc().GetLengthManual();
            }
            QVERIFY2(SameRecord(Doc().Settings(), expected), name + "\n  has   " +
                                                                 Describe(Doc().Settings()).toUtf8() +
                                                                 "\n  wants " + Describe(expected).toUtf8());
            QVERIFY2(QTest::qWaitFor(
                         [] { return Doc().GetCurrentJob() && Doc().GetCurrentJob()->HasFinishedRender(); },
                         10000),
                     name);
            const PlaybackJob* job = Doc().GetCurrentJob();
            std::string outcome = "loads as it is; ";
            if (row.expect == Expect::Sound) {
                QVERIFY2(job->IsImageReady(), name);
                QVERIFY2(View().PlayEnabled(), name);
                QVERIFY2(Frame().MessageText() == QStringLiteral(" "), name);
                outcome += "renders " + std::to_string(job->Wave().SampleCount()) + " samples; Play enabled";
            } else {
                QVERIFY2(QTest::qWaitFor([] { return !View().PlayEnabled(); }, 2000), name);
                QVERIFY2(!Frame().Action(CommandId::Play)->isEnabled(), name);
                QVERIFY2(!Frame().Action(CommandId::ConvertToWave)->isEnabled(), name);
                const QString status = Frame().MessageText();
                QVERIFY2(status == Utf8("擬音を作成できない文字列です") ||
                             status == Utf8("この設定では擬音を作成できません"),
                         name + " status: " + status.toUtf8());
                outcome += "status \"" + status.toStdString() + "\"; Play disabled";
            }
            table.Add(row, outcome);
        }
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
