// The tool's pictures parsed as XML: well formed, sized, and holding what a reader looks for.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "support/CliRun.h"

namespace {

// Filled in one pass by Parse(). A part the picture lacks keeps its default: an empty string, a
// count of 0, or -1.0 for centreY, which the tests take to mean that no zero line was found.
struct SvgParts {
    QString error;
    QString width, height, viewBox;
    QString waveform, amplitude, pitch;  // the d of each path
    QStringList kana;                    // the texts of class "kana", in order
    int timeLabels = 0, pitchLabels = 0, volumeLabels = 0;
    double centreY = -1.0;  // the waveform's zero line
    struct Label {
        double x;  // its middle
        QString text;
    };
    // Holds just the labels anchored at their middle, while timeLabels counts those of any anchor.
    // Equal numbers therefore show that each x here really is a middle.
    std::vector<Label> times;
};

// Walks the elements in document order. Malformed XML also ends the loop, so what was read before
// the fault stays in the result and error must be checked first.
SvgParts Parse(const std::string& svg) {
    SvgParts parts;
    QXmlStreamReader xml(QByteArray::fromStdString(svg));
    QString textClass;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QXmlStreamAttributes a = xml.attributes();
            // The namespace is compared too: a root without it leaves the sizes empty, and the
            // size checks then fail. The other elements are matched by local name alone.
            if (xml.name() == u"svg" && xml.namespaceUri() == u"http://www.w3.org/2000/svg") {
                parts.width = a.value("width").toString();
                parts.height = a.value("height").toString();
                parts.viewBox = a.value("viewBox").toString();
            } else if (xml.name() == u"path") {
                const QString id = a.value("id").toString();
                // Picks the field by the path's id; a path with another id, or none, gives nullptr
                // and is passed over.
                QString* d = id == u"waveform"    ? &parts.waveform
                             : id == u"amplitude" ? &parts.amplitude
                             : id == u"pitch"     ? &parts.pitch
                                                  : nullptr;
                if (d)
                    *d = a.value("d").toString();
            } else if (xml.name() == u"line" && a.value("id") == u"centre") {
                parts.centreY = a.value("y1").toDouble();
            } else if (xml.name() == u"text") {
                const QString cls = a.value("class").toString();
                const QString anchor = a.value("text-anchor").toString();
                const double x = a.value("x").toDouble();
                // Moves the reader on to the closing tag. A child element inside the text counts
                // as an error here, so a label has to be plain text.
                const QString text = xml.readElementText();
                if (cls == u"kana")
                    parts.kana << text;
                if (cls == u"time" && anchor == u"middle")
                    parts.times.push_back({x, text});
                // Each comparison adds 0 or 1.
                parts.timeLabels += cls == u"time";
                parts.pitchLabels += cls == u"pitch";
                parts.volumeLabels += cls == u"volume";
            }
        }
    }
    if (xml.hasError())
        parts.error = xml.errorString() + " at line " + QString::number(xml.lineNumber());
    return parts;
}

// The y of every point of a path of M and L commands.
std::vector<double> Ys(const QString& d) {
    std::vector<double> ys;
    // For "M10,20 L30,40 Z" the pieces are "10,20" and "30,40", giving 20 and 40. A point has to
    // be written as x,y without a space, because a space separates pieces as well.
    for (const QString& point : d.split(QRegularExpression("[MLZ ]"), Qt::SkipEmptyParts))
        if (point.contains(','))
            ys.push_back(point.section(',', 1, 1).toDouble());
    return ys;
}

// Points of a path: the number of its commands.
int Points(const QString& d) {
    int n = 0;
    // A closing Z adds no point: "M0,1 L2,3 Z" counts as 2.
    for (QChar c : d)
        n += c == u'M' || c == u'L';
    return n;
}

