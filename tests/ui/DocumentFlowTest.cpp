// Documents through the window: save and open, refused files, the recent-file list, the question
// before a modified document is replaced, the command line, dropped files, and the WAVE export.
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QMenuBar>
#include <QMimeData>
#include <QScopeGuard>
#include <QSettings>
#include <QSlider>
#include <QSysInfo>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "UiTestSupport.h"
#include "document/CPomuronDoc.h"
#include "document/DocumentFile.h"
#include "ui/CMainFrame.h"
#include "ui/CPomuronApp.h"
#include "ui/CPomuronView.h"
#include "ui/KanaEdit.h"
#include "ui/RecentFileList.h"
#include "ui/SoundCommands.h"

using namespace uitest;

namespace {

// Writes a document with this CP932 text into the test's folder and returns its path. A failed
// write is only a warning here, since QVERIFY does a bare return and cannot stand in a function
// that returns a value; the test's own check of the open then fails.
QString WriteDocument(const QString& name, const char* cp932) {
    QString path = TempPath(name);
    if (!WriteBytes(path, DocumentBytes(cp932)))
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

// Finds the recent-file entries by their look: visible actions of the first menu whose text starts
// with an ampersand, such as "&1 /tmp/a.pmr". Another item of that menu with its mnemonic at the
// very start would be counted too.
QStringList RecentActionTexts() {
    QStringList texts;
    QMenu* file = Frame().menuBar()->actions().constFirst()->menu();
    for (QAction* a : file->actions()) {
        if (a->isVisible() && a->text().startsWith(QLatin1Char('&')))
            texts << a->text();
    }
    return texts;
}

}  // namespace

// Drives a real window by keys, menu actions and events. Questions, messages and file dialogs go
// through Services(), which is loaded with answers before the step that asks and read afterwards
// for what was shown. A function named X_data supplies the rows for X, which Qt Test runs once per
// row.
class DocumentFlowTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row. The settings
    // are cleared before the start, because a new window takes its recent-file list from them and
    // would otherwise show the files of the test before.
    void init() {
        ClearSettings();
        QVERIFY(Start());
    }

    void saveAndOpenRoundTrip() {
        TypeKeys(&TextBox(), Utf8("どかーん"));
        QSlider* volume = Child<QSlider>("volumeSlider");
        volume->setFocus();
        // Moves the volume away from 100, the value of a new document, so that the reopened file's
        // volume cannot be mistaken for the default.
        QTest::keyClick(volume, Qt::Key_PageDown);
        int savedVolume = Doc().GetVolume();
        QVERIFY(savedVolume < 100);

        QString path = TempPath(QStringLiteral("boom.pmr"));
        Services().saveAnswers = {path};
        QTest::keyClick(&Frame(), Qt::Key_S, Qt::ControlModifier);  // untitled: Save asks for a name
        QCOMPARE(Services().saveDialogs.size(), 1);
        QCOMPARE(Services().saveDialogs[0].proposal, Utf8("無題.pmr"));
        QCOMPARE(Services().saveDialogs[0].defaultSuffix, QStringLiteral("pmr"));
        // The text is four kana of two bytes each in CP932, which makes the 8; the other 39 bytes
        // are the rest of the file.
        QCOMPARE(ReadBytes(path).size(), 39 + 8);
        QCOMPARE(Frame().windowTitle(), QStringLiteral("boom.pmr - Pomuron"));
        QVERIFY(!Doc().IsModified());

        // New empties the form and puts the volume back to 100, so what the form shows after the
        // open below can have come from the file alone.
        QTest::keyClick(&Frame(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(TextBox().text().isEmpty());
        QCOMPARE(Child<QLineEdit>("volumeBox")->text(), QStringLiteral("100"));

        Services().openAnswers = {path};
        Frame().Action(CommandId::FileOpen)->trigger();
        QCOMPARE(TextBox().text(), Utf8("どかーん"));
        QCOMPARE(Child<QLineEdit>("volumeBox")->text(), QString::number(savedVolume));
        QCOMPARE(Child<QLineEdit>("lengthBox")->text(), QStringLiteral("1000"));
        QCOMPARE(Frame().windowTitle(), QStringLiteral("boom.pmr - Pomuron"));
        QVERIFY(!Doc().IsModified());
        QVERIFY(View().PlayEnabled());
        // The current job must have been made from the loaded settings, not from the blank
        // document that was there before the open.
        QVERIFY(SameSettings(Doc().GetCurrentJob()->Settings(), Doc().Settings()));
        QCOMPARE(Services().messages.size(), 0);
    }

    // The rows damage one valid document in different places. Those with zero bytes give
    // QByteArray an explicit size, because a plain C string would end at the first zero: version 1
    // is the four bytes 01 00 00 00 put over bytes 2 to 5, with the rest of the file left where it
    // was.
    void foreignFileIsRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray good = DocumentBytes("\x82\xa9");
        QTest::newRow("first byte not p") << QByteArray("x") + good.mid(1);
        QTest::newRow("second byte not m") << QByteArray("pn") + good.mid(2);
        QTest::newRow("version 1") << good.left(2) + QByteArray("\x01\0\0\0", 4) + good.mid(6);
        QTest::newRow("cut inside the integers") << good.left(good.size() - 3);
        QTest::newRow("a WAVE file") << QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16);
    }
    void foreignFileIsRefused() {
        QFETCH(QByteArray, bytes);
        QString path = TempPath(QStringLiteral("foreign.pmr"));
        QVERIFY(WriteBytes(path, bytes));
        TypeKeys(&TextBox(), Utf8("ぽ"));
        // The typed kana has made the document modified, so the open asks about saving first; No
        // lets it go on to the file.
        Services().answers = {UiServices::Answer::No};
        QCOMPARE(Flow().OpenFile(path), DocumentFlow::OpenResult::Failed);
        QCOMPARE(Services().LastMessage(), Utf8("予期しないﾌｧｲﾙ形式です。"));
        // A new, untitled document, shown in the form.
        QVERIFY(TextBox().text().isEmpty());
        // The document is checked beside the box: after a refused format neither may keep the old
        // ぽ. A file that cannot be read at all is different, see unreadableFileLeavesTheDocument.
        QCOMPARE(Doc().GetText()[0], '\0');
        QCOMPARE(Doc().GetVolume(), 100);
        QVERIFY(Doc().GetPathName().empty());
        QCOMPARE(Frame().windowTitle(), Utf8("無題 - Pomuron"));
        QVERIFY(Flow().RecentFiles().Files().isEmpty());
    }

