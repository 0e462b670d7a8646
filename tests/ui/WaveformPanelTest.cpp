// The waveform panel: it draws the current job's sound, updates after an edit with the old
// picture dimmed meanwhile, stays empty for a text without a sound, follows the play position
// with its cursor and plays from a click or Space. It takes the height the window gives, and
// the status bar says where the reading stops when the sound goes silent part-way.
#include <QAction>
#include <QFile>
#include <QImage>
#include <QLayout>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <memory>

#include "UiTestSupport.h"
#include "document/CPomuronDoc.h"
#include "document/DocumentFile.h"
#include "document/PlaybackJob.h"
#include "document/RenderSettings.h"
#include "document/SynthSettings.h"
#include "platform/Cp932.h"
#include "platform/SoundOutput.h"
#include "plot/PlotLayout.h"
#include "plot/PlotModel.h"
#include "ui/CMainFrame.h"
#include "ui/CPomuronApp.h"
#include "ui/CPomuronView.h"
#include "ui/JobPlots.h"
#include "ui/KanaEdit.h"
#include "ui/SoundCommands.h"
#include "ui/UiLanguage.h"
#include "ui/WaveformPanel.h"
#include "ui/WindowCommands.h"

using namespace uitest;

namespace {

// Pixels of the picture near this colour.
int CountNear(const QImage& image, const QColor& colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                     std::abs(c.blue() - colour.blue()) <
                 24;
        }
    return n;
}

// A document of this UTF-8 text lasting lengthMs, as only a file can ask for it.
QString LongDocument(const QString& name, const char* text, int lengthMs) {
    SynthSettings s = NewDocumentSettings();
    std::string cp932;
    if (Failure failure = Utf8ToCp932(text, cp932))
        qWarning("%s", failure.detail.c_str());
    std::strncpy(s.text, cp932.c_str(), sizeof s.text - 1);
    s.lengthMs = lengthMs;
    const QString path = TempPath(name);
    if (Failure failure = WriteDocumentFile(path.toStdString(), s))
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

int Distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// A pixel of this colour, or a blend nearer to it than to any of the others.
bool Of(const QColor& pixel, const QColor& colour, const QList<QColor>& others) {
    const int d = Distance(pixel, colour);
    return d < 150 &&
           std::all_of(others.begin(), others.end(), [&](const QColor& o) { return d < Distance(pixel, o); });
}

// Runs of columns holding ink in rows [top, bottom) of the image, joined across gaps narrower
// than join: the labels of a line of text, as [left, right).
QList<QPair<int, int>> InkRuns(const QImage& image, int top, int bottom, int join, const QColor& ink,
                               const QColor& base) {
    QList<QPair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        bool inked = false;
        for (int y = top; y < bottom && !inked; ++y)
            inked = Of(image.pixelColor(x, y), ink, {base});
        if (!inked)
            continue;
        if (!runs.isEmpty() && x - runs.last().second < join)
            runs.last().second = x + 1;
        else
            runs.append({x, x + 1});
    }
    return runs;
}

}  // namespace

class WaveformPanelTest : public QObject {
    Q_OBJECT

    WaveformPanel& Panel() { return *Frame().WaveformPanel(); }

    // Types the text and waits for its picture.
    const PlotModel* ShowText(const char* text) {
        ReplaceText(Utf8(text));
        const PlotModel* before = Panel().Shown();
        if (!QTest::qWaitFor([&] {
                Panel().Refresh();
                return Panel().Shown() && Panel().Shown() != before && !Panel().IsDimmed();
            }))
            return nullptr;
        return Panel().Shown();
    }

private slots:
    void init() {
        QSettings().remove(QStringLiteral("View/Waveform"));
        QSettings().remove(QStringLiteral("window/geometry"));
        QVERIFY(Start());
    }

