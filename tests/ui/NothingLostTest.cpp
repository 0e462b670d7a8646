// Nothing the user made is lost: Save, Save As and the WAVE export into a folder that fails (read-only,
// or full) keep the old files and the edits, and every way out of a modified document asks first
// and stays when the save it asked for fails.
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QWindow>
#include <cerrno>
#include <cstring>

#include "UiTestSupport.h"
#include "document/CPomuronDoc.h"
#include "document/DocumentFile.h"
#include "reliability/FailingFolder.h"
#include "ui/CMainFrame.h"
#include "ui/CPomuronView.h"
#include "ui/KanaEdit.h"

using namespace uitest;
using Kind = FailingFolder::Kind;

namespace {

// Turns a path held as bytes in the file system's encoding into a QString, so that the paths given
// by FailingFolder and by the document can be compared with those given to and shown by the
// window.
QString Q(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The second line of a failed save's message for the failures a folder can be armed with.
QString JapaneseReason(int error) {
    switch (error) {
        case EROFS:
            return Utf8("読み取り専用のﾌｧｲﾙ ｼｽﾃﾑです。");
        case EACCES:
            return Utf8("ｱｸｾｽが拒否されました。");
        case ENOSPC:
            return Utf8("ﾃﾞｨｽｸがいっぱいです。");
        case EFBIG:
            return Utf8("ﾌｧｲﾙが大きすぎます。");
        // An errno without a case here yields a text with its number, so the comparison with the
        // window's message fails and shows which reason is still to be written above.
        default:
            return QStringLiteral("(no reason written for errno %1)").arg(error);
    }
}

// The order is kept, so the lists compared with Entries() below are written in the order of the
// names.
QStringList Strings(const std::vector<std::string>& names) {
    QStringList list;
    for (const std::string& n : names)
        list << QString::fromStdString(n);
    return list;
}

}  // namespace

// Each test writes its files while the folder still works, opens and edits a document, and arms
// the folder just around the command under test. It lifts the folder again before it compares
// files, titles and messages. Services() stands in for the dialogs: answers are queued before a
// command and what was said is counted after it.
class NothingLostTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before every data row, not just once for each test, so a row starts from
    // cleared settings and a new window. The recent files expected below rely on it: they list
    // song alone.
    void init() {
        ClearSettings();
        QVERIFY(Start());
    }

