// The form: what a new document shows, typing, the text limit, the sliders and lists, and the
// sound commands, driven through the real widgets.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QTest>

#include "UiTestSupport.h"
#include "document/CPomuronDoc.h"
#include "platform/SoundOutput.h"
#include "ui/CMainFrame.h"
#include "ui/CPomuronView.h"
#include "ui/KanaEdit.h"

using namespace uitest;

namespace {

QString BoxText(const char* name) {
    // The name is the widget's object name and must belong to an existing line edit, as the
    // pointer is used unchecked.
    return Child<QLineEdit>(name)->text();
}

bool SoundButtonsEnabled() {
    // Not the exact opposite of SoundButtonsDisabled: a mixed state makes both return false, so a
    // test that expects either one also catches commands that disagree. The convert button is left
    // out here, while its menu command is included.
    return Child<QPushButton>("playButton")->isEnabled() && Child<QPushButton>("stopButton")->isEnabled() &&
           Child<QPushButton>("playImmediatelyButton")->isEnabled() &&
           Frame().Action(CommandId::Play)->isEnabled() && Frame().Action(CommandId::Stop)->isEnabled() &&
           Frame().Action(CommandId::ConvertToWave)->isEnabled() &&
           Frame().Action(CommandId::PlayImmediately)->isEnabled();
}

bool SoundButtonsDisabled() {
    // Includes the convert button, which can be disabled while hidden.
    return !Child<QPushButton>("playButton")->isEnabled() && !Child<QPushButton>("stopButton")->isEnabled() &&
           !Child<QPushButton>("playImmediatelyButton")->isEnabled() &&
           !Child<QPushButton>("convertButton")->isEnabled() &&
           !Frame().Action(CommandId::Play)->isEnabled() && !Frame().Action(CommandId::Stop)->isEnabled() &&
           !Frame().Action(CommandId::ConvertToWave)->isEnabled() &&
           !Frame().Action(CommandId::PlayImmediately)->isEnabled();
}

QString Kana(int n) {
    // Each of these kana takes two bytes in Shift JIS, so Kana(40) is exactly the 80 bytes the
    // text box holds.
    return QString(n, QChar(0x304B));
}  // か

// The centre of the slider's handle, where a user grabs it.
QPoint HandleCentre(QSlider* slider) {
    // Filled by hand because QSlider's own initStyleOption is protected. The style works out the
    // handle's place from the range and position, so a wrong value here would make the press miss
    // the handle.
    QStyleOptionSlider opt;
    opt.initFrom(slider);
    opt.orientation = slider->orientation();
    opt.minimum = slider->minimum();
    opt.maximum = slider->maximum();
    opt.sliderPosition = slider->sliderPosition();
    opt.sliderValue = slider->value();
    opt.subControls = QStyle::SC_All;
    return slider->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, slider).center();
}

void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    // In Qt a move names no button of its own and carries the pressed ones in held. A release
    // names the left button, which held must no longer contain.
    QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}  // namespace

// QtTest runs init before each test function and again before each row of its _data function.
// Every test therefore begins with a newly started program: empty text, default settings and empty
// answer queues. Tests may leave the document modified and the queues part used, but the clipboard
// is shared, so those that depend on it set or clear it first.
class ViewTest : public QObject {
    Q_OBJECT
private slots:
    // When this check fails, QtTest skips the test function that would have followed, so the tests
    // can count on a live window.
    void init() { QVERIFY(Start()); }