    // Made taller than the form, the window gives the panel the height and none to grey space;
    // hidden, the window is shorter by the panel's height, and shown again it gets that height back.
    void ThePanelTakesTheHeightTheWindowGives() {
        auto* scroller = Frame().findChild<QScrollArea*>();
        QWidget* lists = Frame().findChild<QWidget*>(QStringLiteral("bitsList"));
        const int formBottom = lists->mapTo(&View(), QPoint(0, lists->height())).y();
        const QSize room = Frame().screen()->availableSize();
        const QSize large(std::min(room.width(), Frame().width() + 110),
                          std::min(room.height(), Frame().height() + 150));
        QVERIFY(large.height() > Frame().height() + 20);
        Frame().resize(large);
        QTRY_COMPARE(Frame().size(), large);
        QCoreApplication::sendPostedEvents();
        const int below = scroller->viewport()->height() -
                          Panel().mapTo(scroller->viewport(), QPoint(0, Panel().height())).y();
        QVERIFY2(below <= View().layout()->contentsMargins().bottom(),
                 qPrintable(QString::number(below) + " px under the panel"));
        QVERIFY(!scroller->verticalScrollBar()->isVisible());
        // The form keeps its size.
        QCOMPARE(lists->mapTo(&View(), QPoint(0, lists->height())).y(), formBottom);

        const int panelHeight = Panel().height();
        QVERIFY(panelHeight > Panel().sizeHint().height() + 100);
        Frame().Action(CommandId::ViewWaveform)->trigger();
        QTRY_COMPARE(Frame().height(), large.height() - panelHeight);
        Frame().Action(CommandId::ViewWaveform)->trigger();
        QTRY_COMPARE(Frame().height(), large.height());
        QTRY_COMPARE(Panel().height(), panelHeight);
    }

    // New, Open and an example leave the size the user gave the window; a window smaller than
    // the form grows to show it whole.
    void NewOpenAndExamplesKeepTheUsersSize() {
        const QString document = LongDocument("short.pmr", "ぽん", 300);
        const QSize room = Frame().screen()->availableSize();
        const QSize large(std::min(room.width(), Frame().width() + 60),
                          std::min(room.height(), Frame().height() + 40));
        Frame().resize(large);
        QTRY_COMPARE(Frame().size(), large);
        Frame().Action(CommandId::FileNew)->trigger();
        QCOMPARE(Frame().size(), large);
        Services().openAnswers = {document};
        Frame().Action(CommandId::FileOpen)->trigger();
        QCOMPARE(TextBox().text(), Utf8("ぽん"));
        QCOMPARE(Frame().size(), large);
        QCOMPARE(Flow().NewFrom(document), DocumentFlow::OpenResult::Opened);
        QCOMPARE(Frame().size(), large);

        Frame().resize(Frame().SmallestSize() - QSize(0, 80));
        QTRY_VERIFY(Frame().height() < Frame().SmallestSize().height());
        Frame().Action(CommandId::FileNew)->trigger();
        QCOMPARE(Frame().size(), Frame().SmallestSize().boundedTo(room));
    }

