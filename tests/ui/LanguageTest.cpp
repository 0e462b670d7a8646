// The window in Japanese and in English, the language it starts in, the names screen readers
// read, the keys people expect, and the window's remembered place.
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "UiTestSupport.h"
#include "platform/SoundOutput.h"
#include "ui/CMainFrame.h"
#include "ui/CPomuronApp.h"
#include "ui/CPomuronView.h"
#include "ui/DocumentFlow.h"
#include "ui/HelpManual.h"
#include "ui/KanaEdit.h"
#include "ui/UiLanguage.h"
#include "ui/WindowSettings.h"

using namespace uitest;

namespace {

QStringList MenuTitles() {
    QStringList titles;
    for (QAction* a : Frame().menuBar()->actions())
        titles << a->text();
    return titles;
}

QString ToolTipOfToolbarButton(CommandId id) {
    QWidget* button = Frame().ToolBar()->widgetForAction(Frame().Action(id));
    return button ? button->toolTip() : QString();
}

QString AccessibleName(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// What a screen reader reads as the control's label: the name of the interface it is labelled by
// (on Linux a list's own name is its current item), and the name given to the widget.
QString LabelOf(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (!face)
        return QString();
    const auto labels = face->relations(QAccessible::Label);
    QString label = labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
    return label == widget->accessibleName() ? label : label + " / " + widget->accessibleName();
}

void ChooseLanguage(const char* objectName) {
    auto* action = Frame().findChild<QAction*>(QLatin1String(objectName));
    QVERIFY(action);
    action->trigger();
    QCoreApplication::processEvents();
}

}  // namespace

class LanguageTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ClearSettings();
        QVERIFY(Start());
    }
    void cleanup() { App().SetLanguage(UiLanguage::Language::Japanese); }

    // View → 言語 switches the real window: menus, tooltips, messages and Qt's own buttons,
    // and back again; the choice is remembered.
    void theWindowSwitchesBetweenJapaneseAndEnglish_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QStringList>("menus");
        QTest::addColumn<QString>("playTip");
        QTest::addColumn<QString>("newTip");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QStringList>("rates");
        QTest::newRow("English") << "languageEnglish"
                                 << QStringList{"&File", "&Edit", "&Pomuron", "&View", "&Help"} << "Play"
                                 << "New"
                                 << "This text cannot be made into a sound"
                                 << "en" << QStringList{"11.025 kHz", "22.05 kHz", "44.1 kHz"};
        QTest::newRow("Japanese") << "languageJapanese"
                                  << QStringList{Utf8("ﾌｧｲﾙ(&F)"), Utf8("ﾃｷｽﾄ編集(&E)"), Utf8("Pomuron(&P)"),
                                                 Utf8("表示(&V)"), Utf8("ﾍﾙﾌﾟ(&H)")}
                                  << Utf8("再生") << Utf8("新規ﾌｧｲﾙ") << Utf8("擬音を作成できない文字列です")
                                  << "ja" << QStringList{"11KHz", "22KHz", "44KHz"};
    }
    void theWindowSwitchesBetweenJapaneseAndEnglish() {
        QFETCH(QString, choice);
        QFETCH(QStringList, menus);
        QFETCH(QString, playTip);
        QFETCH(QString, newTip);
        QFETCH(QString, message);
        QFETCH(QString, saved);
        QFETCH(QStringList, rates);
        ReplaceText(Utf8("かa"));  // a text that is no sound: the status bar says so
        // From the other language, so that the switch is seen.
        ChooseLanguage(saved == QLatin1String("en") ? "languageJapanese" : "languageEnglish");
        ChooseLanguage(qPrintable(choice));

        QCOMPARE(MenuTitles(), menus);
        QCOMPARE(Child<QPushButton>("playButton")->toolTip(), playTip);
        QCOMPARE(ToolTipOfToolbarButton(CommandId::FileNew), newTip);
        QCOMPARE(Frame().MessageText(), message);
        QCOMPARE(QSettings().value("language").toString(), saved);
        auto* rateList = Child<QComboBox>("rateList");
        QStringList shownRates;
        for (int i = 0; i < rateList->count(); ++i)
            shownRates << rateList->itemText(i);
        QCOMPARE(shownRates, rates);
        // A message that is shown later comes in the language too.
        ReplaceText(Utf8("か"));
        ReplaceText(Utf8("か!"));
        QCOMPARE(Frame().MessageText(), message);
        QVERIFY(Frame().findChild<QAction*>(QLatin1String(qPrintable(choice)))->isChecked());
    }

    // Every text of the frame's menus has an English translation: none stays Japanese, whether a
    // menu that fills itself when it opens was first opened before the switch or after it.
    void englishLeavesNoJapaneseInTheMenus_data() {
        QTest::addColumn<bool>("openedBefore");
        QTest::newRow("menus opened in Japanese first") << true;
        QTest::newRow("menus first opened in English") << false;
    }
    void englishLeavesNoJapaneseInTheMenus() {
        QFETCH(bool, openedBefore);
        std::function<void(QMenu*)> open = [&](QMenu* menu) {
            emit menu->aboutToShow();
            for (QAction* a : menu->actions()) {
                if (a->menu())
                    open(a->menu());
            }
        };
        if (openedBefore) {
            for (QAction* a : Frame().menuBar()->actions())
                open(a->menu());
        }
        ChooseLanguage("languageEnglish");
        QStringList japanese;
        std::function<void(QMenu*)> walk = [&](QMenu* menu) {
            emit menu->aboutToShow();
            for (QAction* a : menu->actions()) {
                // An example is shown by its kana text: the sound word itself, in every language.
                if (a->data().toString().endsWith(QLatin1String(".pmr")))
                    continue;
                for (const QString& t : {a->text(), a->statusTip(), a->toolTip()}) {
                    bool ascii = std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() < 0x80; });
                    if (!ascii && t != Utf8("日本語"))
                        japanese << t;
                }
                if (a->menu())
                    walk(a->menu());
            }
        };
        for (QAction* a : Frame().menuBar()->actions())
            walk(a->menu());
        QVERIFY2(japanese.isEmpty(), qPrintable(japanese.join(QStringLiteral(", "))));
    }

    // The English menus read as English menus do: every menu and item in title case with one
    // mnemonic, none taken twice in a menu; status prompts and tooltips in sentence case. The
    // examples (kana texts, in their folders' groups) and the language names are not English.
    void englishMenusFollowTheirRules() {
        ChooseLanguage("languageEnglish");
        const QStringList small{"a",  "an", "and", "as", "at",  "by", "for",
                                "in", "of", "on",  "or", "the", "to"};
        auto words = [](QString text) {
            text = text.section(QLatin1Char('\t'), 0, 0).remove(QStringLiteral("..."));
            text.remove(QStringLiteral("&&")).remove(QLatin1Char('&'));
            return text.remove(QRegularExpression(QStringLiteral("[,.;:?!]")))
                .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        };
        auto titleCase = [&](const QString& text) {
            const QStringList w = words(text);
            for (qsizetype i = 0; i < w.size(); ++i) {
                if (w[i][0].isLower() && (i == 0 || !small.contains(w[i])))
                    return false;
            }
            return true;
        };
        auto sentenceCase = [&](const QString& text) {
            const QStringList w = words(text);
            if (text.contains(QLatin1Char('&')) || (!w.isEmpty() && w[0][0].isLower()))
                return false;
            for (qsizetype i = 1; i < w.size(); ++i) {
                if (w[i][0].isUpper() && w[i] != QLatin1String("Pomuron") && w[i] != w[i].toUpper())
                    return false;
            }
            return true;
        };
        auto mnemonic = [](QString text) {
            text = text.section(QLatin1Char('\t'), 0, 0).remove(QStringLiteral("&&"));
            const qsizetype at = text.indexOf(QLatin1Char('&'));
            bool one = at >= 0 && at + 1 < text.size() && text.indexOf(QLatin1Char('&'), at + 1) < 0;
            return one ? text[at + 1].toLower() : QChar();
        };
        // The English manual calls every item by the name the menu shows.
        QFile manualFile(
            QFileInfo(QStringLiteral(POMURON_BUILT_MANUAL)).dir().filePath(QStringLiteral("en/index.html")));
        QVERIFY(manualFile.open(QIODevice::ReadOnly));
        const QString manual = QString::fromUtf8(manualFile.readAll());
        QStringList faults;
        std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
            QString taken;
            for (QAction* a : actions) {
                if (a->isSeparator() || !a->isVisible())
                    continue;
                const QString text = a->text();
                QString named = text.section(QLatin1Char('\t'), 0, 0);
                named.remove(QStringLiteral("&&")).remove(QLatin1Char('&'));
                if (!manual.contains(QLatin1Char('>') + named + QStringLiteral("</td>")))
                    faults << text + ": not in the English manual's tables";
                const QChar key = mnemonic(text);
                if (key.isNull())
                    faults << text + ": no single mnemonic";
                else if (taken.contains(key))
                    faults << text + ": its mnemonic is taken in its menu";
                taken += key;
                if (!titleCase(text))
                    faults << text + ": not title case";
                if (!sentenceCase(a->statusTip()))
                    faults << a->statusTip() + ": not sentence case";
                QMenu* menu = a->menu();
                if (menu && menu->objectName() != QLatin1String("samplesMenu") &&
                    menu->objectName() != QLatin1String("languageMenu")) {
                    emit menu->aboutToShow();
                    walk(menu->actions());
                }
            }
        };
        walk(Frame().menuBar()->actions());
        // The tooltips where they show: the toolbar and the form's buttons.
        QStringList tips;
        for (QAction* a : Frame().ToolBar()->actions())
            tips << a->toolTip();
        for (QPushButton* b : Frame().findChildren<QPushButton*>())
            tips << b->toolTip();
        for (const QString& tip : tips) {
            if (!sentenceCase(tip))
                faults << tip + ": not sentence case";
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
    }

    // The save question's buttons each have a key of their own, in both languages.
    void theSaveQuestionsButtonsHaveMnemonics_data() {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("English") << "languageEnglish" << QStringList{"&Yes", "&No", "&Cancel"};
        QTest::newRow("Japanese") << "languageJapanese"
                                  << QStringList{Utf8("はい(&Y)"), Utf8("いいえ(&N)"),
                                                 Utf8("キャンセル(&C)")};
    }
    void theSaveQuestionsButtonsHaveMnemonics() {
        QFETCH(QString, choice);
        QFETCH(QStringList, buttons);
        ChooseLanguage(qPrintable(choice));
        QStringList shown;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (auto button : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
                shown << box->button(button)->text();
            box->reject();
        });
        UiServices real;
        real.Message(&Frame(), QStringLiteral("Pomuron"), QStringLiteral("?"),
                     UiServices::Buttons::YesNoCancel, UiServices::Icon::None);
        QCOMPARE(shown, buttons);
    }

    // No sound device: a short notice that fits the status bar, in the window's language, with
    // the system's reason in its tooltip, gone with the notice.
    void theSoundDeviceNoticeKeepsItsReasonInTheTooltip() {
        ChooseLanguage("languageEnglish");
        const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
        SoundOutput::Instance().Shutdown();
        qputenv("SDL_AUDIODRIVER", "pulseaudio");
        qputenv("PULSE_SERVER", "unix:/nonexistent/pomuron-test/native");
        ReplaceText(Utf8("ぴゅーん"));
        Frame().Action(CommandId::Play)->trigger();
        QTRY_COMPARE(Frame().statusBar()->currentMessage(),
                     QStringLiteral("No sound device: nothing will be heard"));
        const QString reason = Frame().statusBar()->toolTip();
        SoundOutput::Instance().Shutdown();
        qputenv("SDL_AUDIODRIVER", driver);
        qunsetenv("PULSE_SERVER");
        QVERIFY(!reason.isEmpty());
        Frame().statusBar()->clearMessage();
        QVERIFY(Frame().statusBar()->toolTip().isEmpty());
    }

    void theFirstStartFollowsTheDesktopsLanguage_data() {
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("language");
        QTest::newRow("Japanese desktop") << QStringList{"ja-JP", "en-US"} << ""
                                          << ""
                                          << "ja";
        QTest::newRow("C locale") << QStringList{"C"} << ""
                                  << ""
                                  << "ja";
        QTest::newRow("POSIX locale") << QStringList{"POSIX"} << ""
                                      << ""
                                      << "ja";
        QTest::newRow("none known") << QStringList{} << ""
                                    << ""
                                    << "ja";
        QTest::newRow("English desktop") << QStringList{"en-GB", "ja-JP"} << ""
                                         << ""
                                         << "en";
        QTest::newRow("French desktop") << QStringList{"fr-FR"} << ""
                                        << ""
                                        << "en";
        QTest::newRow("chosen before") << QStringList{"fr-FR"} << "ja"
                                       << ""
                                       << "ja";
        QTest::newRow("--lang over the choice") << QStringList{"ja-JP"} << "ja"
                                                << "en"
                                                << "en";
        QTest::newRow("a foreign saved value") << QStringList{"ja-JP"} << "xx"
                                               << ""
                                               << "ja";
    }
    void theFirstStartFollowsTheDesktopsLanguage() {
        QFETCH(QStringList, uiLanguages);
        QFETCH(QString, saved);
        QFETCH(QString, asked);
        QFETCH(QString, language);
        if (!saved.isEmpty())
            QSettings().setValue("language", saved);
        UiLanguage::Language chosen =
            UiLanguage::ToStartWith(UiLanguage::FromCode(asked), WindowSettings::Language(), uiLanguages);
        QCOMPARE(UiLanguage::Code(chosen), language);
    }

    // The value of --lang is no document: the document after it opens. Qt's parser takes the
    // option with one dash too.
    void aLanguageOnTheCommandLineIsNoDocument_data() {
        QTest::addColumn<QString>("option");
        QTest::newRow("--lang") << "--lang";
        QTest::newRow("-lang") << "-lang";
    }
    void aLanguageOnTheCommandLineIsNoDocument() {
        QFETCH(QString, option);
        QString path = TempPath(QStringLiteral("lang.pmr"));
        QVERIFY(WriteBytes(path, DocumentBytes("\x82\xdb\x82\xf1")));  // ぽん
        QVERIFY(Start({option, QStringLiteral("en"), path}));
        QCOMPARE(TextBox().text(), Utf8("ぽん"));
        QCOMPARE(Services().messages.size(), 0);
    }

    // A file that holds no document is refused in the window's language, an example's as any.
    void aFileThatIsNoDocumentIsRefusedInTheLanguage() {
        ChooseLanguage("languageEnglish");
        QString path = TempPath(QStringLiteral("broken.pmr"));
        QVERIFY(WriteBytes(path, "not a document"));
        for (bool example : {false, true}) {
            Services().messages.clear();
            if (example)
                Flow().NewFrom(path);
            else
                Flow().Open(QFile::encodeName(path));
            QCOMPARE(Services().messages.size(), 1);
            QCOMPARE(Services().messages[0].caption, QString("Pomuron"));
            QCOMPARE(Services().messages[0].message, QString("Unexpected file format."));
        }
    }

    // Help opens the manual of the window's language.
    void helpOpensTheManualOfTheLanguage() {
        QString folder = TempPath(QStringLiteral("manual"));
        QVERIFY(WriteBytes(folder + "/index.html", "ja"));
        QVERIFY(WriteBytes(folder + "/en/index.html", "en"));
        Frame().Manual().SetFolders({folder});
        ChooseLanguage("languageEnglish");
        QTest::keyClick(&Frame(), Qt::Key_F1);
        ChooseLanguage("languageJapanese");
        Frame().Action(CommandId::Help)->trigger();
        QCOMPARE(Services().openedUrls, (QList<QUrl>{QUrl::fromLocalFile(folder + "/en/index.html"),
                                                     QUrl::fromLocalFile(folder + "/index.html")}));
    }

    // The lists are named by their labels, the text box and the progress bar apart, and every
    // button has a name and a description, in the window's language.
    void screenReadersHearTheLabels() {
        for (const char* choice : {"languageJapanese", "languageEnglish"}) {
            ChooseLanguage(choice);
            bool english = QByteArray(choice) == "languageEnglish";
            QCOMPARE(LabelOf(Child<QComboBox>("rateList")),
                     english ? QString("Sample rate") : Utf8("サンプリング周波数"));
            QCOMPARE(LabelOf(Child<QComboBox>("bitsList")),
                     english ? QString("Sample width") : Utf8("サンプリングビット数"));
            QString text = AccessibleName(&TextBox());
            QString progress = AccessibleName(Child<QProgressBar>("progressBar"));
            QVERIFY(!text.isEmpty());
            QVERIFY(!progress.isEmpty());
            QVERIFY(text != progress);
            for (QPushButton* b : View().findChildren<QPushButton*>()) {
                QAccessibleInterface* face = QAccessible::queryAccessibleInterface(b);
                QVERIFY(face);
                QVERIFY2(!face->text(QAccessible::Name).isEmpty(), qPrintable(b->objectName()));
                QVERIFY2(!face->text(QAccessible::Description).isEmpty(), qPrintable(b->objectName()));
            }
        }
        QCOMPARE(AccessibleName(Child<QPushButton>("playButton")), QString("Play"));
    }

    // Ctrl+Shift+S is Save As, F1 Help (above), Ctrl+Q quits after the save question.
    void theKeysPeopleExpect() {
        ReplaceText(Utf8("かか"));
        Services().saveAnswers << QString();  // the dialog is cancelled
        QTest::keyClick(&Frame(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Services().saveDialogs.size(), 1);
        QCOMPARE(Services().saveDialogs.first().title, Utf8("名前を付けて保存"));

        Services().answers << UiServices::Answer::Cancel;  // the save question: stay
        QTest::keyClick(&Frame(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(Services().messages.size(), 1);
        QVERIFY(Services().LastMessage().contains(Utf8("への変更を保存しますか?")));
        QVERIFY(Frame().isVisible());
        Services().answers << UiServices::Answer::No;  // now leave without saving
        QTest::keyClick(&Frame(), Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!Frame().isVisible());
        QCOMPARE(Services().unexpectedQuestions, 0);
    }

    // The window opens where it was closed, at its size, and on a screen even when that place
    // is on none now.
    void theWindowRemembersItsPlaceAndOpensOnScreen() {
        QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Larger than the form asks, as a user makes it.
        Frame().resize(Frame().size() + QSize(40, 30));
        Frame().move(screen.topLeft() + QPoint(23, 17));
        QTRY_COMPARE(Frame().pos(), screen.topLeft() + QPoint(23, 17));
        const QRect closedAt = Frame().geometry();
        QVERIFY(Frame().close());
        QVERIFY(Start());
        QCOMPARE(Frame().size(), closedAt.size());
        QVERIFY2((Frame().geometry().topLeft() - closedAt.topLeft()).manhattanLength() <= 2,
                 "where it was closed");

        Frame().move(screen.bottomRight() + QPoint(5000, 5000));
        QTRY_VERIFY(!screen.intersects(Frame().frameGeometry()));
        QVERIFY(Frame().close());
        QVERIFY(Start());
        QVERIFY(screen.intersected(Frame().frameGeometry()).width() >= 100);
    }
};

UI_TEST_SUITE(LanguageTest)
#include "LanguageTest.moc"