    void textThatBreaksTheBoxRulesCanBeMended() {
        // 83 bytes with a tab: longer than the box takes, and a character it refuses to type.
        QByteArray text = QByteArray("\x82\xa9\t") + QByteArray(80, 'a');
        QString path = TempPath(QStringLiteral("odd-text.pmr"));
        QVERIFY(WriteBytes(path, DocumentBytes(text.constData())));
        QCOMPARE(Flow().OpenFile(path), DocumentFlow::OpenResult::Opened);
        QCOMPARE(TextBox().text(), Utf8("か\t") + QString(80, QLatin1Char('a')));
        QCOMPARE(Frame().MessageText(), Utf8("擬音を作成できない文字列です"));
        QVERIFY(!View().PlayEnabled());

        TypeKeys(&TextBox(), QStringLiteral("b"));  // it may not grow
        // か, the tab and 80 letters are 82 characters but 83 bytes, as か takes two. The b was
        // refused, so the count stays.
        QCOMPARE(TextBox().text().size(), 82);
        TextBox().setFocus();
        // Position 2 is just behind the tab, so Backspace removes the tab. か and the 80 letters
        // are left, and the selection from 1 over 80 characters takes exactly those letters.
        TextBox().setCursorPosition(2);
        QTest::keyClick(&TextBox(), Qt::Key_Backspace);  // but it may shrink
        TextBox().setSelection(1, 80);
        QTest::keyClick(&TextBox(), Qt::Key_Delete);
        QCOMPARE(TextBox().text(), Utf8("か"));
        // Mending the text is enough to make it playable again; no reopening is needed.
        QVERIFY(View().PlayEnabled());
        QCOMPARE(QByteArray(Doc().GetText()), QByteArray("\x82\xa9"));
    }

