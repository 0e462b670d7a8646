#pragma once

#include <QByteArray>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <optional>

// A window's place as QWidget::saveGeometry writes it (its third format). The settings file is
// the user's to edit and a run may end in the middle of writing it, so the bytes are read whole
// or not at all, and what they say is bounded before the window takes it.
struct WindowPlacement {
    QRect frame;   // with the window system's frame
    QRect normal;  // the client area when neither maximised nor full screen
    QRect client;  // the client area as it was
    bool maximized = false;
    bool fullScreen = false;

    // Empty unless every field is there, nothing follows, and the rectangles are places on a
    // desktop (not empty, not millions of pixels out).
    static std::optional<WindowPlacement> Read(const QByteArray& bytes);

    // The frame's width on each side, as far as the two rectangles tell it (a frame wider than a
    // few dozen pixels is taken for none).
    QMargins FrameMargins() const;
};

// The client area to give a window that was at client with this frame around it: at least smallest,
// at most what fits in room with the frame, and wholly inside room.
QRect BoundedPlacement(const QRect& client, const QMargins& frame, const QRect& room, const QSize& smallest);
