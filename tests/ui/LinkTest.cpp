// A sound as a link in the window: Copy Link with the seed of what is heard, a link pasted into the
// text box or opened from the File menu as an untitled document, one step of the history.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QSlider>
#include <QTest>
#include <cstring>
#include <vector>

#include "UiTestSupport.h"
#include "document/CPomuronDoc.h"
#include "document/LinkText.h"
#include "document/RenderSettings.h"
#include "ui/CMainFrame.h"
#include "ui/CPomuronView.h"
#include "ui/DocumentFlow.h"
#include "ui/KanaEdit.h"
#include "ui/SoundExplorer.h"

using namespace uitest;

namespace {

// What a link sounds like anywhere: its record opened as a document is, rendered with its seed.
std::vector<std::uint8_t> SoundOf(const QString& link) {
    SynthSettings record;
    std::uint32_t seed = 0;
    if (Failure failure = RecordOfLink(link.toStdString(), record, seed)) {
        qWarning("%s", failure.detail.c_str());
        return {};
    }
    SettingsModel opened;
    opened.OpenRecord(record);
    WaveBuffer wave;
    if (RenderSound(MakeRenderParams(opened.Settings(), seed), wave).status != RenderStatus::Complete)
        return {};
    return {wave.Image(), wave.Image() + wave.ImageSize()};
}

std::vector<std::uint8_t> Heard() {
    PlaybackJob* job = Doc().GetCurrentJob();
    if (!job || !job->IsImageReady())
        return {};
    const WaveBuffer& wave = job->Wave();
    return {wave.Image(), wave.Image() + wave.ImageSize()};
}

void Trigger(CommandId id) {
    QAction* action = Frame().Action(id);
    QVERIFY(action);
    QVERIFY(action->isEnabled());
    action->trigger();
    QCoreApplication::processEvents();
}

void PasteIntoTextBox(const QString& text) {
    QApplication::clipboard()->setText(text);
    TextBox().setFocus();
    QTest::keyClick(&TextBox(), Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();  // the link is opened once the key has been handled
}

}  // namespace

class LinkTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ClearSettings();
        QVERIFY(Start());
    }

    // The window seeds each render from the clock: the link carries that seed, so that it gives
    // the very sound that was heard.
    void copyLinkGivesTheSoundBeingHeard() {
        CommitText(&TextBox(), Utf8("だだーん"));
        QSlider* pitch = Child<QSlider>("pitchSlider");
        QVERIFY(pitch);
        pitch->setFocus();
        QTest::keyClick(pitch, Qt::Key_PageUp);
        QVERIFY(WaitForImage());
        const std::vector<std::uint8_t> heard = Heard();
        QVERIFY(!heard.empty());

        Trigger(CommandId::EditCopyLink);
        const QString link = QApplication::clipboard()->text();
        QVERIFY2(link.startsWith(Utf8("だだーん.1")), qPrintable(link));
        QVERIFY2(link.contains(QLatin1Char('P')), qPrintable(link));
        QVERIFY(SoundOf(link) == heard);
        QCOMPARE(Services().messages.size(), 0);
    }

    void copyLinkRefusesARecordNoLinkCarriesNamingTheField() {
        QString path = TempPath(QStringLiteral("odd-width.pmr"));
        QVERIFY(WriteBytes(path, DocumentBytes("\x82\xa9", [](SynthSettings& s) { s.bitsIndex = 5; })));
        QCOMPARE(Flow().OpenFile(path), DocumentFlow::OpenResult::Opened);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        Frame().Action(CommandId::EditCopyLink)->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        QCOMPARE(Services().messages.size(), 1);
        QVERIFY2(Services().LastMessage().contains(QStringLiteral("bitsIndex")),
                 qPrintable(Services().LastMessage()));
    }

    // Recognised before romaji and before the box's 80 bytes: the whole link opens, not its text.
    void aPastedLinkOpensAsAnUntitledDocumentAfterTheSaveQuestion() {
        Frame().Action(CommandId::RomajiInput)->setChecked(true);
        CommitText(&TextBox(), Utf8("ぽん"));
        QVERIFY(Doc().IsModified());
        const SynthSettings before = Doc().Settings();
        SettingsHistory& history = Frame().Explorer().History();
        const int stepsBefore = history.StepCount();
        const QString link = Utf8("ドカッ.1L80V70I20P65R22B8S77");

        Services().answers = {UiServices::Answer::Cancel};
        PasteIntoTextBox(link);
        QCOMPARE(Services().messages.size(), 1);  // the save question, cancelled
        QCOMPARE(TextBox().text(), Utf8("ぽん"));
        QVERIFY(SameSettings(Doc().Settings(), before));

        Services().answers = {UiServices::Answer::No};
        PasteIntoTextBox(link);
        QCOMPARE(Services().messages.size(), 2);
        QCOMPARE(TextBox().text(), Utf8("ドカッ"));
        QCOMPARE(Doc().GetLengthScale(), 80);
        QCOMPARE(Doc().GetVolume(), 70);
        QCOMPARE(Doc().GetIntonation(), 20);
        QCOMPARE(Doc().GetPitch(), 65);
        QCOMPARE(Doc().GetRateIndex(), 1);
        QCOMPARE(Doc().GetBitsIndex(), 0);
        QVERIFY(Doc().GetPathName().empty());
        QVERIFY(!Doc().IsModified());
        QVERIFY(Frame().windowTitle().startsWith(Utf8("無題")));
        QCOMPARE(Doc().CurrentJobSeed(), std::optional<std::uint32_t>(77));
        QVERIFY(WaitForImage());
        QVERIFY(Heard() == SoundOf(link));

        // One step: going back brings the sound before it.
        QCOMPARE(history.StepCount(), stepsBefore + 1);
        Trigger(CommandId::HistoryBack);
        QCOMPARE(TextBox().text(), Utf8("ぽん"));
        QVERIFY(SameSettings(Doc().Settings(), before));

        // A link longer than the box holds is opened whole, not cut to 80 bytes first.
        QString forty;
        for (int i = 0; i < 40; ++i)
            forty += Utf8("か");
        Services().answers = {UiServices::Answer::No};
        PasteIntoTextBox(forty + QStringLiteral(".1P10S2"));
        QCOMPARE(TextBox().text(), forty);
        QCOMPARE(Doc().GetPitch(), 10);
    }

    void openLinkTakesAnAddressAndRefusesAMalformedLinkBeforeAnyQuestion() {
        CommitText(&TextBox(), Utf8("ぽん"));
        Services().textAnswers = {Utf8("ぴゅ.1Q3")};
        Trigger(CommandId::FileOpenLink);
        QCOMPARE(Services().textQuestions.size(), 1);
        QCOMPARE(Services().messages.size(), 1);  // no save question: the link is refused first
        QVERIFY2(Services().LastMessage().contains(QStringLiteral("Q3")),
                 qPrintable(Services().LastMessage()));
        QCOMPARE(TextBox().text(), Utf8("ぽん"));

        Services().answers = {UiServices::Answer::No};
        Services().textAnswers = {QStringLiteral("https://example.org/pomuron/#%E3%83%9D%E3%83%B3.1P80S3")};
        Trigger(CommandId::FileOpenLink);
        QCOMPARE(TextBox().text(), Utf8("ポン"));
        QCOMPARE(Doc().GetPitch(), 80);
        QCOMPARE(Doc().CurrentJobSeed(), std::optional<std::uint32_t>(3));

        // Cancelled: nothing happens.
        Services().textAnswers.clear();
        Trigger(CommandId::FileOpenLink);
        QCOMPARE(TextBox().text(), Utf8("ポン"));
        QCOMPARE(Services().unexpectedQuestions, 0);
    }
};

UI_TEST_SUITE(LinkTest)
#include "LinkTest.moc"