    void textLongerThanTheBoxStaysWholeInTheDocument_data() {
        // The record holds 83 bytes; the box takes 80 from the keyboard. A document's longer text
        // may be edited without growing; what the box shows is what the document holds.
        QTest::addColumn<QByteArray>("file");
        // The last character is selected before the edit, so an edit replaces it. Whether the edit
        // is taken depends on the bytes of the result compared with the bytes before it, not on
        // the 80 that apply to a short text.
        QTest::addColumn<QString>("edit");   // select the last character and type this; "-" deletes it
        QTest::addColumn<QString>("shown");  // the box afterwards
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("bytes");                                 // of the document's text
        const QByteArray kana41 = QByteArray("\x82\xa9").repeated(41);  // か x 41, 82 bytes
        const QString ka = Utf8("か");
        // One kana for another: 82 - 2 + 2 = 82 bytes, no growth, so it is taken although 82 is
        // over 80. The expected status of a single space is the message line with nothing to
        // report.
        QTest::newRow("41 kana, the last replaced")
            << kana41 << Utf8("き") << ka.repeated(40) + Utf8("き") << QStringLiteral(" ") << 82;
        QTest::newRow("41 kana and a letter, the letter deleted")
            << kana41 + "a" << QStringLiteral("-") << ka.repeated(41) << QStringLiteral(" ") << 82;
        // The letter is one byte and the kana two: 83 - 1 + 2 = 84 would be growth, so the letter
        // stays and the status line says that no more can be entered.
        QTest::newRow("41 kana and a letter, the letter made a kana")
            << kana41 + "a" << Utf8("き") << ka.repeated(41) + "a" << Utf8("これ以上入力できません") << 83;
        // Two kana in place of one would come to 82 - 2 + 4 = 84 bytes, so the text ends as the
        // same 41 kana.
        QTest::newRow("41 kana, a kana added")
            << kana41 << Utf8("かか") << ka.repeated(41) << Utf8("これ以上入力できません") << 82;
    }
    void textLongerThanTheBoxStaysWholeInTheDocument() {
        QFETCH(QByteArray, file);
        QFETCH(QString, edit);
        QFETCH(QString, shown);
        QFETCH(QString, status);
        QFETCH(int, bytes);
        QString path = TempPath(QStringLiteral("long-text.pmr"));
        QVERIFY(WriteBytes(path, DocumentBytes(file.constData())));
        QCOMPARE(Flow().OpenFile(path), DocumentFlow::OpenResult::Opened);
        TextBox().setFocus();
        // A kana is one QChar, as is a letter, so the last character starts at size - 1 in each
        // row. The document's byte count cannot be used here, being about twice as large.
        TextBox().setSelection(static_cast<int>(TextBox().text().size()) - 1, 1);
        if (edit == QStringLiteral("-"))
            QTest::keyClick(&TextBox(), Qt::Key_Delete);
        else
            TypeKeys(&TextBox(), edit);
        QCOMPARE(TextBox().text(), shown);
        QCOMPARE(Frame().MessageText(), status);
        // The rule under test: box and document hold the same text. A box that cut the text to its
        // own limit without telling the document, or the other way round, fails here.
        QCOMPARE(QByteArray(Doc().GetText()), QByteArray::fromStdString(TextBox().Cp932Text()));
        QCOMPARE(int(qstrlen(Doc().GetText())), bytes);
        // Saved as shown.
        QTest::keyClick(&Frame(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!Doc().IsModified());
        SynthSettings saved{};
        // Reads the file back without the window, so that a fault shared by saving and showing
        // would not hide. A false result means that the read succeeded.
        QVERIFY(!ReadDocumentFile(QFile::encodeName(path).toStdString(), saved));
        QCOMPARE(QByteArray(saved.text), QByteArray::fromStdString(TextBox().Cp932Text()));
    }

    void unreadableFileLeavesTheDocument() {
        TypeKeys(&TextBox(), Utf8("ぽ"));
        Services().answers = {UiServices::Answer::No};
        // The answer No gives up the changes, yet the text is still there afterwards: a file that
        // cannot be read must not cost the user the open document.
        QCOMPARE(Flow().OpenFile(TempPath(QStringLiteral("missing.pmr"))), DocumentFlow::OpenResult::Failed);
        QCOMPARE(Services().messages.size(), 2);  // the question, then the reason
        QCOMPARE(TextBox().text(), Utf8("ぽ"));
    }

    void recentFilesKeepTheLastFour() {
        QStringList paths;
        for (int i = 1; i <= 5; ++i) {
            paths << WriteDocument(QStringLiteral("doc%1.pmr").arg(i), "\x82\xa9");
            QCOMPARE(Flow().OpenFile(paths.last()), DocumentFlow::OpenResult::Opened);
        }
        // Newest first. Five files were opened and four places exist, so the first one, doc1.pmr,
        // has fallen out.
        QStringList expected{paths[4], paths[3], paths[2], paths[1]};
        QCOMPARE(Flow().RecentFiles().Files(), expected);
        QSettings settings;
        settings.beginGroup(QStringLiteral("Recent File List"));
        QStringList stored;
        // Asks for File5 as well, one beyond the list, to see that it is empty and no fifth entry
        // was left in the settings.
        for (int i = 1; i <= 5; ++i)
            stored << settings.value(QStringLiteral("File%1").arg(i)).toString();
        QCOMPARE(stored, expected + QStringList{QString()});
        QCOMPARE(RecentActionTexts(),
                 (QStringList{"&1 " + paths[4], "&2 " + paths[3], "&3 " + paths[2], "&4 " + paths[1]}));

        // The list comes back in the next run, and an entry opens its file.
        QVERIFY(Start());
        QCOMPARE(Flow().RecentFiles().Files(), expected);
        // Opening an entry moves it to the front. The list was doc5, doc4, doc3, doc2; after the
        // third entry is opened it is doc3, doc5, doc4, doc2.
        RecentFileAction(3)->trigger();  // &3
        QCOMPARE(QString::fromStdString(Doc().GetPathName()), paths[2]);
        QCOMPARE(Flow().RecentFiles().Files().first(), paths[2]);

        // An entry whose file has gone is dropped when it fails to open.
        QFile::remove(paths[4]);
        // Entry 2 is now doc5.pmr, the file just removed, because doc3.pmr moved ahead of it
        // above.
        RecentFileAction(2)->trigger();
        QVERIFY(!Flow().RecentFiles().Files().contains(paths[4]));
        QCOMPARE(Flow().RecentFiles().Files().size(), 3);
    }

    // A lock of the recent-file list that cannot work costs no wait at an open; one that another
    // window holds is still waited for.
    void recentFilesLockThatCannotWorkCostsNoWait_data() {
        // Each row puts something else at the lock file's path before a document is opened, and
        // names the outcome the list must report: Held when the lock could be taken, WithoutAtOnce
        // when trying is pointless, WithoutAfterWait when a living holder kept it.
        QTest::addColumn<QString>("lock");
        QTest::addColumn<RecentFileList::Lock>("outcome");
        QTest::newRow("a folder in its place") << "folder" << RecentFileList::Lock::WithoutAtOnce;
        QTest::newRow("its holder died before writing its number") << "empty" << RecentFileList::Lock::Held;
        QTest::newRow("a dead holder, another machine id")
            << "dead, new machine id" << RecentFileList::Lock::Held;
        QTest::newRow("a dead holder") << "dead" << RecentFileList::Lock::Held;
        QTest::newRow("a living holder") << "living" << RecentFileList::Lock::WithoutAfterWait;
    }
    void recentFilesLockThatCannotWorkCostsNoWait() {
        QFETCH(QString, lock);
        QFETCH(RecentFileList::Lock, outcome);
        // The lock lies beside the settings file. No settings may have been written yet, so its
        // folder is made first; otherwise the rows could not place their files.
        const QString path = QSettings().fileName() + QStringLiteral(".recent-lock");
        QDir().mkpath(QFileInfo(path).path());
        std::unique_ptr<QLockFile> holder;
        // Runs on each way out, including the early return of a failed QVERIFY, so that a lock
        // left here cannot disturb the next row. The holder lets go first; then the path is
        // cleared, whether it is a folder or a file.
        const auto restore = qScopeGuard([&] {
            holder.reset();
            QDir(path).removeRecursively();
            QFile::remove(path);
        });
        // A process that has ended: a child reaped at once.
        pid_t dead = ::fork();
        // _exit and not exit: the child is a copy of the test process and must not run its exit
        // handlers or write out its buffered output a second time.
        if (dead == 0)
            ::_exit(0);
        QVERIFY(dead > 0);
        // Until it is reaped, an ended child still occupies its process number and would look
        // alive to a check by number. After waitpid the number belongs to no process, which is
        // what the dead-holder rows need.
        QVERIFY(::waitpid(dead, nullptr, 0) == dead);
        const QByteArray host = QSysInfo::machineHostName().toUtf8();
        if (lock == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (lock == QLatin1String("empty")) {
            QVERIFY(WriteBytes(path, QByteArray()));
        } else if (lock == QLatin1String("dead, new machine id")) {
            // The lines follow QLockFile's own layout: process number, application name, host
            // name, machine id, boot id. The host is this one, but the ids are not, so the
            // holder's death has to be recognised in spite of them.
            QVERIFY(WriteBytes(
                path, QByteArray::number(dead) + "\npomuron\n" + host + "\n0123456789abcdef\nboot\n"));
        } else if (lock == QLatin1String("dead")) {
            // The same file without the two id lines: this host and a process number that no
            // longer exists.
            QVERIFY(WriteBytes(path, QByteArray::number(dead) + "\npomuron\n" + host + "\n"));
        } else {
            // The test process itself is the living holder, through a second QLockFile object.
            // tryLock(0) does not wait, as nothing else should have the lock yet.
            holder = std::make_unique<QLockFile>(path);
            QVERIFY(holder->tryLock(0));
        }
        const QString doc = WriteDocument(QStringLiteral("locked.pmr"), "\x82\xa9");
        QElapsedTimer opening;
        opening.start();
        QCOMPARE(Flow().OpenFile(doc), DocumentFlow::OpenResult::Opened);
        // Taken right after the open, so that the checks below do not count towards the time.
        const qint64 elapsedMs = opening.elapsed();
        QCOMPARE(Flow().RecentFiles().LastLock(), outcome);
        QCOMPARE(Flow().RecentFiles().Files().value(0), doc);  // the list is kept all the same
        // The time limit is left out for the living holder, where waiting is the expected
        // behaviour; the other rows must stay under a second.
        if (outcome != RecentFileList::Lock::WithoutAfterWait)
            QVERIFY2(elapsedMs < 1000, qPrintable(QStringLiteral("%1 ms").arg(elapsedMs)));
        // A lock taken is given back: the next change takes it at once.
        if (outcome == RecentFileList::Lock::Held) {
            // A lock that was held must be gone from the disk afterwards, also where it replaced a
            // dead holder's file. The second open then shows that it can be taken again.
            QVERIFY(!QFileInfo::exists(path));
            QCOMPARE(Flow().OpenFile(WriteDocument(QStringLiteral("next.pmr"), "\x82\xa9")),
                     DocumentFlow::OpenResult::Opened);
            QCOMPARE(Flow().RecentFiles().LastLock(), RecentFileList::Lock::Held);
        }
    }

    void modifiedDocumentAsksFirst_data() {
        // The ways to leave a document; modifiedDocumentAsksFirst must find the same question and
        // the same effect of the answers behind each of them.
        QTest::addColumn<QString>("way");
        QTest::newRow("new") << "new";
        QTest::newRow("open") << "open";
        QTest::newRow("close") << "close";
        QTest::newRow("drop") << "drop";
        QTest::newRow("recent") << "recent";
    }
    void modifiedDocumentAsksFirst() {
        QFETCH(QString, way);
        // The order of the opens matters: first.pmr is opened last, so it is the current document
        // and other.pmr is entry 2 of the recent list, which the "recent" way relies on.
        QString other = WriteDocument(QStringLiteral("other.pmr"), "\x82\xcd");
        QString first = WriteDocument(QStringLiteral("first.pmr"), "\x82\xa9");
        QCOMPARE(Flow().OpenFile(other), DocumentFlow::OpenResult::Opened);
        QCOMPARE(Flow().OpenFile(first), DocumentFlow::OpenResult::Opened);
        TypeKeys(&TextBox(), Utf8("ん"));

        // Used twice, once for Cancel and once for Yes. The QVERIFY inside returns from the lambda
        // and not from the test, but the failure is still recorded.
        auto tryLeaving = [&] {
            if (way == QStringLiteral("new")) {
                Frame().Action(CommandId::FileNew)->trigger();
            } else if (way == QStringLiteral("open")) {
                Services().openAnswers = {other};
                Frame().Action(CommandId::FileOpen)->trigger();
            } else if (way == QStringLiteral("close")) {
                Frame().close();
            } else if (way == QStringLiteral("drop")) {
                QVERIFY(DropFile(other));
            } else {
                RecentFileAction(2)->trigger();  // &2: other
            }
        };

        // Cancel must leave things as they were: text, modified mark, visible window and recent
        // list are all checked after a single question.
        Services().answers = {UiServices::Answer::Cancel};
        tryLeaving();
        QCOMPARE(Services().messages.size(), 1);
        QCOMPARE(Services().messages[0].message, Utf8("%1 への変更を保存しますか?").arg(first));
        QCOMPARE(Services().messages[0].buttons, UiServices::Buttons::YesNoCancel);
        QCOMPARE(TextBox().text(), Utf8("かん"));
        QVERIFY(Doc().IsModified());
        QVERIFY(Frame().isVisible());
        QCOMPARE(Flow().RecentFiles().Files().size(), 2);

        // Yes saves, then goes on.
        Services().answers = {UiServices::Answer::Yes};
        tryLeaving();
        // The saved file holds か and ん, and a length of 500 as well: the two kana typed or loaded
        // here come with 500 ms, as the four kana in saveAndOpenRoundTrip came with 1000.
        QCOMPARE(ReadBytes(first),
                 DocumentBytes("\x82\xa9\x82\xf1", [](SynthSettings& s) { s.lengthMs = 500; }));
        // Closing hides the window and puts no other document in its place, so the checks for a
        // replaced text apply to the other ways.
        if (way == QStringLiteral("close")) {
            QVERIFY(!Frame().isVisible());
        } else {
            QVERIFY(!Doc().IsModified());
            QVERIFY(TextBox().text() != Utf8("かん"));
        }
        QCOMPARE(Services().unexpectedQuestions, 0);
    }

    void noDiscardsTheChanges() {
        TypeKeys(&TextBox(), Utf8("ぽ"));
        Services().answers = {UiServices::Answer::No};
        Frame().close();
        QVERIFY(!Frame().isVisible());
        // A document without a path is called 無題 in the question, where modifiedDocumentAsksFirst
        // expects the full path.
        QCOMPARE(Services().messages[0].message, Utf8("無題 への変更を保存しますか?"));
        QCOMPARE(Doc().JobThreadCount(), 0);  // closing ended every job
    }

    void commandLineOpensOneDocument() {
        QString path = WriteDocument(QStringLiteral("start.pmr"), "\x82\xcf\x82\xcf");  // ぱぱ
        // Start runs the start-up again with these arguments, in place of the window that init
        // made.
        QVERIFY(Start({path}));
        QCOMPARE(TextBox().text(), Utf8("ぱぱ"));
        QCOMPARE(Frame().windowTitle(), QStringLiteral("start.pmr - Pomuron"));
        QVERIFY(!Doc().IsModified());

        // The values of options are no documents: ours, and those of Qt's that a platform other
        // than X11 leaves in place.
        QVERIFY(Start({QStringLiteral("-display"), QStringLiteral(":0"), QStringLiteral("--lang"),
                       QStringLiteral("ja"), QStringLiteral("--trace"), QStringLiteral("-name"),
                       QStringLiteral("x"), path}));
        // Had ":0", "ja" or "x" been taken for the document, the path would be another or the
        // start would have failed.
        QCOMPARE(QString::fromStdString(Doc().GetPathName()), path);

        // A file that is not a document ends start-up after the message.
        QString bad = TempPath(QStringLiteral("bad.pmr"));
        QVERIFY(WriteBytes(bad, "not a document"));
        // Start reports false here, so a refused file on the command line ends the program's start
        // instead of leaving an empty window, unlike the same file opened from a running window.
        QVERIFY(!Start({bad}));
        QCOMPARE(Services().LastMessage(), Utf8("予期しないﾌｧｲﾙ形式です。"));
        QVERIFY(Start());
        QCOMPARE(Frame().windowTitle(), Utf8("無題 - Pomuron"));
    }

    // A drag source may delete its original when the drop is answered with a move. The window only
    // reads the file, so it must answer with a copy even when a move is proposed, and refuse a
    // source that offers no copy.
    void dropIsAnsweredAsACopy_data() {
        QTest::addColumn<int>("offered");  // the source's actions
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("opens");
        QTest::newRow("copy or move, Shift held (a move proposed)")
            << int(Qt::CopyAction | Qt::MoveAction) << int(Qt::ShiftModifier) << true;
        QTest::newRow("copy or move") << int(Qt::CopyAction | Qt::MoveAction) << int(Qt::NoModifier) << true;
        QTest::newRow("move only: refused") << int(Qt::MoveAction) << int(Qt::NoModifier) << false;
    }
    void dropIsAnsweredAsACopy() {
        QFETCH(int, offered);
        QFETCH(int, modifiers);
        QFETCH(bool, opens);
        QString path = WriteDocument(QStringLiteral("dropped.pmr"), "\x82\xd2");  // ぴ
        // The three events below hold a pointer to this object and do not own it, so it has to
        // outlive them.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at = Frame().rect().center();
        const auto actions = Qt::DropActions(offered);
        const auto keys = Qt::KeyboardModifiers(modifiers);
        QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(&Frame(), &enter);
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, keys);
        // The move starts with the answer given to the enter, so that a window which leaves move
        // events alone keeps that answer.
        move.setAccepted(enter.isAccepted());
        QApplication::sendEvent(&Frame(), &move);
        QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(&Frame(), &drop);
        QCOMPARE(drop.isAccepted(), opens);
        if (opens) {
            QCOMPARE(enter.dropAction(), Qt::CopyAction);
            QCOMPARE(move.dropAction(), Qt::CopyAction);
            QCOMPARE(drop.dropAction(), Qt::CopyAction);
            // The file is opened after the drop event has returned, so the comparison is repeated
            // while events are processed.
            QTRY_COMPARE(QString::fromStdString(Doc().GetPathName()), path);
        } else {
            QVERIFY(!enter.isAccepted());
            // Delivers what the drop might have queued. Without this the check below could pass
            // merely because an open had not happened yet.
            QCoreApplication::sendPostedEvents();  // where the open would wait
            QVERIFY(Doc().GetPathName().empty());
        }
    }

    void commandLineOpensANameThatIsNotUtf8() {
        // caf\xe9 is "café" in Latin-1, not UTF-8: the file is named by those bytes.
        const QByteArray path = QFile::encodeName(TempPath(QString())) + "/caf\xe9.pmr";
        const QByteArray bytes = DocumentBytes("\x82\xcf");  // ぱ
        // fopen takes the name's bytes as they are.
        std::FILE* f = std::fopen(path.constData(), "wb");
        QVERIFY(f);
        const auto size = static_cast<std::size_t>(bytes.size());
        QCOMPARE(std::fwrite(bytes.constData(), 1, size, f), size);
        std::fclose(f);
        // Counted before the start, to compare after the save: a program that had changed the name
        // on its way would save into a second file beside this one.
        const auto filesBefore = static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(TempPath(QString()).toStdString()),
                          std::filesystem::directory_iterator()));