    // Two kinds of failure times four commands give eight rows, such as "full disk, save as over a
    // file". The kind travels as an int and is cast back in the test.
    void failedWriteKeepsTheFilesAndTheEdits_data() {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("command");
        for (Kind f : {Kind::ReadOnly, Kind::Full}) {
            const char* folder = f == Kind::ReadOnly ? "read-only folder" : "full disk";
            for (const char* command : {"save", "save as", "save as over a file", "export"})
                QTest::addRow("%s, %s", folder, command)
                    << static_cast<int>(f) << QString::fromLatin1(command);
        }
    }
    void failedWriteKeepsTheFilesAndTheEdits() {
        QFETCH(int, failure);
        QFETCH(QString, command);
        FailingFolder folder(static_cast<Kind>(failure));
        // Where this machine cannot provide such a folder the row is skipped with the reason,
        // before any file is written, instead of passing untested.
        if (!folder.Unavailable().empty())
            QSKIP(folder.Unavailable().c_str());
        qInfo("failing folder: %s", folder.How().c_str());
        const QString song = Q(folder.File("song.pmr"));
        const QString other = Q(folder.File("other.pmr"));
        const QString wave = Q(folder.File("song.wav"));
        const QByteArray songBytes = DocumentBytes("\x82\xdb\x82\xf1");  // ぽん
        const QByteArray otherBytes = DocumentBytes("\x82\xcf");         // ぱ
        // Not a real WAVE file: forty known bytes are enough to show whether the export touched
        // what was there.
        const QByteArray waveBytes(40, 'w');
        QVERIFY(WriteBytes(song, songBytes));
        QVERIFY(WriteBytes(other, otherBytes));
        QVERIFY(WriteBytes(wave, waveBytes));
        QCOMPARE(Flow().OpenFile(song), DocumentFlow::OpenResult::Opened);
        // The key adds か after ぽん and makes the document modified. The title is taken after this
        // edit, since it is the edited document's title that a failed save must leave alone.
        TypeKeys(&TextBox(), Utf8("か"));
        const QString title = Frame().windowTitle();
        // Clears what opening and typing may have left, so the message counts below start from
        // zero.
        Services().Reset();

        folder.Arm();
        if (command == QStringLiteral("save")) {
            QTest::keyClick(&Frame(), Qt::Key_S, Qt::ControlModifier);
        } else if (command == QStringLiteral("export")) {
            Services().saveAnswers = {wave};
            Frame().Action(CommandId::ConvertToWave)->trigger();
        } else {
            // copy.pmr does not exist yet and other.pmr does, so the two rows cover a new file and
            // one to be replaced.
            Services().saveAnswers = {command == QStringLiteral("save as") ? Q(folder.File("copy.pmr"))
                                                                           : other};
            Frame().Action(CommandId::FileSaveAs)->trigger();
        }
        folder.Lift();

        // Told once, in so many words.
        QCOMPARE(Services().messages.size(), 1);
        const QString written = command == QStringLiteral("export")                ? wave
                                : command == QStringLiteral("save as over a file") ? other
                                : command == QStringLiteral("save as") ? Q(folder.File("copy.pmr"))
                                                                       : song;
        // The export's first line is fixed and names no path; the other commands name the file
        // they tried to write, which for Save As is the chosen one and not song.
        const QString first = command == QStringLiteral("export")
                                  ? Utf8("Waveファイルを作成できません")
                                  : Utf8("ﾌｧｲﾙ %1 を保存できません。").arg(written);
        QCOMPARE(Services().LastMessage(),
                 first + QLatin1Char('\n') + JapaneseReason(folder.ExpectedError()));
        // Every file as it was, nothing new beside them; the edits still there and still unsaved.
        QCOMPARE(ReadBytes(song), songBytes);
        QCOMPARE(ReadBytes(other), otherBytes);
        QCOMPARE(ReadBytes(wave), waveBytes);
        // A copy.pmr left half made, or a temporary file, would show up here as an extra name.
        QCOMPARE(Strings(folder.Entries()), (QStringList{"other.pmr", "song.pmr", "song.wav"}));
        QCOMPARE(TextBox().text(), Utf8("ぽんか"));
        QVERIFY(Doc().IsModified());
        // A failed Save As must not move the document to the chosen path, nor put that path among
        // the recent files.
        QCOMPARE(Q(Doc().GetPathName()), song);
        QCOMPARE(Frame().windowTitle(), title);
        QCOMPARE(Flow().RecentFiles().Files(), QStringList{song});

        // Once the folder takes writes again, the same document saves.
        if (command != QStringLiteral("export")) {
            // The Save As rows also write to song here, as the document kept its path. The count
            // stays at 1 because a save that succeeds says nothing.
            QTest::keyClick(&Frame(), Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(Services().messages.size(), 1);
            QVERIFY(!Doc().IsModified());
            // The typed kana changes the length in the record as well as the text: three kana at
            // 250 ms each make 750.
            QCOMPARE(ReadBytes(song), DocumentBytes("\x82\xdb\x82\xf1\x82\xa9", [](SynthSettings& s) {
                         s.lengthMs = 750;
                     }));  // ぽんか, three kana lengths
        }
    }

    void everyWayOutAsksAndStaysWhenTheSaveFails_data() {
        QTest::addColumn<QString>("way");
        for (const char* way : {"exit", "close the window", "new", "open", "drop", "recent"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }
    void everyWayOutAsksAndStaysWhenTheSaveFails() {
        QFETCH(QString, way);
        FailingFolder folder(Kind::ReadOnly);
        if (!folder.Unavailable().empty())
            QSKIP(folder.Unavailable().c_str());
        const QString first = Q(folder.File("first.pmr"));
        const QString other = Q(folder.File("other.pmr"));
        const QByteArray firstBytes = DocumentBytes("\x82\xa9");  // か
        QVERIFY(WriteBytes(first, firstBytes));
        QVERIFY(WriteBytes(other, DocumentBytes("\x82\xcd")));  // は
        // The order matters: first is opened last, so it is the current document and other is
        // second in the recent list, where the "recent" row looks for it.
        QCOMPARE(Flow().OpenFile(other), DocumentFlow::OpenResult::Opened);
        QCOMPARE(Flow().OpenFile(first), DocumentFlow::OpenResult::Opened);
        TypeKeys(&TextBox(), Utf8("ん"));
        Services().Reset();

        // Runs three times in a row, so the open dialog's answer is set anew on each call.
        auto tryLeaving = [&] {
            if (way == QStringLiteral("exit")) {
                Frame().Action(CommandId::AppExit)->trigger();
            } else if (way == QStringLiteral("close the window")) {
                Frame().windowHandle()->close();  // as the window manager asks
            } else if (way == QStringLiteral("new")) {
                Frame().Action(CommandId::FileNew)->trigger();
            } else if (way == QStringLiteral("open")) {
                Services().openAnswers = {other};
                Frame().Action(CommandId::FileOpen)->trigger();
            } else if (way == QStringLiteral("drop")) {
                QVERIFY(DropFile(other));
            } else {
                RecentFileAction(2)->trigger();  // &2: other
            }
        };
        auto stayed = [&] {
            QVERIFY(Frame().isVisible());
            QCOMPARE(TextBox().text(), Utf8("かん"));
            QVERIFY(Doc().IsModified());
            QCOMPARE(Q(Doc().GetPathName()), first);
            QCOMPARE(ReadBytes(first), firstBytes);
        };

        // Cancel stays.
        Services().answers = {UiServices::Answer::Cancel};
        tryLeaving();
        QCOMPARE(Services().messages.size(), 1);
        QCOMPARE(Services().messages[0].message, Utf8("%1 への変更を保存しますか?").arg(first));
        QCOMPARE(Services().messages[0].buttons, UiServices::Buttons::YesNoCancel);
        stayed();

        // Yes, with a save that fails: told why, and still there with the edits.
        folder.Arm();
        Services().answers = {UiServices::Answer::Yes};
        tryLeaving();
        folder.Lift();
        // One question from the cancelled try, then a second question and the failure message: 1 +
        // 2 = 3.
        QCOMPARE(Services().messages.size(), 3);
        QCOMPARE(Services().messages[1].buttons, UiServices::Buttons::YesNoCancel);
        QCOMPARE(Services().messages[2].buttons, UiServices::Buttons::Ok);
        QCOMPARE(Services().messages[2].message, Utf8("ﾌｧｲﾙ %1 を保存できません。").arg(first) +
                                                     QLatin1Char('\n') +
                                                     JapaneseReason(folder.ExpectedError()));
        stayed();
        QCOMPARE(Strings(folder.Entries()), (QStringList{"first.pmr", "other.pmr"}));

        // No goes on without writing anything.
        Services().answers = {UiServices::Answer::No};
        tryLeaving();
        // Just the question is added, with no failure message after it, since No attempts no save.
        QCOMPARE(Services().messages.size(), 4);
        QCOMPARE(ReadBytes(first), firstBytes);
        // The two ways that end the program must hide the window and leave no job thread running;
        // the other four replace the document with an unmodified one.
        if (way == QStringLiteral("exit") || way == QStringLiteral("close the window")) {
            QVERIFY(!Frame().isVisible());
            QCOMPARE(Doc().JobThreadCount(), 0);
        } else {
            QVERIFY(TextBox().text() != Utf8("かん"));
            QVERIFY(!Doc().IsModified());
        }
        QCOMPARE(Services().unexpectedQuestions, 0);
    }
};

UI_TEST_SUITE(NothingLostTest)
#include "NothingLostTest.moc"
