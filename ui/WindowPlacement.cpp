/*
 * Decodes a saved window geometry and fits a window's client area into a given screen area. Read
 * turns the bytes into three rectangles and two flags or refuses them, FrameMargins gets the
 * frame's widths from two of those rectangles, and BoundedPlacement takes such margins to compute
 * a place that fits.
 */
#include "ui/WindowPlacement.h"

#include <QDataStream>
#include <algorithm>

namespace {

constexpr quint32 kMagic = 0x1D9D0CB;
constexpr quint16 kMajorVersion = 3;
constexpr int kWidestFrame = 64;
// No screen reaches this far; a coordinate beyond it is no place a window was at.
constexpr int kFarthest = 1 << 24;

// Bounding the corners also keeps later differences between them, as in FrameMargins, well within
// int.
bool Plausible(const QRect& r) {
    for (int v : {r.left(), r.top(), r.right(), r.bottom()})
        if (v < -kFarthest || v > kFarthest)
            return false;
    return !r.isEmpty();
}

}  // namespace

std::optional<WindowPlacement> WindowPlacement::Read(const QByteArray& bytes) {
    QDataStream stream(bytes);
    // Pins the encoding, so that a newer Qt's default stream version cannot change how the fields
    // are read.
    stream.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0, minor = 0;
    qint32 screen = -1, screenWidth = 0;  // read for the format's sake: the landing screen is found anew
    quint8 maximized = 0, fullScreen = 0;
    WindowPlacement p;
    stream >> magic >> major >> minor;
    // The major version decides the layout of what follows, so it is checked before reading on;
    // the minor one is read but not compared.
    if (stream.status() != QDataStream::Ok || magic != kMagic || major != kMajorVersion)
        return std::nullopt;
    stream >> p.frame >> p.normal >> screen >> maximized >> fullScreen >> screenWidth >> p.client;
    if (stream.status() != QDataStream::Ok || !stream.atEnd())
        return std::nullopt;
    if (!Plausible(p.frame) || !Plausible(p.normal) || !Plausible(p.client) || maximized > 1 ||
        fullScreen > 1)
        return std::nullopt;
    p.maximized = maximized != 0;
    p.fullScreen = fullScreen != 0;
    return p;
}

QMargins WindowPlacement::FrameMargins() const {
    const QMargins m(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                     frame.bottom() - client.bottom());
    // One side out of range discards all four. A negative side means that the client area sticks
    // out of the frame.
    const bool plausible = std::min({m.left(), m.top(), m.right(), m.bottom()}) >= 0 &&
                           std::max({m.left(), m.top(), m.right(), m.bottom()}) <= kWidestFrame;
    return plausible ? m : QMargins();
}

// For example, a client of 800x600 at (1900, 100), with margins 1, 30, 1, 1, in a room of
// 1920x1080 at (0, 0): the outer width is 802, so its left moves from 1899 to 1920 - 802 = 1118
// and the client lands at (1119, 100).
QRect BoundedPlacement(const QRect& client, const QMargins& frame, const QRect& room, const QSize& smallest) {
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    // The screen wins over the form: a window larger than the screen could not be moved onto it.
    const QSize most = (room.size() - frameSize).expandedTo(QSize(1, 1));
    const QSize size = client.size().expandedTo(smallest).boundedTo(most);
    QRect outer(client.topLeft() - QPoint(frame.left(), frame.top()), size + frameSize);
    // QRect::right() is left + width - 1, hence the + 1. The inner max keeps clamp's upper bound
    // from falling below its lower one when the outer rectangle is wider than the room; the left
    // edge then wins.
    outer.moveLeft(
        std::clamp(outer.left(), room.left(), std::max(room.left(), room.right() + 1 - outer.width())));
    outer.moveTop(
        std::clamp(outer.top(), room.top(), std::max(room.top(), room.bottom() + 1 - outer.height())));
    return outer.marginsRemoved(frame);
}