        // The byte list hands the argument over as a real command line does, without turning it
        // into a QString first.
        QVERIFY(Start(QByteArrayList{path}));
        QCOMPARE(TextBox().text(), Utf8("ぱ"));
        QCOMPARE(QByteArray::fromStdString(Doc().GetPathName()), path);
        // Saved into that same file, and nowhere else.
        TypeKeys(&TextBox(), Utf8("ん"));
        QTest::keyClick(&Frame(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Services().messages.size(), 0);
        SynthSettings saved{};
        QVERIFY(!ReadDocumentFile(path.toStdString(), saved));
        // ぱ from the file and the ん typed after it: the save reached the file under its exact
        // bytes.
        QCOMPARE(QByteArray(saved.text), QByteArray("\x82\xcf\x82\xf1"));
        QCOMPARE(
            std::size_t(std::distance(std::filesystem::directory_iterator(TempPath(QString()).toStdString()),
                                      std::filesystem::directory_iterator())),
            filesBefore);
        // And its recent-file entry opens it again.
        QVERIFY(Start());
        // The entry has been through the settings and a new start, so the odd byte must survive
        // being stored and read back too.
        RecentFileAction(1)->trigger();
        QCOMPARE(QByteArray::fromStdString(Doc().GetPathName()), path);
        QCOMPARE(TextBox().text(), Utf8("ぱん"));
    }

