// The 効果音セット panel in the real window: sounds added from the form, renamed, moved, deleted and
// brought back on the set's own history, saved and opened byte for byte, opened into the form and
// played, exported all at once, and the set's own question at quit.
#include <sndfile.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>
#include <QTreeWidget>
#include <QtEndian>
#include <thread>

#include "UiTestSupport.h"
#include "document/CPomuronDoc.h"
#include "document/PlaybackJob.h"
#include "engine/WaveBuffer.h"
#include "platform/SoundLevel.h"
#include "ui/CMainFrame.h"
#include "ui/DocumentFlow.h"
#include "ui/KanaEdit.h"
#include "ui/SoundSetPanel.h"

using namespace uitest;

namespace {

SoundSetPanel& Panel() {
    return *Frame().SetPanel();
}
QTreeWidget& List() {
    return *Panel().List();
}
QStringList Names() {
    QStringList names;
    for (int k = 0; k < List().topLevelItemCount(); ++k)
        names << List().topLevelItem(k)->text(0);
    return names;
}

// The link that Copy Link gives for the sound being heard.
QString HeardLink() {
    Frame().Action(CommandId::EditCopyLink)->trigger();
    return QApplication::clipboard()->text();
}

void AddWord(const char* word) {
    ReplaceText(Utf8(word));
    QVERIFY(WaitForImage());
    QTest::keyClick(&TextBox(), Qt::Key_D, Qt::ControlModifier);
}

// Renames the list's current row in place, as F2 and typing do.
void Rename(const QString& name) {
    List().setFocus();
    QTest::keyClick(&List(), Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    editor->insert(name);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();  // the change, once the editor has closed
}

// A file's samples as libsndfile decodes them; empty when it cannot be read.
std::vector<short> DecodedSamples(const QString& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return {};
    std::vector<short> samples(static_cast<std::size_t>(info.frames));
    samples.resize(static_cast<std::size_t>(sf_read_short(file, samples.data(), info.frames)));
    sf_close(file);
    return samples;
}

QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Exports the open set as the user would choose it; the summary said.
QString ExportAll(const QString& folder, UiServices::ExportChoice::Format format) {
    const qsizetype said = Services().messages.size();
    Services().exportAnswers = {{folder, format, false, -16}};
    Frame().Action(CommandId::SetExportAll)->trigger();
    return Services().messages.size() == said + 1 ? Services().LastMessage() : QString();
}

// How many the summary says were written.
int WrittenCount(const QString& summary) {
    const QRegularExpressionMatch m = QRegularExpression(Utf8("のうち (\\d+) 個")).match(summary);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace

class SoundSetTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ClearSettings();
        QVERIFY(Start());
    }

    void soundsAddedRenamedMovedAndDeletedSaveAsTheirLinks() {
        QVERIFY(!Panel().isVisibleTo(&Frame()));
        AddWord("ぴょん");
        const QString jump = HeardLink();
        QVERIFY(Panel().isVisibleTo(&Frame()));
        QVERIFY(Frame().Action(CommandId::ViewSoundSet)->isChecked());
        QVERIFY(QSettings().value(QStringLiteral("View/SoundSet")).toBool());
        AddWord("ちゃりーん");
        const QString coin = HeardLink();
        QCOMPARE(Names(), (QStringList{Utf8("ぴょん"), Utf8("ちゃりーん")}));
        QCOMPARE(List().topLevelItem(1)->text(1), Utf8("ちゃりーん"));
        QVERIFY(List().topLevelItem(1)->text(2).endsWith(QStringLiteral(" ms")));
        QVERIFY(List().topLevelItem(1)->text(4).contains(QStringLiteral("LUFS")));
        QVERIFY(Panel().IsModified());

        // A name the file cannot hold is refused and the old one stays.
        List().setCurrentItem(List().topLevelItem(0));
        const qsizetype said = Services().messages.size();
        Rename(QStringLiteral("#jump"));
        QCOMPARE(Services().messages.size(), said + 1);
        QCoreApplication::processEvents();
        QCOMPARE(Names()[0], Utf8("ぴょん"));
        List().setCurrentItem(List().topLevelItem(0));
        Rename(QStringLiteral("jump"));
        QTRY_COMPARE(Panel().Set().lines[0].name, std::string("jump"));
        QCOMPARE(Names(), (QStringList{QStringLiteral("jump"), Utf8("ちゃりーん")}));

        // Alt+Down moves, Del deletes, Ctrl+Z in the list brings it back, not the text box's undo.
        List().setFocus();
        List().setCurrentItem(List().topLevelItem(0));
        QTest::keyClick(&List(), Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(Names(), (QStringList{Utf8("ちゃりーん"), QStringLiteral("jump")}));
        QTest::keyClick(&List(), Qt::Key_Delete);
        QCOMPARE(Names(), (QStringList{Utf8("ちゃりーん")}));
        const QString text = TextBox().text();
        QTest::keyClick(&List(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Names(), (QStringList{Utf8("ちゃりーん"), QStringLiteral("jump")}));
        QCOMPARE(TextBox().text(), text);

        const QString file = TempPath(QStringLiteral("game.pmrset"));
        Services().saveAnswers = {file};
        Frame().Action(CommandId::SetSave)->trigger();
        QCOMPARE(ReadBytes(file), (Utf8("ちゃりーん") + QLatin1Char('\t') + coin +
                                   QStringLiteral("\njump\t") + jump + QLatin1Char('\n'))
                                      .toUtf8());
        QVERIFY(!Panel().IsModified());
        QCOMPARE(Services().saveDialogs.last().defaultSuffix, QStringLiteral("pmrset"));
    }

    // The columns of a set changed while the panel was hidden are fitted as it shows.
    void aHiddenPanelShowsItsColumnsFitted() {
        QVERIFY(!Panel().isVisibleTo(&Frame()));
        Panel().AddSounds(
            {{QStringLiteral("a name much wider than the column's first width"), Utf8("ぴょん.1S10")},
             {QStringLiteral("short"), Utf8("ちゃりーん.1L40S2")}});
        Frame().Action(CommandId::ViewSoundSet)->trigger();
        QVERIFY(Panel().isVisible());
        QList<int> shown, fitted;
        for (int c = 0; c < List().columnCount(); ++c) {
            shown << List().columnWidth(c);
            List().resizeColumnToContents(c);
            fitted << List().columnWidth(c);
        }
        QCOMPARE(shown, fitted);
        QVERIFY(shown[0] > List().fontMetrics().horizontalAdvance(QStringLiteral("a name much wider")));
    }

    void anOpenedSetKeepsItsUnreadableLinesAndItsEntriesOpenAndPlay() {
        const QString file = TempPath(QStringLiteral("kept.pmrset"));
        const QByteArray bytes =
            Utf8("# level 1\r\nhit\tどかっ.1P70S5\r\n\nnot a sound\nstep\tたっ.1L40S2").toUtf8();
        QVERIFY(WriteBytes(file, bytes));
        QVERIFY(DropFile(file));
        QCoreApplication::processEvents();
        QCOMPARE(Services().messages.size(), 1);  // line 4 cannot be read
        QVERIFY2(Services().LastMessage().contains(QStringLiteral("4")),
                 qPrintable(Services().LastMessage()));
        QCOMPARE(Names(),
                 (QStringList{QStringLiteral("hit"), QStringLiteral("not a sound"), QStringLiteral("step")}));
        QVERIFY(Panel().isVisibleTo(&Frame()));

        // Space plays the entry without opening it; Enter opens it as an untitled document.
        List().setFocus();
        List().setCurrentItem(List().topLevelItem(2));
        const quint64 before = SoundToken();
        QTest::keyClick(&List(), Qt::Key_Space);
        QVERIFY(SoundToken() != before);
        QCOMPARE(TextBox().text(), QString());
        QTest::keyClick(&List(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(TextBox().text(), Utf8("たっ"));
        QCOMPARE(Doc().GetLengthScale(), 40);
        QCOMPARE(Doc().CurrentJobSeed(), std::optional<std::uint32_t>(2));
        QVERIFY(Doc().GetPathName().empty());

        // Saved without a change, the file is what it was, the unreadable line included.
        QVERIFY(!Panel().IsModified());
        QVERIFY(Panel().Save());
        QCOMPARE(ReadBytes(file), bytes);
    }

    // The same variations as pomuron-cli vary ぴょん.1S10 --count 3 prints.
    void variationsAreTheToolsNamedAfterTheWord() {
        QCOMPARE(Flow().OpenLink(Utf8("ぴょん.1S10")), DocumentFlow::OpenResult::Opened);
        QVERIFY(WaitForImage());
        Services().countAnswers = {3};
        Frame().Action(CommandId::SetVary)->trigger();
        QCOMPARE(Services().textQuestions.size(), 1);
        QCOMPARE(Names(), (QStringList{Utf8("ぴょん-1"), Utf8("ぴょん-2"), Utf8("ぴょん-3")}));
        std::vector<std::string> links;
        for (std::size_t k : SoundLines(Panel().Set()))
            links.push_back(Panel().Set().lines[k].link);
        QVERIFY(links == (std::vector<std::string>{"ぴょん.1L60I55P59S11", "ぴょん.1L43I40P59S12",
                                                   "ぴょん.1L41I54P57S13"}));
        // One step of the set's history takes all three back.
        Panel().History().undo();
        QCOMPARE(Names(), QStringList());
        // A cancelled count adds nothing.
        Services().countAnswers = {0};
        Frame().Action(CommandId::SetVary)->trigger();
        QCOMPARE(Names(), QStringList());
    }

    // Each file is what the window renders for its entry: WAV byte for byte, FLAC sample for sample;
    // an entry whose file cannot be written is named and the others still land.
    void exportAllWritesEverySoundAsTheWindowRendersIt() {
        const char* entries[][3] = {{"hit", "どかっ.1P70S5", "hit"},
                                    {"a/b", "たっ.1L40S2", "a_b"},
                                    {".jump", "ぴょん.1S10", "_jump"}};
        QByteArray setBytes;
        QList<QByteArray> rendered;
        for (const auto& entry : entries) {
            setBytes += Utf8(entry[0]).toUtf8() + '\t' + Utf8(entry[1]).toUtf8() + '\n';
            QCOMPARE(Flow().OpenLink(Utf8(entry[1])), DocumentFlow::OpenResult::Opened);
            QVERIFY(WaitForImage());
            const WaveBuffer& wave = Doc().GetCurrentJob()->Wave();
            rendered << QByteArray(reinterpret_cast<const char*>(wave.Image()), wave.ImageSize());
        }
        const QString file = TempPath(QStringLiteral("export.pmrset"));
        QVERIFY(WriteBytes(file, setBytes));
        QVERIFY(Panel().Open(file));

        const QString wav = TempPath(QStringLiteral("export-wav"));
        const QString flac = TempPath(QStringLiteral("export-flac"));
        QCOMPARE(WrittenCount(ExportAll(wav, UiServices::ExportChoice::Format::Wave)), 3);
        QCOMPARE(WrittenCount(ExportAll(flac, UiServices::ExportChoice::Format::Flac)), 3);
        QCOMPARE(FilesIn(wav), (QStringList{QStringLiteral("_jump.wav"), QStringLiteral("a_b.wav"),
                                            QStringLiteral("hit.wav")}));
        for (int k = 0; k < 3; ++k) {
            const QString name = QString::fromUtf8(entries[k][2]);
            QCOMPARE(ReadBytes(wav + QLatin1Char('/') + name + QStringLiteral(".wav")), rendered[k]);
            const std::vector<short> samples =
                DecodedSamples(flac + QLatin1Char('/') + name + QStringLiteral(".flac"));
            QVERIFY2(!samples.empty(), qPrintable(name));
            QVERIFY2(samples == DecodedSamples(wav + QLatin1Char('/') + name + QStringLiteral(".wav")),
                     qPrintable(name));
        }

        // A folder where hit's file would go: hit is named with its reason, the other two written.
        const QString blocked = TempPath(QStringLiteral("export-blocked"));
        QVERIFY(QDir().mkpath(blocked + QStringLiteral("/hit.wav")));
        const QString summary = ExportAll(blocked, UiServices::ExportChoice::Format::Wave);
        QCOMPARE(WrittenCount(summary), 2);
        QVERIFY2(summary.contains(Utf8("「hit」")), qPrintable(summary));
        QCOMPARE(Services().messages.last().icon, UiServices::Icon::Warning);
        QCOMPARE(ReadBytes(blocked + QStringLiteral("/a_b.wav")), rendered[1]);
        QCOMPARE(ReadBytes(blocked + QStringLiteral("/_jump.wav")), rendered[2]);
        QCOMPARE(FilesIn(blocked).size(), 3);  // no temporary stays behind
        QCOMPARE(Services().unexpectedQuestions, 0);
    }

    // Levelled, each file comes to the loudness asked for; one that would clip stays quieter, said.
    void exportAllLevelsToOneLoudness() {
        const QString file = TempPath(QStringLiteral("level.pmrset"));
        QVERIFY(WriteBytes(file, Utf8("hit\tどかっ.1P70S5\nstep\tたっ.1L40S2\n").toUtf8()));
        QVERIFY(Panel().Open(file));
        const struct {
            double target;
            bool reached;
        } cases[] = {{-30, true}, {-1, false}};
        for (const auto& c : cases) {
            const QString folder = TempPath(QStringLiteral("export-level%1").arg(c.target));
            Services().exportAnswers = {{folder, UiServices::ExportChoice::Format::Wave, true, c.target}};
            Frame().Action(CommandId::SetExportAll)->trigger();
            const QString summary = Services().LastMessage();
            QCOMPARE(WrittenCount(summary), 2);
            QCOMPARE(summary.contains(Utf8("小さくしてあります")), !c.reached);
            for (const char* name : {"hit.wav", "step.wav"}) {
                const QByteArray bytes = ReadBytes(folder + QLatin1Char('/') + QLatin1String(name));
                QVERIFY(bytes.size() > WaveBuffer::kHeaderSize);
                PcmSamples pcm;
                pcm.data = reinterpret_cast<const std::uint8_t*>(bytes.constData()) + WaveBuffer::kHeaderSize;
                pcm.bitsPerSample = std::uint8_t(bytes[34]);
                pcm.rateHz = qFromLittleEndian<qint32>(bytes.constData() + 24);
                pcm.sampleCount =
                    std::size_t(bytes.size() - WaveBuffer::kHeaderSize) / std::size_t(pcm.bitsPerSample / 8);
                SoundLevel level;
                QVERIFY(!MeasureLevel(pcm, level));
                if (c.reached)
                    QVERIFY2(std::abs(level.loudnessLufs - c.target) < 0.5, name);
                else
                    QVERIFY2(level.loudnessLufs < c.target && level.peakDbfs <= 0, name);
            }
        }
    }

    // Two names that come to one file refuse the whole export before any file or folder is made.
    void exportAllRefusesTwoEntriesOfOneFileName() {
        const QString file = TempPath(QStringLiteral("clash.pmrset"));
        QVERIFY(WriteBytes(file, Utf8("a:b\tどかっ.1P70S5\nok\tたっ.1S2\na?b\tぴょん.1S10\n").toUtf8()));
        QVERIFY(Panel().Open(file));
        const QString folder = TempPath(QStringLiteral("export-clash"));
        const QString summary = ExportAll(folder, UiServices::ExportChoice::Format::Flac);
        QVERIFY2(summary.contains(QStringLiteral("a_b.flac")) && summary.contains(QStringLiteral("a:b")) &&
                     summary.contains(QStringLiteral("a?b")),
                 qPrintable(summary));
        QVERIFY(!QDir(folder).exists());
    }

    // Cancel stops the sounds not yet begun, however fast the rest would go; what the summary
    // counts is what is on the disk, each file whole.
    void exportAllCancels() {
        QByteArray setBytes;
        const int total = 3 * int(std::max(1u, std::thread::hardware_concurrency())) + 10;
        for (int k = 1; k <= total; ++k)
            setBytes += QByteArray("s") + QByteArray::number(k) + Utf8("\tぴょーん.1S").toUtf8() +
                        QByteArray::number(k) + '\n';
        const QString file = TempPath(QStringLiteral("many.pmrset"));
        QVERIFY(WriteBytes(file, setBytes));
        QVERIFY(Panel().Open(file));
        int progressed = 0;
        QMetaObject::Connection cancelAtFirst =
            connect(&Panel(), &SoundSetPanel::ExportProgressed, this, [&progressed](int, int) {
                if (progressed++ == 0)
                    Panel().findChild<QProgressDialog*>()->findChild<QPushButton*>()->click();
            });
        const QString folder = TempPath(QStringLiteral("export-cancel"));
        const QString summary = ExportAll(folder, UiServices::ExportChoice::Format::Wave);
        disconnect(cancelAtFirst);
        QVERIFY2(summary.contains(Utf8("取り消し")), qPrintable(summary));
        const int written = WrittenCount(summary);
        QVERIFY2(written >= 1 && written < total, qPrintable(summary));
        const QStringList files = FilesIn(folder);
        QCOMPARE(files.size(), written);
        for (const QString& name : files)
            QVERIFY2(QRegularExpression(QStringLiteral("^s\\d+\\.wav$")).match(name).hasMatch(),
                     qPrintable(name));
    }

    // A set named on the command line opens as the set, shown, beside a new document; one that
    // cannot be read stops the start, said.
    void aSetOnTheCommandLineOpensAsTheSet() {
        const QString file = TempPath(QStringLiteral("start.PMRSET"));
        QVERIFY(WriteBytes(file, Utf8("hit\tどかっ.1P70S5\n").toUtf8()));
        QVERIFY(Start({file}));
        QCOMPARE(Names(), QStringList{QStringLiteral("hit")});
        QCOMPARE(Panel().Path(), file);
        QVERIFY(Panel().isVisibleTo(&Frame()));
        QVERIFY(Doc().GetPathName().empty());
        QCOMPARE(TextBox().text(), QString());

        QVERIFY(!Start({TempPath(QStringLiteral("missing.pmrset"))}));
        QCOMPARE(Services().messages.size(), 1);
        QVERIFY2(Services().LastMessage().contains(QStringLiteral("missing.pmrset")),
                 qPrintable(Services().LastMessage()));
    }

    void quitAsksAboutAChangedSet() {
        AddWord("ぽん");
        Services().answers = {UiServices::Answer::Cancel};
        QVERIFY(!Frame().close());
        QCOMPARE(Services().messages.size(), 1);
        QVERIFY(Services().LastMessage().contains(Utf8("効果音セット")));
        QVERIFY(Frame().isVisible());

        const QString file = TempPath(QStringLiteral("at-quit.pmrset"));
        Services().answers = {UiServices::Answer::Yes, UiServices::Answer::No};
        Services().saveAnswers = {file};
        QVERIFY(Frame().close());
        QVERIFY(ReadBytes(file).startsWith(Utf8("ぽん\tぽん.1").toUtf8()));
    }
};

UI_TEST_SUITE(SoundSetTest)
#include "SoundSetTest.moc"