    // A text that the reading stops part-way sounds silent from there on: the status bar says where.
    void SaysWhereTheReadingStops_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("message");
        QTest::newRow("a leading long mark")
            << Utf8("ーか") << false << Utf8("先頭の「ー」から先は読まれません");
        QTest::newRow("a long mark after a small tsu")
            << Utf8("どかっーん") << false << Utf8("「っ」の後の「ー」から先は読まれません");
        QTest::newRow("katakana, as typed")
            << Utf8("ドカッー") << false << Utf8("「ッ」の後の「ー」から先は読まれません");
        QTest::newRow("read whole") << Utf8("どかーん") << false << QStringLiteral(" ");
        QTest::newRow("in English") << Utf8("かっー") << true
                                    << Utf8("“ー” after “っ” and what follows are not read");
    }
    void SaysWhereTheReadingStops() {
        QFETCH(QString, text);
        QFETCH(bool, english);
        QFETCH(QString, message);
        const auto japaneseAgain = qScopeGuard([] { App().SetLanguage(UiLanguage::Language::Japanese); });
        if (english)
            App().SetLanguage(UiLanguage::Language::English);
        ReplaceText(text);
        QCOMPARE(Frame().MessageText(), message);
    }

    // Jobs hand their images on from threads of their own, so an older job's may come last: the
    // newest job's plot stays, and a job gets only its own.
    void TheNewestJobsPlotIsKept() {
        SynthSettings s = NewDocumentSettings();
        std::string cp932;
        QVERIFY(!Utf8ToCp932("かき", cp932));
        std::strcpy(s.text, cp932.c_str());
        WaveBuffer wave;
        SoundCurves curves;
        QCOMPARE(RenderSound(MakeRenderParams(s, 3), wave, &curves).status, RenderStatus::Complete);
        PlaybackJob older, newer;
        older.SetNumber(4);
        newer.SetNumber(5);
        JobPlots plots;
        QCOMPARE(plots.PlotOf(newer), nullptr);
        plots.Take(FinishedImage{5, wave, curves, s.text});
        plots.Take(FinishedImage{4, wave, curves, s.text});
        QVERIFY(plots.PlotOf(newer));
        QCOMPARE(plots.PlotOf(newer)->SampleCount(), wave.SampleCount());
        QCOMPARE(plots.PlotOf(newer)->Kana().size(), 2u);
        QCOMPARE(plots.PlotOf(older), nullptr);
    }

    void DrawsTheCurrentSound() {
        const PlotModel* model = ShowText("ぴゅーん");
        QVERIFY(model);
        QCOMPARE(model->Kana().size(), 3u);
        QCOMPARE(QString::fromStdString(model->Kana()[0].text), Utf8("ぴゅ"));
        QCOMPARE(model->SampleCount(), Doc().GetCurrentJob()->Wave().SampleCount());
        const QImage image = Panel().grab().toImage();
        const QColor highlight = Panel().palette().color(QPalette::Highlight);
        QVERIFY2(CountNear(image, highlight) > 2000, "the waveform is drawn in the highlight colour");
    }

    void AnEditDimsTheOldPictureUntilTheNewOneIsReady() {
        const PlotModel* first = ShowText("ぴゅーん");
        QVERIFY(first);
        const QColor highlight = Panel().palette().color(QPalette::Highlight);
        const int bright = CountNear(Panel().grab().toImage(), highlight);

        // The longest sound a document can hold, forty kana of 450 ms: while it renders, the old
        // picture stays, dimmed.
        const char* forty =
            "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらり";
        Services().openAnswers = {LongDocument("long.pmr", forty, 40 * 450)};
        Services().answers = {UiServices::Answer::No};  // the typed text need not be saved
        Frame().Action(CommandId::FileOpen)->trigger();
        QCOMPARE(TextBox().text(), Utf8(forty));
        Panel().Refresh();
        if (!Panel().CurrentPlot()) {
            QCOMPARE(Panel().Shown(), first);
            QVERIFY(Panel().IsDimmed());
            QVERIFY(CountNear(Panel().grab().toImage(), highlight) < bright / 10);
        } else {
            qWarning("the long sound was ready before the panel looked: its dimmed state went unseen");
        }

        QVERIFY(QTest::qWaitFor(
            [&] {
                Panel().Refresh();
                return Panel().Shown() != first;
            },
            20000));
        QVERIFY(!Panel().IsDimmed());
        QCOMPARE(Panel().Shown()->Kana().size(), 40u);
        QCOMPARE(Panel().Shown()->LengthSeconds(), 18.0);
    }

    void ATextWithoutASoundLeavesThePanelEmpty() {
        QVERIFY(ShowText("かきく"));
        TextBox().selectAll();
        QTest::keyClick(&TextBox(), Qt::Key_Delete);
        QVERIFY(QTest::qWaitFor([&] {
            Panel().Refresh();
            return Panel().Shown() == nullptr;
        }));
        const QColor highlight = Panel().palette().color(QPalette::Highlight);
        QCOMPARE(CountNear(Panel().grab().toImage(), highlight), 0);
    }

    void TheCursorFollowsThePlayAndStop() {
        QVERIFY(ShowText("かきくけこさしす"));  // two seconds
        const PlotModel* model = Panel().Shown();
        View().Sound().Play();
        QVERIFY(QTest::qWaitFor([&] { return Panel().CursorFrame().has_value(); }));
        const std::int64_t early = *Panel().CursorFrame();
        QVERIFY2(QTest::qWaitFor([&] {
                     return Panel().CursorFrame() &&
                            *Panel().CursorFrame() > early + model->SampleRate() / 10;
                 }),
                 "the cursor moves on with the sound");
        const std::int64_t later = *Panel().CursorFrame();
        QVERIFY(later < model->SampleCount());

        // Drawn where the sound is: a column of the text colour at the cursor's x.
        const QImage image = Panel().grab().toImage();
        const int x = static_cast<int>(Panel().XOfFrame(*Panel().CursorFrame()) * image.devicePixelRatio());
        const QColor text = Panel().palette().color(QPalette::Text);
        int onCursor = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int dx = -1; dx <= 1; ++dx)
                onCursor +=
                    std::abs(image.pixelColor(std::clamp(x + dx, 0, image.width() - 1), y).lightness() -
                             text.lightness()) < 40;
        QVERIFY(onCursor > image.height() / 2);

        View().Sound().Stop();
        QVERIFY(QTest::qWaitFor([&] { return !Panel().CursorFrame().has_value(); }));

        // A replay starts it again from the start.
        View().Sound().Play();
        QVERIFY(QTest::qWaitFor([&] { return Panel().CursorFrame().has_value(); }));
        QVERIFY(*Panel().CursorFrame() < later);
        View().Sound().Stop();
    }

    void AClickPlaysFromThatPointAndSpaceFromTheStart() {
        QVERIFY(ShowText("かきくけこさしす"));
        const PlotModel* model = Panel().Shown();
        const quint64 before = SoundToken();
        const int x = static_cast<int>(Panel().XOfFrame(model->SampleCount() * 3 / 4));
        QTest::mouseClick(&Panel(), Qt::LeftButton, Qt::NoModifier, QPoint(x, Panel().height() / 2));
        QVERIFY(QTest::qWaitFor([&] { return SoundToken() != before && Panel().CursorFrame().has_value(); }));
        Panel().Refresh();
        QVERIFY2(*Panel().CursorFrame() >= model->SampleCount() * 3 / 4 - model->SampleCount() / 100,
                 "the sound starts where the click was");
        QVERIFY(Panel().hasFocus());

        const quint64 clicked = SoundToken();
        QTest::keyClick(&Panel(), Qt::Key_Space);
        // The cursor may still show the clicked sound until the panel next looks.
        QVERIFY2(QTest::qWaitFor([&] {
                     return SoundToken() != clicked && Panel().CursorFrame() &&
                            *Panel().CursorFrame() < model->SampleCount() / 4;
                 }),
                 "Space plays from the start");
        View().Sound().Stop();
    }

    void TheViewMenuItemShowsItAndIsRemembered() {
        QAction* toggle = Frame().Action(CommandId::ViewWaveform);
        QVERIFY(toggle && toggle->isChecked());
        QVERIFY(Panel().isVisible());
        // Under the form's controls, shown whole: the window is taller by the panel.
        QWidget* lists = Frame().findChild<QWidget*>(QStringLiteral("bitsList"));
        QVERIFY(Panel().mapTo(&View(), QPoint(0, 0)).y() >
                lists->mapTo(&View(), QPoint(0, 0)).y() + lists->height());
        auto* scroller = Frame().findChild<QScrollArea*>();
        QVERIFY(!scroller->verticalScrollBar()->isVisible());
        QCOMPARE(Panel().height(), Panel().sizeHint().height());
        const int tall = Frame().height();

        toggle->trigger();
        QVERIFY(!Panel().isVisible());
        QVERIFY(QTest::qWaitFor([&] { return Frame().height() <= tall - Panel().sizeHint().height(); }));
        QVERIFY(Start());
        QVERIFY(!Frame().Action(CommandId::ViewWaveform)->isChecked());
        QVERIFY(!Panel().isVisible());

        Frame().Action(CommandId::ViewWaveform)->trigger();
        QVERIFY(Panel().isVisible());
        QVERIFY(Start());
        QVERIFY(Frame().Action(CommandId::ViewWaveform)->isChecked());
    }

    // The form's tab order is as it was; the panel comes after all of it.
    void ComesLastInTheTabOrder() {
        QList<QWidget*> chain;
        QWidget* w = &TextBox();
        do {
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&Frame()) && w->isEnabled())
                chain << w;
            w = w->nextInFocusChain();
        } while (w != &TextBox());
        const qsizetype panelAt = chain.indexOf(&Panel());
        QVERIFY(panelAt >= 0);
        for (qsizetype i = 0; i < chain.size(); ++i)
            if (chain[i] != &Panel() && View().isAncestorOf(chain[i]))
                QVERIFY2(i < panelAt, qPrintable(chain[i]->objectName() + " comes after the panel"));
    }

    // What a reader needs of the picture, measured on it in a light and a dark palette: each
    // curve's scale is there in its colour, neither curve lies on the zero line (a flat pitch,
    // a silence), and the seconds are apart by at least their own width.
    void ThePictureReadsInBothPalettes_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("text");
        QTest::newRow("light, a flat pitch") << false << Utf8("ぴゅーん");
        QTest::newRow("light, a silence") << false << Utf8("かっき");
        QTest::newRow("dark, a flat pitch") << true << Utf8("ぴゅーん");
        QTest::newRow("dark, a short sound") << true << Utf8("かっ");
    }
    void ThePictureReadsInBothPalettes() {
        QFETCH(bool, dark);
        QFETCH(QString, text);
        const auto lightAgain = qScopeGuard([this] { Panel().setPalette(QPalette()); });
        if (dark) {
            QPalette p = Panel().palette();
            p.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
            p.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
            p.setColor(QPalette::Mid, QColor(0x60, 0x60, 0x60));
            p.setColor(QPalette::Highlight, QColor(0x30, 0x80, 0xd0));
            Panel().setPalette(p);
        }
        QVERIFY(ShowText(text.toUtf8().constData()));
        const QImage image = Panel().grab().toImage();
        QCOMPARE(image.devicePixelRatio(), 1.0);
        const WaveformPanel::Colours c = Panel().PaletteColours();
        const PlotLayout layout = Panel().Layout();
        const QPoint origin = Panel().contentsRect().topLeft();
        const int left = origin.x() + static_cast<int>(layout.plot.x),
                  right = origin.x() + static_cast<int>(layout.plot.Right());
        const int centre = origin.y() + static_cast<int>(layout.centreY);

        // No curve on the zero line or the rows beside it.
        int onCentre = 0;
        for (int y = centre - 1; y <= centre + 1; ++y)
            for (int x = left + 1; x < right; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                onCentre += Of(pixel, c.amplitude, {c.base, c.text, c.frame, c.waveform, c.pitch}) ||
                            Of(pixel, c.pitch, {c.base, c.text, c.frame, c.waveform, c.amplitude});
            }
        QCOMPARE(onCentre, 0);

        // The volume's scale on the left, the pitch's on the right, each in its curve's colour.
        int volumeInk = 0, pitchInk = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < left - 3; ++x)
                volumeInk += Of(image.pixelColor(x, y), c.amplitude, {c.base, c.text, c.frame});
            for (int x = right + 4; x < image.width(); ++x)
                pitchInk += Of(image.pixelColor(x, y), c.pitch, {c.base, c.text, c.frame});
        }
        QVERIFY2(volumeInk > 20, qPrintable(QString::number(volumeInk)));
        QVERIFY2(pitchInk > 20, qPrintable(QString::number(pitchInk)));

        // The seconds: two labels at least, and between each two a gap as wide as the wider one.
        const int digit = Panel().fontMetrics().horizontalAdvance(QLatin1Char('0'));
        const QList<QPair<int, int>> labels =
            InkRuns(image, origin.y() + static_cast<int>(layout.plot.Bottom()) + 4,
                    Panel().contentsRect().bottom(), digit, c.text, c.base);
        QVERIFY2(labels.size() >= 2, qPrintable(QString::number(labels.size())));
        for (qsizetype i = 1; i < labels.size(); ++i) {
            const int gap = labels[i].first - labels[i - 1].second;
            const int wider =
                std::max(labels[i].second - labels[i].first, labels[i - 1].second - labels[i - 1].first);
            QVERIFY2(gap >= wider - 2,
                     qPrintable(QStringLiteral("label %1: a gap of %2 beside a label %3 wide")
                                    .arg(i)
                                    .arg(gap)
                                    .arg(wider)));
        }
    }

    void FollowsThePalette() {
        QVERIFY(ShowText("どかーん"));
        QPalette dark = Panel().palette();
        dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
        dark.setColor(QPalette::Text, QColor(0xe0, 0xe0, 0xe0));
        dark.setColor(QPalette::Highlight, QColor(0x30, 0x80, 0xd0));
        Panel().setPalette(dark);
        const QImage image = Panel().grab().toImage();
        QCOMPARE(image.pixelColor(1, 1), QColor(0x20, 0x20, 0x20));
        QVERIFY(CountNear(image, QColor(0x30, 0x80, 0xd0)) > 1000);
        Panel().setPalette(QPalette());
    }
};

UI_TEST_SUITE(WaveformPanelTest)
#include "WaveformPanelTest.moc"
