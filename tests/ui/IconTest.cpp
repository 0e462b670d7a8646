// The window's SVG images as its own icon engine draws them: the same pixels as Qt's SVG engine,
// at every size, device pixel ratio, mode and state, and each file read once.
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "UiTestSupport.h"
#include "ui/DeferredIcon.h"
#include "ui/IconEngine.h"

namespace {

// Goes through QIcon::paint, where the pixmap comparisons below go through QIcon::pixmap, so both
// ways of drawing are covered. The image holds size times ratio pixels: 48x20 at 1.5 gives 72x30.
QImage Painted(const QIcon& icon, const QSize& size, qreal ratio, QIcon::Mode mode, QIcon::State state) {
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter starts, so that the painter works in logical units and a rectangle of
    // the plain size covers the whole image.
    image.setDevicePixelRatio(ratio);
    // A new QImage holds uninitialised memory; without the fill, pixels the icon leaves alone
    // could differ between two equal drawings.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(0, 0), size), Qt::AlignCenter, mode, state);
    painter.end();
    return image;
}

}  // namespace

class IconTest : public QObject {
    Q_OBJECT
private slots:
    void drawsAsQtsSvgEngine_data() {
        QTest::addColumn<QString>("file");
        const QStringList names = QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.svg")});
        // A missing or thinned-out icon folder fails here instead of quietly leaving few or no
        // rows to compare.
        QVERIFY(names.size() >= 15);
        for (const QString& name : names)
            QTest::newRow(qPrintable(name)) << QStringLiteral(":/icons/") + name;
    }
    void drawsAsQtsSvgEngine() {
        QFETCH(QString, file);
        // The reference: a plain QIcon on the file, which Qt draws with its own SVG engine.
        const QIcon qts(file);
        const QIcon ours = SvgIcon(file);
        // Two null icons would both give empty pixmaps and compare equal, so neither may be null.
        QVERIFY(!qts.isNull());
        QVERIFY(!ours.isNull());
        QCOMPARE(ours.availableSizes(), qts.availableSizes());
        // Twice round: the second time from what the first one kept.
        for (int round = 0; round < 2; ++round) {
            for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
                for (QIcon::State state : {QIcon::Off, QIcon::On}) {
                    for (const QSize size : {QSize(16, 16), QSize(22, 22), QSize(32, 32), QSize(48, 20),
                                             QSize(256, 256), QSize(0, 0)}) {
                        const QString at = QStringLiteral("%1x%2 mode %3 state %4")
                                               .arg(size.width())
                                               .arg(size.height())
                                               .arg(mode)
                                               .arg(state);
                        QVERIFY2(ours.actualSize(size, mode, state) == qts.actualSize(size, mode, state),
                                 qPrintable(at));
                        for (qreal ratio : {1.0, 1.5, 2.0}) {
                            const QPixmap a = ours.pixmap(size, ratio, mode, state);
                            const QPixmap b = qts.pixmap(size, ratio, mode, state);
                            // QImage's equality compares size and pixels but not the ratio, so the
                            // ratio is checked by itself.
                            QVERIFY2(a.devicePixelRatio() == b.devicePixelRatio(), qPrintable(at));
                            QVERIFY2(a.toImage() == b.toImage(), qPrintable(at));
                            // An empty size makes a null image, which no painter can draw on; 0x0
                            // is compared by actualSize and pixmap only.
                            if (!size.isEmpty())
                                QVERIFY2(Painted(ours, size, ratio, mode, state) ==
                                             Painted(qts, size, ratio, mode, state),
                                         qPrintable(at));
                        }
                    }
                }
            }
        }
    }

    // A disabled command's image is greyed: not the normal image.
    void disabledIsGreyed() {
        const QIcon icon = DeferredSvgIcon("save");
        QVERIFY(icon.pixmap(16, 16, QIcon::Disabled).toImage() != icon.pixmap(16, 16).toImage());
    }

    // Copies share the one reading: a copy made before the first drawing draws the same.
    void copiesDrawAlike() {
        const QIcon first = DeferredSvgIcon("play");
        const QIcon copy = first;
        QIcon detached = first;
        // Detaching gives this icon a clone of the engine, while the plain copy still shares it.
        // Both are made before the first pixmap call, so the clone is taken from an engine that
        // has drawn nothing yet.
        detached.detach();
        QCOMPARE(copy.pixmap(24, 24).toImage(),
                 QIcon(QStringLiteral(":/icons/play.svg")).pixmap(24, 24).toImage());
        // The plain copy shares its engine with the first icon and has just matched Qt's drawing,
        // so this ties the clone to the same picture.
        QCOMPARE(detached.pixmap(24, 24).toImage(), first.pixmap(24, 24).toImage());
    }
};

UI_TEST_SUITE(IconTest)
#include "IconTest.moc"
