// Exploring sounds in the window: back and forward through the settings, suggestions and
// variations, the examples, and romaji typed key by key and pasted.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSlider>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <cstdlib>
#include <cstring>

#include "UiTestSupport.h"
#include "document/CPomuronDoc.h"
#include "document/DocumentFile.h"
#include "platform/Cp932.h"
#include "ui/CMainFrame.h"
#include "ui/CPomuronView.h"
#include "ui/KanaEdit.h"
#include "ui/SettingsHistory.h"
#include "ui/SoundExplorer.h"

using namespace uitest;

namespace {

// The history's clock, moved on by the tests.
qint64 nowMs = 0;

// Looked up through Frame() at each call and not kept in a variable, because
// romajiIsRememberedAndPastedAsciiConverted starts a second time within one test and must reach
// whatever frame is current then.
SoundExplorer& Explorer() {
    return Frame().Explorer();
}
SettingsHistory& History() {
    return Explorer().History();
}

// Time stands still in these tests unless one adds to nowMs, so merging depends on the numbers
// written in the test and not on how fast the machine runs. A failed QVERIFY leaves only this
// helper, which means History() is not touched when Start() has failed.
void StartWithOurClock() {
    QVERIFY(Start());
    nowMs = 100000;
    // The lambda reads nowMs anew at each call, so a later nowMs += 400 is seen by the next change
    // that the history records.
    History().SetClock([] { return nowMs; });
}

void Press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(w, key, modifiers);
}

// A drag of the slider: pressed, moved through the values, released.
void Drag(QSlider* slider, std::initializer_list<int> values) {
    // The values are set directly between press and release instead of by mouse moves, so they
    // come out exact whatever the slider's width in pixels.
    QTest::mousePress(slider, Qt::LeftButton, {}, slider->rect().center());
    for (int v : values)
        slider->setValue(v);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, slider->rect().center());
    QTest::qWait(0);  // the release is committed once the slider has handled it
    QCoreApplication::processEvents();
}

QString Text() {
    return TextBox().text();
}

}  // namespace

// Qt Test runs the private slots as separate tests, with two exceptions: init() runs before each
// test and each data row, and the slot ending in _data supplies the rows for the test of the same
// name. Since a Q_OBJECT class is defined in a .cpp file here, the .moc include at the end has to
// stay after it.
class ExploreTest : public QObject {
    Q_OBJECT
private slots:
    // The settings are cleared before the start because the window takes them up when it starts: a
    // leftover Input/Romaji would turn the letters typed by later tests into kana.
    void init() {
        ClearSettings();
        StartWithOurClock();
    }

    // StepCount() leaves out the state the document began with, so a new document has 0 steps and
    // nothing to go back to. The expected counts follow from the gaps added to nowMs and from
    // which control was changed last.
    void typingMergesUntilASecondPassesOrAnotherControlChanges() {
        QCOMPARE(History().StepCount(), 0);
        QVERIFY(!Frame().Action(CommandId::HistoryBack)->isEnabled());
        TypeKeys(&TextBox(), Utf8("どかー"));
        QCOMPARE(History().StepCount(), 1);  // one step of typing
        nowMs += 400;
        TypeKeys(&TextBox(), Utf8("ん"));
        QCOMPARE(History().StepCount(), 1);  // within a second of the last key
        // The gap is counted from the last key: that was at 100400, this one comes at 101900, and
        // 1500 ms is too long to merge.
        nowMs += 1500;
        TypeKeys(&TextBox(), Utf8("っ"));
        QCOMPARE(History().StepCount(), 2);

        QSlider* volume = Child<QSlider>("volumeSlider");
        volume->setFocus();
        // No time has passed since the last kana, yet the first press opens step 3, because
        // another control is being changed. The next two presses merge into it.
        Press(volume, Qt::Key_Left);
        Press(volume, Qt::Key_Left);
        Press(volume, Qt::Key_Left);
        QCOMPARE(Doc().GetVolume(), 97);
        QCOMPARE(History().StepCount(), 3);  // arrow keys on one slider within a second: one step
        nowMs += 1200;
        Press(volume, Qt::Key_Left);
        QCOMPARE(History().StepCount(), 4);
        // Again the clock has not moved: only the change from the volume slider to the pitch
        // slider makes the new step.
        QSlider* pitch = Child<QSlider>("pitchSlider");
        pitch->setFocus();
        Press(pitch, Qt::Key_Right);
        QCOMPARE(History().StepCount(), 5);  // another slider: a step of its own
        TextBox().setFocus();
        TypeKeys(&TextBox(), Utf8("ぽ"));
        QCOMPARE(History().StepCount(), 6);  // typing after another control: a new step
        QVERIFY(Frame().Action(CommandId::HistoryBack)->isEnabled());
        QVERIFY(!Frame().Action(CommandId::HistoryForward)->isEnabled());
    }