    void windowsSideBySideKeepEachOthersRecentFiles() {
        const QString first = WriteDocument(QStringLiteral("first.pmr"), "\x82\xa9");
        const QString second = WriteDocument(QStringLiteral("second.pmr"), "\x82\xcd");
        // A second window with a document of its own, as a second start of the program has.
        CPomuronDoc otherDoc;
        // Both windows share the settings and the test's services, but each has its own list in
        // memory. This one is made before first.pmr is opened, so its list does not know that file
        // yet.
        CMainFrame other(otherDoc, Services());
        QCOMPARE(Flow().OpenFile(first), DocumentFlow::OpenResult::Opened);
        QCOMPARE(other.Flow().OpenFile(second), DocumentFlow::OpenResult::Opened);
        // The second window has to read the stored list again before adding its own file. If it
        // wrote what it had in memory, the list would be second.pmr alone and the first window's
        // entry would be lost.
        QCOMPARE(other.Flow().RecentFiles().Files(), (QStringList{second, first}));
        QSettings settings;
        settings.beginGroup(QStringLiteral("Recent File List"));
        QCOMPARE(settings.value(QStringLiteral("File1")).toString(), second);
        QCOMPARE(settings.value(QStringLiteral("File2")).toString(), first);
        // The first window's menu shows the other's entry as soon as it opens.
        QMenu* file = Frame().menuBar()->actions().constFirst()->menu();
        // No menu is really opened here; the signal is what a menu sends before it shows, and the
        // entries are refreshed on it.
        emit file->aboutToShow();
        QCOMPARE(RecentActionTexts(), (QStringList{"&1 " + second, "&2 " + first}));
        // Lets the second document's jobs finish before the window and the document go out of
        // scope.
        otherDoc.WaitForJobs();
    }

