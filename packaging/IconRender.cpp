// Renders an SVG icon into the PNG sizes of the icon theme, at build time:
//   pomuron-icon-render ICON.svg OUT_FOLDER NAME SIZE...
// writes OUT_FOLDER/SIZExSIZE/NAME.png for each size.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: pomuron-icon-render ICON.svg OUT_FOLDER NAME SIZE...\n");
        return 2;
    }
    // No window is shown; the SVG reader only needs the image machinery.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString svg = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int k = 4; k < argc; ++k) {
        const int size = QString::fromLatin1(argv[k]).toInt();
        QImageReader reader(svg, "svg");
        reader.setScaledSize(QSize(size, size));
        QImage image = reader.read();
        if (image.isNull()) {
            std::fprintf(stderr, "pomuron-icon-render: cannot read %s: %s\n", argv[1],
                         qPrintable(reader.errorString()));
            return 1;
        }
        const QString sub = QStringLiteral("%1/%2x%2").arg(folder).arg(size);
        const QString path = QStringLiteral("%1/%2.png").arg(sub, name);
        if (!QDir().mkpath(sub) || !image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
            std::fprintf(stderr, "pomuron-icon-render: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