    // Steps merge while less than a second lies between each and the last one merged: at exactly
    // a second the change is a step of its own.
    void stepsMergeWithinLessThanASecondOfTheLast_data() {
        // The kind travels as an int, which Qt's test data can hold without a metatype for the
        // enum, and is cast back where it is used.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<qint64>>("gapsMs");
        QTest::addColumn<int>("steps");
        const int typing = static_cast<int>(SettingsHistory::Kind::Typing);
        const int keyStep = static_cast<int>(SettingsHistory::Kind::KeyStep);
        // One gap means two recorded changes, the first one and the one after the gap. The last
        // column is the number of steps they should leave.
        QTest::newRow("typing, 999 ms") << typing << QList<qint64>{999} << 1;
        QTest::newRow("typing, 1000 ms") << typing << QList<qint64>{1000} << 2;
        QTest::newRow("arrow keys, 999 ms") << keyStep << QList<qint64>{999} << 1;
        QTest::newRow("arrow keys, 1000 ms") << keyStep << QList<qint64>{1000} << 2;
        // The changes span 1800 ms in all and are still one step, because each gap is measured
        // from the change before it and not from the first of the step.
        QTest::newRow("typing, 600 ms each") << typing << QList<qint64>{600, 600, 600} << 1;
        // The release of a slider does not merge even when no time lies between two of them, so
        // each drag can be taken back separately.
        QTest::newRow("a released slider, 0 ms")
            << static_cast<int>(SettingsHistory::Kind::SliderReleased) << QList<qint64>{0} << 2;
    }
    void stepsMergeWithinLessThanASecondOfTheLast() {
        QFETCH(int, kind);
        QFETCH(QList<qint64>, gapsMs);
        QFETCH(int, steps);
        // The history is used here without a window. Its clock captures clockMs by reference, so
        // that variable must stay in scope for as long as changes are recorded.
        SettingsHistory history;
        qint64 clockMs = 50000;
        history.SetClock([&clockMs] { return clockMs; });
        SynthSettings s = NewDocumentSettings();
        // Reset() sets the state to start from, which is not counted. The first Record() below
        // makes step 1.
        history.Reset(s);
        s.pitch = 10;
        history.Record(s, static_cast<SettingsHistory::Kind>(kind));
        for (qint64 gap : gapsMs) {
            clockMs += gap;
            // The pitch moves on so that no change repeats the settings before it. With gaps of
            // 600, 600, 600 the pitches 11, 12 and 13 are recorded at 50600, 51200 and 51800.
            ++s.pitch;
            history.Record(s, static_cast<SettingsHistory::Kind>(kind));
        }
        QCOMPARE(history.StepCount(), steps);
    }