TEST(SvgCheck, EveryPartIsThere) {
    struct Case {
        std::vector<std::string> args;
        QString width, height;
        QStringList kana;
    };
    // Cases without --size expect 800 by 300, the tool's default. The expected kana are in the
    // order typed, with a small ゃ or ゅ joined to the kana before it.
    const Case cases[] = {
        {{"ぴゅーん"}, "800", "300", {"ぴゅ", "ー", "ん"}},  // a flat 1155 Hz
        {{"かっか"}, "800", "300", {"か", "っ", "か"}},      // silent through the っ
        {{"ドカッ", "--size", "640x200"}, "640", "200", {"ド", "カ", "ッ"}},
        {{"きゃっきゃ", "--bits", "8", "--rate", "11025"}, "800", "300", {"きゃ", "っ", "きゃ"}},
        {{"あいうえおかきくけこ", "--length-scale", "100", "--size", "2000x500"},
         "2000",
         "500",
         {"あ", "い", "う", "え", "お", "か", "き", "く", "け", "こ"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"plot"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // With "-o -" the picture comes back as the run's output, so no file is involved.
        args.insert(args.end(), {"--seed", "1", "-o", "-"});
        const CliRun run = RunTool(args);
        ASSERT_EQ(run.code, 0) << run.err;
        const SvgParts parts = Parse(run.out);
        const std::string name = c.args.front();
        ASSERT_TRUE(parts.error.isEmpty()) << name << ": " << parts.error.toStdString();
        EXPECT_EQ(parts.width, c.width) << name;
        EXPECT_EQ(parts.height, c.height) << name;
        EXPECT_EQ(parts.viewBox, "0 0 " + c.width + " " + c.height) << name;
        EXPECT_EQ(parts.kana, c.kana) << name << ": " << parts.kana.join(' ').toStdString();
        // The waveform's outline runs across the plot and back: about two points a pixel.
        EXPECT_GT(Points(parts.waveform), c.width.toInt()) << name;
        EXPECT_TRUE(parts.waveform.endsWith('Z')) << name;
        // The curves need only one point for every two pixels: more than 400 for a width of 800,
        // where the outline above needs more than 800.
        EXPECT_GT(Points(parts.amplitude), c.width.toInt() / 2) << name;
        EXPECT_GT(Points(parts.pitch), c.width.toInt() / 2) << name;
        EXPECT_GE(parts.timeLabels, 2) << name;
        EXPECT_GE(parts.pitchLabels, 1) << name;
        EXPECT_GE(parts.volumeLabels, 2) << name;  // the volume's own scale, 0 to 1

        // Neither curve is drawn on the waveform's zero line, where it would hide.
        ASSERT_GT(parts.centreY, 0.0) << name;
        // The distance counts on both sides of the line, so a point 1.5 above or below it fails.
        // The first such point ends the whole test, not just this case.
        for (const QString* curve : {&parts.amplitude, &parts.pitch})
            for (double y : Ys(*curve))
                ASSERT_GT(std::abs(y - parts.centreY), 2.0) << name << ": " << curve->toStdString();
        // Time labels are apart by at least their width, in a sans-serif font's digits.
        ASSERT_EQ(static_cast<int>(parts.times.size()), parts.timeLabels) << name;
        for (std::size_t i = 1; i < parts.times.size(); ++i) {
            // Estimates a width as 11 * 0.55 = 6.05 per character, so "0.5 s" with its five
            // characters is taken as 30.25 wide.
            const double w0 = static_cast<double>(parts.times[i - 1].text.size()) * 11 * 0.55,
                         w1 = static_cast<double>(parts.times[i].text.size()) * 11 * 0.55;
            // From the right edge of the earlier label to the left edge of this one. Two labels
            // 30.25 wide with middles at 100 and 170 leave 154.875 - 115.125 = 39.75, which is
            // enough; with middles at 100 and 160 only 29.75 is left, which is not.
            const double gap = (parts.times[i].x - w1 / 2) - (parts.times[i - 1].x + w0 / 2);
            EXPECT_GE(gap, std::max(w0, w1)) << name << ": " << parts.times[i - 1].text.toStdString()
                                             << " and " << parts.times[i].text.toStdString();
        }
    }
}

// End to end: the real binary writes the file.
TEST(SvgCheck, TheBinaryWritesAWellFormedFile) {
    const std::string path = testing::TempDir() + "pomuron-plot-check.svg";
    // The command goes through a shell, so the single quotes keep a path with spaces in one piece.
    const std::string command = std::string(POMURON_CLI_PATH) + " plot かっぱ --seed 2 -o '" + path + "'";
    // Zero means both that the shell could start the binary and that the binary reported success.
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string svg;
    char buffer[4096];
    // A short read still delivers its n bytes; the loop ends at the first read that returns
    // nothing.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        svg.append(buffer, n);
    std::fclose(f);
    // Removed before the checks, so that a failing assertion does not leave the file behind.
    std::remove(path.c_str());
    const SvgParts parts = Parse(svg);
    ASSERT_TRUE(parts.error.isEmpty()) << parts.error.toStdString();
    EXPECT_EQ(parts.kana, (QStringList{"か", "っ", "ぱ"}));
    EXPECT_FALSE(parts.waveform.isEmpty());
}

}  // namespace