    void droppedFileIsOpened() {
        QString path = WriteDocument(QStringLiteral("dropped.pmr"), "\x82\xd2");  // ぴ
        QVERIFY(DropFile(path));
        // As in dropIsAnsweredAsACopy, the open follows the drop event, hence the repeated
        // comparison.
        QTRY_COMPARE(QString::fromStdString(Doc().GetPathName()), path);
        QCOMPARE(TextBox().text(), Utf8("ぴ"));
    }

    void proposedWaveName_data() {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("proposal");
        // Without a document path there is nothing to derive a name from, and the proposal stays
        // empty.
        QTest::newRow("untitled") << QString() << QString();
        QTest::newRow("beside the document") << "/home/u/song.pmr"
                                             << "/home/u/song.wav";
        QTest::newRow("no extension") << "/home/u/song"
                                      << "/home/u/song.wav";
        // A dot counts as the start of an extension only in the file's own name: cutting at the
        // last dot of the whole path would give "/home/u/my.wav".
        QTest::newRow("dot in a folder") << "/home/u/my.dir/voice"
                                         << "/home/u/my.dir/voice.wav";
        // A leading dot marks a hidden file and starts no extension, so ".voice" keeps its name
        // and gets ".wav" added.
        QTest::newRow("hidden file") << "/home/u/.voice"
                                     << "/home/u/.voice.wav";
        // Just the last extension is replaced: b.c.pmr becomes b.c.wav, not b.wav.
        QTest::newRow("two dots") << "/a/b.c.pmr"
                                  << "/a/b.c.wav";
    }
    void proposedWaveName() {
        QFETCH(QString, document);
        QFETCH(QString, proposal);
        QCOMPARE(SoundCommands::ProposedWaveName(document), proposal);
    }