    // Builds three steps (typing, a drag, a list choice), walks back over them to the empty
    // document, goes forward to the end again and finally branches off by a new choice.
    void aDragAListChoiceAndBackAndForward() {
        TypeKeys(&TextBox(), Utf8("ぴゅーん"));
        nowMs += 2000;
        Drag(Child<QSlider>("intonationSlider"), {55, 60, 70, 80});
        QCOMPARE(Doc().GetIntonation(), 80);
        QCOMPARE(History().StepCount(), 2);  // the whole drag is one step
        Child<QComboBox>("rateList")->setCurrentIndex(0);
        QCOMPARE(History().StepCount(), 3);
        // Kept to compare with once all three steps have been gone forward again.
        SynthSettings last = Doc().Settings();
        // Cleared so that the modified flag checked below can only come from going back.
        Doc().SetModifiedFlag(false);

        // Back, with Alt+Left wherever the focus is: the form shows the record, the document is modified.
        Press(&TextBox(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(Doc().GetRateIndex(), 2);
        QCOMPARE(Child<QComboBox>("rateList")->currentIndex(), 2);
        QVERIFY(Doc().IsModified());
        Press(&TextBox(), Qt::Key_Left, Qt::AltModifier);
        // One step back undoes the whole drag: the value is the 50 from before it, not 70, the
        // last value passed on the way to 80.
        QCOMPARE(Doc().GetIntonation(), 50);
        QCOMPARE(Child<QSlider>("intonationSlider")->value(), 50);
        QCOMPARE(Child<QLineEdit>("intonationBox")->text(), QStringLiteral("50"));
        Press(&TextBox(), Qt::Key_Left, Qt::AltModifier);
        // The third step back reaches the state before any typing. With an empty text the length
        // shows 0 and there is nothing to play.
        QCOMPARE(Text(), QString());
        QCOMPARE(Child<QLineEdit>("lengthBox")->text(), QStringLiteral("0"));
        QVERIFY(!Frame().Action(CommandId::HistoryBack)->isEnabled());
        QVERIFY(!View().PlayEnabled());

        // Forward again, through the menu's action and the key.
        Frame().Action(CommandId::HistoryForward)->trigger();
        QCOMPARE(Text(), Utf8("ぴゅーん"));
        QCOMPARE(Child<QLineEdit>("lengthBox")->text(), QStringLiteral("750"));
        QVERIFY(View().PlayEnabled());
        // The menu action took the first step forward, and these two presses take the second and
        // third, which ends at the settings saved in last.
        Press(&TextBox(), Qt::Key_Right, Qt::AltModifier);
        Press(&TextBox(), Qt::Key_Right, Qt::AltModifier);
        QVERIFY(SameSettings(Doc().Settings(), last));
        QVERIFY(!Frame().Action(CommandId::HistoryForward)->isEnabled());
        // The settings went to a new render.
        QVERIFY(WaitForImage());
        QVERIFY(SameSettings(Doc().GetCurrentJob()->Settings(), last));

        // A change after going back drops the steps ahead.
        Press(&TextBox(), Qt::Key_Left, Qt::AltModifier);
        Child<QComboBox>("bitsList")->setCurrentIndex(0);
        QVERIFY(!Frame().Action(CommandId::HistoryForward)->isEnabled());
        // Going back left two of the three steps behind the current place. The new choice replaces
        // the third, so the count is 3 again and not 4.
        QCOMPARE(History().StepCount(), 3);
    }

    void backPlaysWhenPlayImmediatelyIsOn() {
        TypeKeys(&TextBox(), Utf8("ぽん"));
        nowMs += 2000;
        TypeKeys(&TextBox(), Utf8("っ"));
        Frame().Action(CommandId::PlayImmediately)->trigger();
        // Waiting for the first pass lets the sound from switching the option on settle. Otherwise
        // a late change of the token could be taken for the playing that going back should cause.
        QVERIFY(WaitForJobsFirstPass());
        quint64 before = SoundToken();
        Frame().Action(CommandId::HistoryBack)->trigger();
        QCOMPARE(Text(), Utf8("ぽん"));
        QVERIFY(WaitForJobsFirstPass());
        // Polled, because playing may start some time after the first pass is done.
        QTRY_VERIFY(SoundToken() != before);
        Frame().Action(CommandId::PlayImmediately)->trigger();
    }

    // Two ways of taking back exist side by side: Ctrl+Z in the text box undoes typing only, while
    // HistoryBack steps through all the settings. Ctrl+Z must not reach the later list choice.
    void theEditMenusUndoStaysTheTextBoxs() {
        TypeKeys(&TextBox(), Utf8("ぽ"));
        nowMs += 2000;
        Child<QComboBox>("rateList")->setCurrentIndex(1);
        // The focus goes back to the text box first, as after the list choice the key is meant for
        // the box's own undo.
        TextBox().setFocus();
        Press(&TextBox(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Text(), QString());        // the typing undone
        QCOMPARE(Doc().GetRateIndex(), 1);  // the list choice stays
    }

    void newAndOpenStartAFreshHistoryOfTwoHundredStepsAtLeast() {
        QComboBox* bits = Child<QComboBox>("bitsList");
        for (int i = 0; i < 250; ++i)
            bits->setCurrentIndex(i % 2);  // an empty text renders nothing: quick steps
        // The index alternates between 0 and 1, so each pass is a real change, and list choices do
        // not merge although the clock stands still.
        QCOMPARE(History().StepCount(), 250);
        for (int i = 0; i < 220; ++i)
            Frame().Action(CommandId::HistoryBack)->trigger();
        // 250 steps less 220 leaves step 30. It was made by the pass with i = 29, and 29 % 2 is 1,
        // the index expected below.
        QCOMPARE(History().StepIndex(), 30);
        QCOMPARE(bits->currentIndex(), 1);
        // The document is modified, so New asks about it first. The answer has to be in place
        // before the key is pressed.
        Services().answers = {UiServices::Answer::No};
        Press(&Frame(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(History().StepCount(), 0);
        QVERIFY(!Frame().Action(CommandId::HistoryBack)->isEnabled());
        QVERIFY(!Frame().Action(CommandId::HistoryForward)->isEnabled());

        QString path = TempPath(QStringLiteral("fresh.pmr"));
        QVERIFY(WriteBytes(path, DocumentBytes("\x82\xdb")));
        // Typing modifies the new document and gives it a step, so that opening the file has both
        // a question to ask and a history to clear.
        TypeKeys(&TextBox(), Utf8("か"));
        Services().answers = {UiServices::Answer::No};
        QCOMPARE(Flow().OpenFile(path), DocumentFlow::OpenResult::Opened);
        QCOMPARE(History().StepCount(), 0);
        QVERIFY(!Frame().Action(CommandId::HistoryBack)->isEnabled());
    }

    void suggestionsAndVariationsAreSingleSteps() {
        TypeKeys(&TextBox(), Utf8("ぽん"));
        SynthSettings typed = Doc().Settings();
        // Cleared so that the check further down shows the suggestion itself marking the document
        // as modified.
        Doc().SetModifiedFlag(false);
        Press(&TextBox(), Qt::Key_R, Qt::ControlModifier);  // おまかせ
        // The suggestion comes at the same clock time as the typing and still does not merge with
        // it.
        QCOMPARE(History().StepCount(), 2);
        QVERIFY(Text() != Utf8("ぽん"));
        QVERIFY(Doc().IsTextValid());
        QVERIFY(View().PlayEnabled());
        QVERIFY(Doc().IsModified());
        // The box holds Unicode and the document CP932 bytes, so the document's text is converted
        // to UTF-8 before the two are compared.
        QCOMPARE(Text().toStdString(), [] {
            std::string t;
            Cp932ToUtf8(Doc().GetText(), t);
            return t;
        }());
        SynthSettings suggested = Doc().Settings();
        QVERIFY(WaitForImage());
        QVERIFY(SameSettings(Doc().GetCurrentJob()->Settings(), suggested));

        Press(&TextBox(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);  // ゆらす
        QCOMPARE(History().StepCount(), 3);
        SynthSettings varied = Doc().Settings();
        QVERIFY(!SameSettings(varied, suggested));
        QCOMPARE(varied.volume, suggested.volume);
        // A variation moves pitch, intonation and length scale by at most 10 either way and leaves
        // the volume alone. The amounts may differ from run to run, so only the bounds are
        // checked.
        QVERIFY(std::abs(varied.pitch - suggested.pitch) <= 10);
        QVERIFY(std::abs(varied.intonation - suggested.intonation) <= 10);
        QVERIFY(std::abs(varied.lengthScale - suggested.lengthScale) <= 10);
        QCOMPARE(Child<QLineEdit>("pitchBox")->text(), QString::number(varied.pitch));

        // One step back each.
        Frame().Action(CommandId::HistoryBack)->trigger();
        QVERIFY(SameSettings(Doc().Settings(), suggested));
        Frame().Action(CommandId::HistoryBack)->trigger();
        QVERIFY(SameSettings(Doc().Settings(), typed));
        QCOMPARE(Text(), Utf8("ぽん"));
    }

    // ゆらす has nothing to vary in a text that makes no sound; おまかせ brings a text of its own.
    void varyWaitsForATextThatSounds() {
        QAction* vary = Frame().Action(CommandId::Vary);
        QAction* suggest = Frame().Action(CommandId::Suggest);
        // Read while the text is still empty. The action is disabled then but keeps its ordinary
        // tip; only a text that is there and makes no sound, such as "abc" below, replaces it with
        // the explanation.
        const QString prompt = vary->statusTip();
        QVERIFY(!vary->isEnabled());  // the new document's empty text
        TypeKeys(&TextBox(), QStringLiteral("abc"));
        QVERIFY(!Doc().IsTextValid());
        QVERIFY(!vary->isEnabled());
        QVERIFY(suggest->isEnabled());
        QCOMPARE(vary->statusTip(), Utf8("擬音を作成できない文字列はゆらせません"));

        // Hovered in its menu, the disabled item says why.
        QMenu* menu = nullptr;
        // The menu is found by the action it contains, so the test does not depend on the menu's
        // title or position.
        for (QAction* a : Frame().menuBar()->actions())
            if (a->menu() && a->menu()->actions().contains(vary))
                menu = a->menu();
        QVERIFY(menu);
        menu->popup(Frame().mapToGlobal(QPoint(10, 10)));
        // The menu must be on screen before the mouse is moved over its items, or the hover would
        // not reach them.
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        // The enabled item is hovered first, so that the status bar shows another text and the
        // move to the disabled item has to change it.
        QTest::mouseMove(menu, menu->actionGeometry(suggest).center());
        QTRY_COMPARE(Frame().statusBar()->currentMessage(), suggest->statusTip());
        QTest::mouseMove(menu, menu->actionGeometry(vary).center());
        QTRY_COMPARE(Frame().statusBar()->currentMessage(), Utf8("擬音を作成できない文字列はゆらせません"));
        menu->hide();
        // And on the toolbar.
        QToolBar* bar = Frame().ToolBar();
        QWidget* button = bar->widgetForAction(vary);
        QVERIFY(button && !button->isEnabled());
        // The same order as in the menu: first the neighbour, then the disabled button, so the
        // message has to appear anew.
        QTest::mouseMove(bar->widgetForAction(suggest));
        QTest::mouseMove(button);
        QTRY_COMPARE(Frame().statusBar()->currentMessage(), Utf8("擬音を作成できない文字列はゆらせません"));

        // Its key changes nothing.
        const SynthSettings typed = Doc().Settings();
        Press(&TextBox(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        // Called directly, past the disabled action, to show that Vary() itself also leaves such a
        // text and its settings as they are.
        Explorer().Vary();
        QVERIFY(SameSettings(Doc().Settings(), typed));
        QCOMPARE(Text(), QStringLiteral("abc"));

        // A suggestion replaces the text, and the variation may follow.
        Press(&TextBox(), Qt::Key_R, Qt::ControlModifier);
        QVERIFY(Doc().IsTextValid());
        QVERIFY(vary->isEnabled());
        QCOMPARE(vary->statusTip(), prompt);
        QCOMPARE(prompt, Utf8("編集中の擬音を少しだけ変える"));
        Press(&TextBox(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
        // The count also shows that the two attempts to vary "abc" recorded no step.
        QCOMPARE(History().StepCount(), 3);  // the typing, the suggestion, the variation

        // Back to the typed text: disabled again.
        Frame().Action(CommandId::HistoryBack)->trigger();
        Frame().Action(CommandId::HistoryBack)->trigger();
        QCOMPARE(Text(), QStringLiteral("abc"));
        // The action follows the text that the history brings back, not only text that is typed.
        QVERIFY(!vary->isEnabled());
    }

    void suggestionsPlayWhenPlayImmediatelyIsOn() {
        TypeKeys(&TextBox(), Utf8("ぽ"));
        Frame().Action(CommandId::PlayImmediately)->trigger();
        QVERIFY(WaitForJobsFirstPass());
        for (CommandId id : {CommandId::Suggest, CommandId::Vary}) {
            // The token is read again for each action, so the variation must start a sound of its
            // own and cannot pass on the one from the suggestion.
            quint64 before = SoundToken();
            Frame().Action(id)->trigger();
            QVERIFY(WaitForJobsFirstPass());
            QTRY_VERIFY(SoundToken() != before);
        }
        Frame().Action(CommandId::PlayImmediately)->trigger();
    }

    // An example is loaded like a file but keeps no path: the document is untitled, unmodified and
    // without history, and saving has to ask for a name.
    void examplesOpenAsUntitledDocuments() {
        QMenu* samples = Frame().SamplesMenu();
        QVERIFY(samples);
        QVERIFY(samples->menuAction()->isEnabled());
        // Read when the menu first opens, once.
        QVERIFY(samples->actions().isEmpty());
        // The signal is sent by hand, without showing the menu. The second time must add nothing,
        // or the list of groups compared below would hold each name twice.
        emit samples->aboutToShow();
        emit samples->aboutToShow();
        QStringList groups;
        for (QAction* a : samples->actions())
            groups << a->text();
        QCOMPARE(groups, (QStringList{Utf8("衝撃音"), Utf8("電子音"), Utf8("操作音"), Utf8("動物"),
                                      Utf8("自然"), Utf8("機械")}));
        QMenu* impacts = samples->actions().first()->menu();
        QCOMPARE(impacts->actions().first()->text(), Utf8("ドカッ"));
        const QString path = impacts->actions().first()->data().toString();
        // The file's bytes are kept to show at the end that pressing Ctrl+S did not write to it.
        const QByteArray before = ReadBytes(path);
        QVERIFY(!before.isEmpty());

        // A modified document asks first; Cancel keeps it.
        TypeKeys(&TextBox(), Utf8("ぽ"));
        Services().answers = {UiServices::Answer::Cancel};
        impacts->actions().first()->trigger();
        QCOMPARE(Text(), Utf8("ぽ"));

        Services().answers = {UiServices::Answer::No};
        impacts->actions().first()->trigger();
        QCOMPARE(Text(), Utf8("ドカッ"));
        SynthSettings file = NewDocumentSettings();
        // ReadDocumentFile() gives a value that tests false when the file was read, hence the
        // negation. The file is read separately here to have something to compare the document
        // with.
        QVERIFY(!ReadDocumentFile(QFile::encodeName(path).toStdString(), file));
        QVERIFY(SameSettings(Doc().Settings(), file));
        QCOMPARE(Child<QLineEdit>("pitchBox")->text(), QString::number(file.pitch));
        QCOMPARE(Frame().windowTitle(), Utf8("無題 - Pomuron"));
        QVERIFY(Doc().GetPathName().empty());
        QVERIFY(!Doc().IsModified());
        QVERIFY(View().PlayEnabled());
        QCOMPARE(History().StepCount(), 0);

        // Saving asks for a name: the example's own file is never written.
        Services().saveAnswers = {QString()};
        Press(&Frame(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Services().saveDialogs.size(), 1);
        QCOMPARE(Services().saveDialogs[0].proposal, Utf8("無題.pmr"));
        QCOMPARE(ReadBytes(path), before);
    }

    void romajiTypedKeyByKey() {
        QAction* romaji = Frame().Action(CommandId::RomajiInput);
        QVERIFY(!romaji->isChecked());  // off at first
        romaji->trigger();
        QVERIFY(QSettings().value(QStringLiteral("Input/Romaji")).toBool());

        // One key press with what is expected after it: the whole text so far, and the letters
        // still waiting to become kana.
        struct Step {
            const char* key;
            const char* text;
            const char* pending;
        };
        // A doubled consonant turns its first letter into っ and keeps the second waiting. An n
        // waits too, since a vowel could follow, and becomes ん once the P comes. The capital P
        // makes that one syllable katakana, so "Pi" gives ピ.
        const Step steps[] = {{"d", "", "d"},
                              {"o", "ど", ""},
                              {"k", "ど", "k"},
                              {"k", "どっ", "k"},
                              {"a", "どっか", ""},
                              {"-", "どっかー", ""},
                              {"n", "どっかー", "n"},
                              {"P", "どっかーん", "P"},
                              {"i", "どっかーんピ", ""},
                              {"k", "どっかーんピ", "k"},
                              {"y", "どっかーんピ", "ky"}};
        for (const Step& s : steps) {
            TypeKeys(&TextBox(), QString::fromLatin1(s.key));
            QCOMPARE(Text(), Utf8(s.text));
            QCOMPARE(TextBox().PendingRomaji(), QString::fromLatin1(s.pending));
        }
        // The pending letters are not part of the text: the document has the kana only.
        std::string cp932;
        // Utf8ToCp932() too returns a value that tests false on success. The expected text leaves
        // out the "ky" that is waiting at this point.
        QVERIFY(!Utf8ToCp932(Utf8("どっかーんピ").toStdString(), cp932));
        QCOMPARE(QByteArray(Doc().GetText()), QByteArray::fromStdString(cp932));
        // Backspace takes back the pending letters one by one, then the kana.
        Press(&TextBox(), Qt::Key_Backspace);
        // The waiting letters go from "ky" to "k" to none while the text stays the same. Only the
        // third Backspace removes ピ.
        QCOMPARE(TextBox().PendingRomaji(), QStringLiteral("k"));
        Press(&TextBox(), Qt::Key_Backspace);
        QCOMPARE(TextBox().PendingRomaji(), QString());
        QCOMPARE(Text(), Utf8("どっかーんピ"));
        Press(&TextBox(), Qt::Key_Backspace);
        QCOMPARE(Text(), Utf8("どっかーん"));

        // A letter that continues no romaji is refused and named.
        TypeKeys(&TextBox(), QStringLiteral("kq"));
        QCOMPARE(Text(), Utf8("どっかーん"));
        QCOMPARE(Frame().MessageText(), Utf8("「k」の後の「q」はかなにできません"));
        // Only the q is refused: the k goes on waiting, so the a typed next completes か.
        QCOMPARE(TextBox().PendingRomaji(), QStringLiteral("k"));
        TypeKeys(&TextBox(), QStringLiteral("a"));
        QCOMPARE(Text(), Utf8("どっかーんか"));
        // With the next good key the message goes back to a single space, not to an empty string.
        QCOMPARE(Frame().MessageText(), QStringLiteral(" "));

        // Katakana input; Return ends a pending n and plays.
        Frame().Action(CommandId::KatakanaInput)->trigger();
        TypeKeys(&TextBox(), QStringLiteral("pon"));
        // The n is still waiting, so the text ends in ポ until Return is pressed.
        QCOMPARE(Text(), Utf8("どっかーんかポ"));
        Press(&TextBox(), Qt::Key_Return);
        QCOMPARE(Text(), Utf8("どっかーんかポン"));
        QCOMPARE(TextBox().PendingRomaji(), QString());
        // Switched off again, because the limit below is checked with hiragana.
        Frame().Action(CommandId::KatakanaInput)->trigger();

        // The 80-byte limit counts the kana made: the 41st is refused.
        ReplaceText(QString());
        // Each か takes 2 bytes in CP932, so 40 of them fill the 80 bytes exactly. Counting the 80
        // letters typed would give the same total, which is why the kana in the text are compared
        // too.
        TypeKeys(&TextBox(), QStringLiteral("ka").repeated(40));
        QCOMPARE(Text(), Utf8("か").repeated(40));
        TypeKeys(&TextBox(), QStringLiteral("ka"));
        QCOMPARE(Text(), Utf8("か").repeated(40));
        QCOMPARE(Frame().MessageText(), Utf8("これ以上入力できません"));

        // Off again: letters are letters.
        romaji->trigger();
        ReplaceText(QString());
        TypeKeys(&TextBox(), QStringLiteral("ka"));
        QCOMPARE(Text(), QStringLiteral("ka"));
    }

    void romajiIsRememberedAndPastedAsciiConverted() {
        // init() has already started the window with cleared settings, so the value is written now
        // and a second start is needed for it to be read.
        QSettings().setValue(QStringLiteral("Input/Romaji"), true);
        StartWithOurClock();
        QVERIFY(Frame().Action(CommandId::RomajiInput)->isChecked());

        QApplication::clipboard()->setText(QStringLiteral("pikon"));
        Press(&TextBox(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Text(), Utf8("ぴこん"));
        // Kana in the pasted text stay as they are and only the letters are converted. The final n
        // becomes ん at once, since the end of the paste settles it.
        QApplication::clipboard()->setText(Utf8("ドka-n"));
        Press(&TextBox(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Text(), Utf8("ぴこんドかーん"));
        QApplication::clipboard()->setText(QStringLiteral("pi1"));
        Press(&TextBox(), Qt::Key_V, Qt::ControlModifier);
        // A paste is taken whole or not at all: "pi" could be converted, but the 1 after it keeps
        // it out as well. The message counts characters from 1.
        QCOMPARE(Text(), Utf8("ぴこんドかーん"));
        QCOMPARE(Frame().MessageText(), Utf8("貼り付けた文字の 3 文字目「1」はかなにできません"));
        // Removes the romaji setting written above, so that it does not outlast this test.
        ClearSettings();
    }
};

UI_TEST_SUITE(ExploreTest)
#include "ExploreTest.moc"