    void newDocumentShowsTheDefaults() {
        QCOMPARE(BoxText("intonationBox"), QStringLiteral("50"));
        QCOMPARE(BoxText("pitchBox"), QStringLiteral("50"));
        QCOMPARE(BoxText("volumeBox"), QStringLiteral("100"));
        QCOMPARE(BoxText("lengthBox"), QStringLiteral("0"));
        QSlider* length = Child<QSlider>("lengthSlider");
        // The range grows with the number of kana, so without text it shrinks to the single value
        // 0.
        QCOMPARE(length->minimum(), 0);
        QCOMPARE(length->maximum(), 0);
        QCOMPARE(Child<QComboBox>("rateList")->currentText(), QStringLiteral("44KHz"));
        QCOMPARE(Child<QComboBox>("bitsList")->currentText(), Utf8("16ビット"));
        QVERIFY(TextBox().text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&TextBox()));
        QVERIFY(SoundButtonsDisabled());
        QVERIFY(Child<QPushButton>("convertButton")->isHidden());
        // A status line with nothing to report holds one blank, not an empty string; the later
        // checks for a cleared message compare with the same blank.
        QCOMPARE(Frame().MessageText(), QStringLiteral(" "));
        QCOMPARE(Frame().windowTitle(), Utf8("無題 - Pomuron"));
        QVERIFY(!Doc().IsModified());
    }

    void typingKanaFollowsTheKanaCount() {
        QSlider* length = Child<QSlider>("lengthSlider");
        // Text arrives by two routes, key presses and input method commits, and the length must
        // follow both. Each kana adds 250 ms to the length, 50 to the minimum and 450 to the
        // maximum, so two kana give 500 in a range of 100 to 900.
        TypeKeys(&TextBox(), Utf8("か"));
        QCOMPARE(BoxText("lengthBox"), QStringLiteral("250"));
        QCOMPARE(length->minimum(), 50);
        QCOMPARE(length->maximum(), 450);
        CommitText(&TextBox(), Utf8("か"));
        QCOMPARE(BoxText("lengthBox"), QStringLiteral("500"));
        QCOMPARE(length->minimum(), 100);
        QCOMPARE(length->maximum(), 900);
        TypeKeys(&TextBox(), Utf8("きゃ"));  // a yoon pair counts as one kana
        // The pair arrives as two key presses but raises the count from 2 to 3, hence 3 x 50 = 150
        // and 3 x 450 = 1350.
        QCOMPARE(Doc().GetKanaCount(), 3);
        QCOMPARE(length->minimum(), 150);
        QCOMPARE(length->maximum(), 1350);
        QVERIFY(SoundButtonsEnabled());
        QVERIFY(Doc().IsModified());
        // The document stores Shift JIS, two bytes for each of the four characters: the pair
        // counts as one kana but is not merged in the text.
        QCOMPARE(QByteArray(Doc().GetText()), QByteArray("\x82\xa9\x82\xa9\x82\xab\x82\xe1"));
    }

    void lengthSliderShowsTheDerivedLength_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("shown");
        // With three kana, 500 gives 166 ms for each, and 3 x 166 = 498. The ends of the range
        // need no rounding: 3 x 50 = 150 and 3 x 450 = 1350.
        QTest::newRow("rounded down to whole kana lengths") << 500 << QStringLiteral("498");
        QTest::newRow("shortest") << 150 << QStringLiteral("150");
        QTest::newRow("longest") << 1350 << QStringLiteral("1350");
    }
    void lengthSliderShowsTheDerivedLength() {
        QFETCH(int, position);
        QFETCH(QString, shown);
        TypeKeys(&TextBox(), Utf8("かかか"));
        QSlider* length = Child<QSlider>("lengthSlider");
        length->setFocus();
        // Set from code, without a key or mouse, so the commit has to follow from the value change
        // itself.
        length->setValue(position);
        QCOMPARE(BoxText("lengthBox"), shown);
        QCOMPARE(QString::number(Doc().GetLengthMs()), shown);
        // The slider stays where it was put, at 500 in the first row, while the box and the
        // document show the derived 498. Moving it back would make the handle jump under the
        // user's hand.
        QCOMPARE(length->value(), position);
        // Checked without waiting: the current job must already carry the derived length, though
        // its sound may still be rendering.
        QCOMPARE(Doc().GetCurrentJob()->Settings().lengthMs, Doc().GetLengthMs());
    }

    void undecodableTextDisablesTheSoundCommands_data() {
        QTest::addColumn<QString>("text");
        // The box accepts these characters, unlike those in
        // charactersShiftJisCannotHoldAreRefused. They stay in the text, and only the making of a
        // sound is ruled out.
        QTest::newRow("latin letter") << QStringLiteral("かa");
        QTest::newRow("kanji") << Utf8("か音");
        QTest::newRow("blank") << Utf8("か か");
        QTest::newRow("kana without a code") << Utf8("ヴ");
    }
    void undecodableTextDisablesTheSoundCommands() {
        QFETCH(QString, text);
        TypeKeys(&TextBox(), text);
        QCOMPARE(Frame().MessageText(), Utf8("擬音を作成できない文字列です"));
        QVERIFY(SoundButtonsDisabled());
        // Return (Play) does nothing while Play is disabled. A Play would render settings that no
        // job has yet (the volume below) at once; Return's request runs from the queue of posted
        // events, emptied here.
        PlaybackJob* job = Doc().GetCurrentJob();
        Doc().SetVolume(70);
        // Comparing the job is what shows that nothing was played: with the volume changed, a Play
        // that got through would have replaced it.
        QTest::keyClick(&TextBox(), Qt::Key_Return);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(Doc().GetCurrentJob(), job);

        ReplaceText(QString());
        // Empty text is no error, so the message goes, yet there is nothing to play and the
        // commands stay disabled until a valid kana arrives.
        QCOMPARE(Frame().MessageText(), QStringLiteral(" "));
        QVERIFY(SoundButtonsDisabled());
        TypeKeys(&TextBox(), Utf8("ぽ"));
        QVERIFY(SoundButtonsEnabled());
    }

    void textBoxKeepsEightyBytesOfShiftJis() {
        // The whole text comes in one commit and just fits: 40 x 2 = 80 bytes. The next kana would
        // make 82, so it is refused and the status line says why.
        CommitText(&TextBox(), Kana(40));
        QCOMPARE(TextBox().text(), Kana(40));
        TypeKeys(&TextBox(), Utf8("か"));
        QCOMPARE(TextBox().text(), Kana(40));
        QCOMPARE(Frame().MessageText(), Utf8("これ以上入力できません"));

        // Bytes, not characters: 39 kana and two letters fill the 80.
        ReplaceText(Kana(39) + QStringLiteral("a"));
        // The text now has 39 x 2 + 1 = 79 bytes. Another kana would make 81 and is refused, but a
        // one-byte letter still fits and fills the 80.
        TypeKeys(&TextBox(), Utf8("か"));
        QCOMPARE(TextBox().text(), Kana(39) + QStringLiteral("a"));
        TypeKeys(&TextBox(), QStringLiteral("b"));
        QCOMPARE(TextBox().text(), Kana(39) + QStringLiteral("ab"));
        QCOMPARE(int(qstrlen(Doc().GetText())), 80);

        // A paste is cut to what fits, its line breaks dropped.
        ReplaceText(QString());
        QApplication::clipboard()->setText(Kana(5000) + Kana(5000));
        // Pasting is tried through the menu command here and through the keyboard below, since
        // both routes must keep the limit and the single line.
        Frame().Action(CommandId::EditPaste)->trigger();
        QCOMPARE(TextBox().text(), Kana(40));
        ReplaceText(QString());
        QApplication::clipboard()->setText(Utf8("ぽ\nぽ\r\n"));
        QTest::keyClick(&TextBox(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(TextBox().text(), Utf8("ぽぽ"));
    }

    void contextMenuOffersTheEditCommandsOfTheMenu() {
        // Longer than the box can hold, so the paste below also shows that the limit applies from
        // this menu.
        QApplication::clipboard()->setText(Kana(100));
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), TextBox().mapToGlobal(QPoint(5, 5)));
        // The menu must open without blocking: sendEvent has to return while it is still up, or
        // the lines below could not inspect it. It is then found as a child of the text box.
        QApplication::sendEvent(&TextBox(), &event);
        QMenu* menu = TextBox().findChild<QMenu*>();
        QVERIFY(menu);
        QStringList items;
        QAction* paste = nullptr;
        for (QAction* a : menu->actions()) {
            items << a->text();
            // Compares pointers, not texts: the context menu must hold the frame's own action, so
            // that both share one enabled state and one handler.
            if (a == Frame().Action(CommandId::EditPaste))
                paste = a;
        }
        // The empty strings are the separators, which have no text.
        QCOMPARE(items, (QStringList{Utf8("元に戻す(&U)\tCtrl+Z"), "", Utf8("切り取り(&T)\tCtrl+X"),
                                     Utf8("ｺﾋﾟｰ(&C)\tCtrl+C"), Utf8("貼り付け(&P)\tCtrl+V"), Utf8("削除(&D)"),
                                     "", Utf8("すべて選択(&A)\tCtrl+A")}));
        QVERIFY(paste);
        paste->trigger();  // as a click on the item does
        menu->close();
        QCOMPARE(TextBox().text(), Kana(40));
    }

    void charactersShiftJisCannotHoldAreRefused_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("paste");
        QTest::newRow("emoji typed") << QString::fromUcs4(U"\U0001F600") << false;
        // The kana in this row is valid alone, but the input is refused as a whole, not filtered.
        // The rows with a combining mark and a NUL check the same.
        QTest::newRow("emoji committed") << QString::fromUcs4(U"か\U0001F600") << false;
        QTest::newRow("combining mark") << Utf8("か\u0301") << false;
        QTest::newRow("right-to-left") << Utf8("שלום") << true;
        QTest::newRow("NUL pasted") << QString(QChar(0)) + Utf8("か") << true;
    }
    void charactersShiftJisCannotHoldAreRefused() {
        QFETCH(QString, input);
        QFETCH(bool, paste);
        // Something valid is put in first, so that a refusal can be told from a box that was
        // cleared.
        TypeKeys(&TextBox(), Utf8("ぽ"));
        if (paste) {
            QApplication::clipboard()->setText(input);
            QTest::keyClick(&TextBox(), Qt::Key_V, Qt::ControlModifier);
        } else {
            CommitText(&TextBox(), input);
        }
        QCOMPARE(TextBox().text(), Utf8("ぽ"));
        // The status says what happened; the text itself is a sound word still.
        QCOMPARE(Frame().MessageText(), Utf8("この文字は使えません"));
        QVERIFY(SoundButtonsEnabled());
        // The program goes on: the next edit is taken, and the message goes.
        TypeKeys(&TextBox(), Utf8("ん"));
        QCOMPARE(TextBox().text(), Utf8("ぽん"));
        QCOMPARE(Frame().MessageText(), QStringLiteral(" "));
    }

    void returnPlaysWithoutBreakingTheLine() {
        TypeKeys(&TextBox(), Utf8("ぽん"));
        // Once the image is ready there is a finished sound, so Return has only to replay it. That
        // is why the job must be the same afterwards and only the sound token changes.
        QVERIFY(WaitForImage());
        PlaybackJob* job = Doc().GetCurrentJob();
        quint64 before = SoundToken();
        QTest::keyClick(&TextBox(), Qt::Key_Return);
        // Waits because Return's request is handled later, from the queue of posted events.
        QTRY_VERIFY(SoundToken() != before);
        QCOMPARE(Doc().GetCurrentJob(), job);
        QCOMPARE(TextBox().text(), Utf8("ぽん"));
        QCOMPARE(QByteArray(Doc().GetText()), QByteArray("\x82\xdb\x82\xf1"));
    }

    void playTwiceReplaysTheSameSound() {
        TypeKeys(&TextBox(), Utf8("ぴゅー"));
        QVERIFY(WaitForImage());
        PlaybackJob* job = Doc().GetCurrentJob();
        // Despite its name this is the token before any play in this test. Each play must change
        // it, which shows a restart even when the sound is identical.
        quint64 first = SoundToken();
        QTest::mouseClick(Child<QPushButton>("playButton"), Qt::LeftButton);
        QTRY_VERIFY(SoundToken() != first);
        quint64 second = SoundToken();
        QTest::keyClick(&TextBox(), Qt::Key_P, Qt::ControlModifier);  // typed into the text box
        QTRY_VERIFY(SoundToken() != second);
        QCOMPARE(Doc().GetCurrentJob(), job);  // no new render
        QVERIFY(SoundOutput::Instance().IsPlaying());

        // Stop silences it; a second Stop changes nothing.
        QTest::mouseClick(Child<QPushButton>("stopButton"), Qt::LeftButton);
        // Checked at once, with no wait: Stop has to take effect before the click returns.
        QVERIFY(!SoundOutput::Instance().IsPlaying());
        // Stop pressed with nothing playing must neither start a sound nor replace the job.
        QTest::keyClick(&TextBox(), Qt::Key_L, Qt::ControlModifier);
        QVERIFY(!SoundOutput::Instance().IsPlaying());
        QCOMPARE(Doc().GetCurrentJob(), job);
    }

    void playBeforeAnyRenderStartsOne() {
        TypeKeys(&TextBox(), Utf8("どーん"));
        // A change of settings that no job has seen yet: Play renders and plays it.
        Doc().SetVolume(70);
        quint64 before = SoundToken();
        Frame().Action(CommandId::Play)->trigger();
        // The new job is in place as soon as the command returns, but its sound starts only after
        // rendering, so the token is waited for.
        QVERIFY(Doc().GetCurrentJob()->Settings().volume == 70);
        QTRY_VERIFY(SoundToken() != before);
    }

    void playImmediatelyPlaysEachEdit() {
        TypeKeys(&TextBox(), Utf8("ぱ"));
        // The job would play during its first pass after rendering. Checking the token before that
        // pass would succeed even if the sound were about to start.
        QVERIFY(WaitForJobsFirstPass());
        quint64 silent = SoundToken();
        QCOMPARE(Doc().GetCurrentJob()->SoundToken(), 0u);  // off: rendered but not played

        QPushButton* toggle = Child<QPushButton>("playImmediatelyButton");
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(View().PlayImmediately());
        QVERIFY(Frame().Action(CommandId::PlayImmediately)->isChecked());
        TypeKeys(&TextBox(), Utf8("ぴ"));
        QTRY_VERIFY(SoundToken() != silent);

        // Keyboard moves of a slider render and play after each step.
        quint64 heard = SoundToken();
        QSlider* pitch = Child<QSlider>("pitchSlider");
        pitch->setFocus();
        QTest::keyClick(pitch, Qt::Key_Right);
        // One step up from the default pitch of 50. The job has the new value at once; only the
        // sound has to be waited for.
        QCOMPARE(Doc().GetCurrentJob()->Settings().pitch, 51);
        QTRY_VERIFY(SoundToken() != heard);

        // The menu command flips it back, and the button follows.
        Frame().Action(CommandId::PlayImmediately)->trigger();
        QVERIFY(!View().PlayImmediately());
        QVERIFY(!toggle->isChecked());
        QVERIFY(!Frame().Action(CommandId::PlayImmediately)->isChecked());
        // Taken again after switching off, so that the last comparison covers only the edit that
        // follows.
        heard = SoundToken();
        TypeKeys(&TextBox(), Utf8("ぷ"));
        QVERIFY(WaitForJobsFirstPass());
        QCOMPARE(Doc().GetCurrentJob()->SoundToken(), 0u);
        QCOMPARE(SoundToken(), heard);
    }

    void slidersCommitOnEachKeyboardStep_data() {
        QTest::addColumn<QString>("slider");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("expected");
        // The rows for volume, intonation and pitch expect one step below the defaults of 100, 50
        // and 50.
        QTest::newRow("volume") << "volumeSlider"
                                << "volumeBox" << 99;
        QTest::newRow("intonation") << "intonationSlider"
                                    << "intonationBox" << 49;
        QTest::newRow("pitch") << "pitchSlider"
                               << "pitchBox" << 49;
        // 3 kana: 749 ms is rounded down to whole kana lengths of 246 ms.
        QTest::newRow("length") << "lengthSlider"
                                << "lengthBox" << 738;
    }
    void slidersCommitOnEachKeyboardStep() {
        QFETCH(QString, slider);
        QFETCH(QString, box);
        QFETCH(int, expected);
        // Length needs this text: without kana its range is 0 to 0 and the key would change
        // nothing. Three kana put it at 750, so one step left gives 749, shown as 3 x 246 = 738.
        TypeKeys(&TextBox(), Utf8("かきく"));
        QSlider* s = Child<QSlider>(slider.toLatin1().constData());
        // Taken after typing, since each edit brings a job of its own; what differs afterwards is
        // due to the slider step alone.
        PlaybackJob* before = Doc().GetCurrentJob();
        s->setFocus();
        QTest::keyClick(s, Qt::Key_Left);
        QCOMPARE(BoxText(box.toLatin1().constData()).toInt(), expected);
        PlaybackJob* after = Doc().GetCurrentJob();
        QVERIFY(after != before);
        // Compares the complete settings, so a commit that renders from stale values of another
        // field fails too.
        QVERIFY(SameSettings(after->Settings(), Doc().Settings()));
    }

    void dragShowsLiveAndChecksOnRelease() {
        TypeKeys(&TextBox(), Utf8("ざー"));
        QSlider* volume = Child<QSlider>("volumeSlider");
        PlaybackJob* before = Doc().GetCurrentJob();
        QPoint grab = HandleCentre(volume);
        SendMouse(volume, QEvent::MouseButtonPress, grab, Qt::LeftButton);
        // Volume starts at its maximum of 100, so only a drag to the left can change it. It moves
        // in steps of 5 pixels over half the slider's width, so several values pass on the way.
        for (int dx = 5; dx <= volume->width() / 2; dx += 5) {
            SendMouse(volume, QEvent::MouseMove, grab - QPoint(dx, 0), Qt::LeftButton);
        }
        int shown = BoxText("volumeBox").toInt();
        QVERIFY2(shown < 100, qPrintable(BoxText("volumeBox")));
        // The document follows the handle during the drag, not just the box. Only the rendering is
        // put off.
        QCOMPARE(Doc().GetVolume(), shown);
        // Runs whatever the moves have queued; a render request still waiting there would
        // otherwise go unnoticed by the next check.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(Doc().GetCurrentJob(), before);  // nothing rendered during the drag

        SendMouse(volume, QEvent::MouseButtonRelease, grab - QPoint(volume->width() / 2, 0), Qt::NoButton);
        QTRY_VERIFY(Doc().GetCurrentJob() != before);
        // The job must have the volume the last move showed, not one worked out from where the
        // button was let go.
        QCOMPARE(Doc().GetCurrentJob()->Settings().volume, shown);
    }

    void listsCommitTheirIndex_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("bytes");
        // Each row changes one list and expects the other at its default: 44100 samples a second,
        // and 2 bytes a sample for 16 bits.
        QTest::newRow("rate 22KHz") << "rateList" << 22050 << 2;
        QTest::newRow("8 bits") << "bitsList" << 44100 << 1;
    }
    void listsCommitTheirIndex() {
        QFETCH(QString, list);
        QFETCH(int, rate);
        QFETCH(int, bytes);
        TypeKeys(&TextBox(), Utf8("ぴっ"));
        // Switched on so that the change of format is also heard; it needs text first, because the
        // button is disabled without it.
        QTest::mouseClick(Child<QPushButton>("playImmediatelyButton"), Qt::LeftButton);
        QComboBox* combo = Child<QComboBox>(list.toLatin1().constData());
        combo->setFocus();
        quint64 before = SoundToken();
        // Both lists start on the entry below the one wanted, so one step up picks 22KHz or 8
        // bits.
        QTest::keyClick(combo, Qt::Key_Up);
        QVERIFY(Doc().IsModified());
        // The wave is read only once the job is finished, as its format belongs to the rendered
        // result.
        QVERIFY(WaitForImage());
        const WaveBuffer& wave = Doc().GetCurrentJob()->Wave();
        QCOMPARE(wave.SampleRate(), rate);
        QCOMPARE(wave.BytesPerSample(), bytes);
        QTRY_VERIFY(SoundToken() != before);  // played at the new rate
    }

    void progressBarFollowsTheRender() {
        // A long sound: 40 kana at the longest kana length, 18 seconds at 44.1 kHz.
        CommitText(&TextBox(), Kana(40));
        QSlider* length = Child<QSlider>("lengthSlider");
        length->setFocus();
        // End moves to the maximum, 40 x 450 = 18000 ms.
        QTest::keyClick(length, Qt::Key_End);
        QCOMPARE(Doc().GetLengthMs(), 18000);
        // Allows a minute in place of the usual ten seconds, because this sound takes longer to
        // render.
        QVERIFY(WaitForImage(60000));
        QProgressBar* bar = Child<QProgressBar>("progressBar");
        // The bar is brought up to date after the job, so it may lag behind for a moment.
        QTRY_COMPARE(bar->value(), Doc().GetCurrentJob()->GetProgress());
        // Even with the image ready the value stops at 99 or below, although the bar's range ends
        // at 100. Do not wait for 100 as the sign of completion.
        QVERIFY(bar->value() > 0 && bar->value() <= 99);
        QCOMPARE(bar->maximum(), 100);
    }

    void editCommandsFollowTheTextBox() {
        QAction* undo = Frame().Action(CommandId::EditUndo);
        QAction* cut = Frame().Action(CommandId::EditCut);
        QAction* copy = Frame().Action(CommandId::EditCopy);
        QAction* paste = Frame().Action(CommandId::EditPaste);
        QAction* selectAll = Frame().Action(CommandId::SelectAll);
        // Paste depends on the clipboard and not on the text, and an earlier test may have left
        // something there.
        QApplication::clipboard()->clear();
        QVERIFY(!undo->isEnabled());
        QVERIFY(!paste->isEnabled());
        QVERIFY(!selectAll->isEnabled());

        TypeKeys(&TextBox(), Utf8("どかん"));
        QVERIFY(undo->isEnabled());
        QVERIFY(!copy->isEnabled() && !cut->isEnabled());
        QVERIFY(selectAll->isEnabled());

        // Part selected: Select all takes the whole text, then is disabled.
        TextBox().setSelection(1, 1);
        selectAll->trigger();
        QCOMPARE(TextBox().selectedText(), Utf8("どかん"));
        QVERIFY(!selectAll->isEnabled());
        QVERIFY(copy->isEnabled() && cut->isEnabled());

        copy->trigger();
        QCOMPARE(QApplication::clipboard()->text(), Utf8("どかん"));
        QVERIFY(paste->isEnabled());
        cut->trigger();
        QVERIFY(TextBox().text().isEmpty());
        // Cutting must reach the document as typing does: its text becomes empty and its length
        // falls to 0 with the kana count.
        QCOMPARE(Doc().GetText()[0], '\0');
        QCOMPARE(Doc().GetLengthMs(), 0);
        paste->trigger();
        QCOMPARE(TextBox().text(), Utf8("どかん"));
        // Undo takes back the paste alone, so the box returns to the empty text left by the cut,
        // and the document follows.
        undo->trigger();
        QCOMPARE(TextBox().text(), QString());
        QCOMPARE(Doc().GetText()[0], '\0');
    }

    void newDocumentKeepsPlayImmediately() {
        QTest::mouseClick(Child<QPushButton>("playImmediatelyButton"), Qt::LeftButton);
        QVERIFY(!View().PlayImmediately());  // disabled while the text is empty: the click is lost
        TypeKeys(&TextBox(), Utf8("ぽ"));
        QTest::mouseClick(Child<QPushButton>("playImmediatelyButton"), Qt::LeftButton);
        QVERIFY(View().PlayImmediately());
        // Queued before the command, because the typed text has modified the document and New asks
        // about it before going on. Without an answer the fake replies Cancel and the text would
        // stay.
        Services().answers = {UiServices::Answer::No};
        Frame().Action(CommandId::FileNew)->trigger();
        QVERIFY(TextBox().text().isEmpty());
        // The setting is kept across documents, so clearing the text disables the button but must
        // leave it checked.
        QVERIFY(View().PlayImmediately());
        QVERIFY(Child<QPushButton>("playImmediatelyButton")->isChecked());
    }
};

// Registers the suite under the name "ViewTest" before main runs; that is the word to give on the
// command line. The moc file is included below because a Q_OBJECT class defined in a source file
// needs its generated code there.
UI_TEST_SUITE(ViewTest)
#include "ViewTest.moc"