    void exportWritesTheJobsImage() {
        TypeKeys(&TextBox(), Utf8("しゃらら"));
        // Untitled: the dialog proposes nothing; a cancel does nothing.
        QTest::keyClick(&TextBox(), Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(Services().saveDialogs.size(), 1);
        // A copy, as the list of recorded dialogs grows with the later ones.
        UiServices::FileDialog d = Services().saveDialogs[0];
        QCOMPARE(d.title, Utf8("Waveファイルに変換する"));
        QCOMPARE(d.proposal, QString());
        QCOMPARE(d.filters, (QStringList{Utf8("Waveファイル(*.wav)"), Utf8("すべてのファイル(*.*)")}));
        QCOMPARE(d.defaultSuffix, QStringLiteral("wav"));
        QCOMPARE(Services().messages.size(), 0);

        // Saving gives the document a path, song.pmr, from which the next export must propose
        // song.wav in the same folder.
        Services().saveAnswers = {TempPath(QStringLiteral("song.pmr"))};
        Frame().Action(CommandId::FileSaveAs)->trigger();
        // Right after a change: the export waits for the new sound and writes it.
        TypeKeys(&TextBox(), Utf8("ん"));
        QString wav = TempPath(QStringLiteral("song.wav"));
        Services().saveAnswers = {wav};
        // Nothing waits between the typed ん and this command, so the job for the new text may
        // still be rendering. An export that took the sound of the moment before would write しゃらら.
        Frame().Action(CommandId::ConvertToWave)->trigger();
        QCOMPARE(Services().saveDialogs.last().proposal, wav);
        QCOMPARE(Services().messages.size(), 0);
        PlaybackJob* job = Doc().GetCurrentJob();
        QVERIFY(job->IsImageReady());
        // Five kana of two bytes each, ending in 82 F1 for the ん: the current job is the one for
        // the changed text.
        QCOMPARE(QByteArray(job->Settings().text), QByteArray("\x82\xb5\x82\xe1\x82\xe7\x82\xe7\x82\xf1"));
        const WaveBuffer& wave = job->Wave();
        // The file is the job's image byte for byte, header included.
        QCOMPARE(ReadBytes(wav), QByteArray(reinterpret_cast<const char*>(wave.Image()), wave.ImageSize()));
        // A wait cursor put up during the export must have been taken down again.
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void exportTakesTheFormatFromTheName() {
        TypeKeys(&TextBox(), Utf8("しゃらら"));
        struct Written {
            const char* name;
            int format;
        };
        // The capital letters in s.OGG show that the case of the extension does not matter.
        for (const Written& w : {Written{"s.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                                 Written{"s.OGG", SF_FORMAT_OGG | SF_FORMAT_VORBIS}}) {
            const QString path = TempPath(QString::fromLatin1(w.name));
            Services().saveAnswers = {path};
            Frame().Action(CommandId::ConvertToWave)->trigger();
            QCOMPARE(Services().messages.size(), 0);
            const WaveBuffer& wave = Doc().GetCurrentJob()->Wave();
            SF_INFO info{};
            SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
            QVERIFY2(file, w.name);
            std::vector<short> samples(static_cast<std::size_t>(info.frames));
            // sf_read_short returns how many samples it delivered. Shrinking to that count makes a
            // file that ends early show up as a difference in length below. One channel is
            // assumed, where samples and frames are the same number.
            samples.resize(static_cast<std::size_t>(sf_read_short(file, samples.data(), info.frames)));
            sf_close(file);
            QCOMPARE(info.format, w.format);
            QCOMPARE(info.samplerate, wave.SampleRate());
            // A bit test can tell these two apart, as SF_FORMAT_FLAC has no bit in common with the
            // Ogg Vorbis format. FLAC is lossless, so its samples must equal those behind the
            // header of the job's image.
            if (info.format & SF_FORMAT_FLAC) {
                // Every sample as rendered.
                QCOMPARE(QByteArray(reinterpret_cast<const char*>(samples.data()), int(samples.size() * 2)),
                         QByteArray(reinterpret_cast<const char*>(wave.Image()) + WaveBuffer::kHeaderSize,
                                    wave.SampleCount() * 2));
            } else {
                // Vorbis is lossy, so the samples themselves cannot be compared; the length has to
                // come within 2048 samples of the rendered one.
                QVERIFY(std::abs(int(samples.size()) - wave.SampleCount()) < 2048);
            }
        }
    }

    void failedFileCommandsSayWhyInJapanese_data() {
        QTest::addColumn<QString>("command");  // open, save as, export
        QTest::addColumn<QString>("target");   // in the test's folder; LONG is a name of 300 bytes
        QTest::addColumn<QString>("first");    // the message's first line; %1 is the path
        QTest::addColumn<QString>("reason");   // its second line
        const QString open = Utf8("ﾌｧｲﾙ %1 を開けません。");
        const QString save = Utf8("ﾌｧｲﾙ %1 を保存できません。");
        const QString wave = Utf8("Waveファイルを作成できません");
        const QString missing = Utf8("ﾌｧｲﾙまたはﾌｫﾙﾀﾞが見つかりません。");
        const QString folder = Utf8("ﾌｧｲﾙではなくﾌｫﾙﾀﾞです。");
        const QString tooLong = Utf8("ﾌｧｲﾙ名が長すぎます。");
        // For this error the program is expected to pass on the system's text, which is in the
        // locale's encoding.
        const QString notFolder = QString::fromLocal8Bit(std::strerror(ENOTDIR));  // the system's words
        QTest::newRow("open: no such file") << "open"
                                            << "missing.pmr" << open << missing;
        QTest::newRow("open: a folder") << "open"
                                        << "folder" << open << folder;
        QTest::newRow("open: name too long") << "open"
                                             << "LONG" << open << tooLong;
        // Opening a pipe for reading normally blocks until something opens it for writing, so a
        // program that did not look at the kind of file first would hang on this row.
        QTest::newRow("open: a pipe") << "open"
                                      << "pipe.pmr" << open << Utf8("通常のﾌｧｲﾙではありません。");
        QTest::newRow("open: permission denied") << "open"
                                                 << "locked.pmr" << open << Utf8("ｱｸｾｽが拒否されました。");
        // plain.txt is an ordinary file, so a path that goes on below it fails with ENOTDIR
        // instead of "not found".
        QTest::newRow("open: a file for a folder") << "open"
                                                   << "plain.txt/x.pmr" << open << notFolder;
        QTest::newRow("save as: no such folder") << "save as"
                                                 << "no/such/x.pmr" << save << missing;
        QTest::newRow("save as: over a folder") << "save as"
                                                << "folder" << save << folder;
        QTest::newRow("save as: name too long") << "save as"
                                                << "LONG" << save << tooLong;
        QTest::newRow("export: no such folder") << "export"
                                                << "no/such/out.wav" << wave << missing;
        QTest::newRow("export: a file for a folder") << "export"
                                                     << "plain.txt/out.wav" << wave << notFolder;
        QTest::newRow("export: over a folder") << "export"
                                               << "folder" << wave << folder;
    }
    void failedFileCommandsSayWhyInJapanese() {
        QFETCH(QString, command);
        QFETCH(QString, target);
        QFETCH(QString, first);
        QFETCH(QString, reason);
        // All the obstacles are made for each row, though a row uses at most one of them.
        QVERIFY(WriteBytes(TempPath(QStringLiteral("plain.txt")), "x"));
        QDir().mkpath(TempPath(QStringLiteral("folder")));
        ::mkfifo(QFile::encodeName(TempPath(QStringLiteral("pipe.pmr"))).constData(), 0600);
        QVERIFY(WriteBytes(TempPath(QStringLiteral("locked.pmr")), DocumentBytes("\x82\xa9")));
        // An empty permission set takes away reading from the owner too.
        QFile::setPermissions(TempPath(QStringLiteral("locked.pmr")), QFileDevice::Permissions());
        // Root reads the file whatever its permissions are, so the refusal this row expects would
        // not come.
        if (target == QStringLiteral("locked.pmr") && ::geteuid() == 0)
            QSKIP("permission bits do not stop root");
        // 300 characters are more than the 255 bytes that common file systems allow for one name.
        const QString path =
            TempPath(target == QStringLiteral("LONG") ? QString(300, QLatin1Char('a')) : target);

        TypeKeys(&TextBox(), Utf8("ぽ"));
        // Needed by the open rows, where the typed ぽ brings up the question about saving; Save As
        // and the export go straight to their file dialog.
        Services().answers = {UiServices::Answer::No};
        if (command == QStringLiteral("open")) {
            QCOMPARE(Flow().OpenFile(path), DocumentFlow::OpenResult::Failed);
        } else {
            Services().saveAnswers = {path};
            Frame()
                .Action(command == QStringLiteral("export") ? CommandId::ConvertToWave
                                                            : CommandId::FileSaveAs)
                ->trigger();
        }
        // Told once, in the program's language, and nothing the user made is lost.
        QCOMPARE(Services().LastMessage(), first.arg(path) + QLatin1Char('\n') + reason);
        QCOMPARE(Services().messages.last().caption, QStringLiteral("Pomuron"));
        // A failed export is told without an icon, a failed open or save with the warning icon.
        QCOMPARE(Services().messages.last().icon,
                 command == QStringLiteral("export") ? UiServices::Icon::None : UiServices::Icon::Warning);
        QCOMPARE(TextBox().text(), Utf8("ぽ"));
        QVERIFY(Doc().IsModified());
        // A failed Save As must not adopt the name it could not write; otherwise the next Save
        // would go to that path.
        QVERIFY(Doc().GetPathName().empty());
        // The user can try again.
        if (command == QStringLiteral("export")) {
            // The count from before the second try: if it has not grown, the export succeeded
            // without a message, and the first failure left nothing behind that blocks another.
            const qsizetype told = Services().messages.size();
            Services().saveAnswers = {TempPath(QStringLiteral("again.wav"))};
            Frame().Action(CommandId::ConvertToWave)->trigger();
            QCOMPARE(Services().messages.size(), told);
            QVERIFY(QFile::exists(TempPath(QStringLiteral("again.wav"))));
        }
    }

    void exportOfASoundThatCannotRenderEnds() {
        // A document file may ask for a sample width the engine refuses: the job ends without an image.
        QString path = TempPath(QStringLiteral("odd.pmr"));
        // The callback changes the settings before they become bytes, so the file is well formed
        // and just its sample width is odd.
        QVERIFY(WriteBytes(path, DocumentBytes("\x82\xdb", [](SynthSettings& s) { s.bitsIndex = 5; })));
        QCOMPARE(Flow().OpenFile(path), DocumentFlow::OpenResult::Opened);
        // Whether Play is enabled depends on the text, and ぽ is a good one; that the sound cannot
        // be made comes out when it is rendered.
        QVERIFY(View().PlayEnabled());
        Services().saveAnswers = {TempPath(QStringLiteral("odd.wav"))};
        // The export waits for the job's image, which never comes here. It has to notice that the
        // job has ended, or this call would not return.
        Frame().Action(CommandId::ConvertToWave)->trigger();
        QCOMPARE(Services().LastMessage(), Utf8("Waveファイルを作成できません"));
        // No file may be left behind, not even an empty one.
        QVERIFY(!QFile::exists(TempPath(QStringLiteral("odd.wav"))));
    }
};

UI_TEST_SUITE(DocumentFlowTest)
#include "DocumentFlowTest.moc"
