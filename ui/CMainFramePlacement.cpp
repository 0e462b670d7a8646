// The frame's size and place: as small as the form allows, kept in the settings while it
// changes and given back at the next start, within the screens there are then.
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <optional>

#include "ui/CMainFrame.h"
#include "ui/CPomuronView.h"
#include "ui/FormScrollArea.h"
#include "ui/StatusPanes.h"
#include "ui/WaveformPanel.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowSettings.h"

namespace {

// The screen most of this rectangle lies on; null when it lies on none (a screen unplugged
// since, another layout).
QScreen* ScreenUnder(const QRect& rect) {
    QScreen* best = nullptr;
    qint64 most = 0;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect shared = s->availableGeometry().intersected(rect);
        const qint64 area = qint64(shared.width()) * shared.height();
        if (shared.width() >= 100 && area > most) {
            best = s;
            most = area;
        }
    }
    return best;
}

}  // namespace

void CMainFrame::RestorePlacement() {
    const std::optional<WindowPlacement> saved = WindowPlacement::Read(WindowSettings::Geometry());
    if (!saved)
        return;
    // A maximised window comes back maximised over the size it had before.
    const QRect client = saved->maximized || saved->fullScreen ? saved->normal : saved->client;
    const QMargins frame = saved->FrameMargins();
    QScreen* landing = ScreenUnder(client.marginsAdded(frame));
    const bool lost = !landing;
    if (lost)
        landing = QGuiApplication::primaryScreen();
    if (!landing)
        return;
    const QRect room = landing->availableGeometry();
    QRect placed = BoundedPlacement(client, frame, room, SmallestSize());
    if (lost)
        placed.moveCenter(room.center());
    setGeometry(placed);
    if (saved->fullScreen)
        setWindowState(windowState() | Qt::WindowFullScreen);
    else if (saved->maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void CMainFrame::SavePlacement() {
    if (isVisible())
        WindowSettings::SetGeometry(saveGeometry());
}

QSize CMainFrame::SmallestSize() const {
    return sizeHint().expandedTo(minimumSizeHint());
}

void CMainFrame::FitToForm() {
    // The form's wish may have changed (a panel added, a font): the window's layout asks again.
    scroller->updateGeometry();
    // As large as the form asks, within the screen (adjustSize would stop at two thirds of it).
    const QSize room = screen() ? screen()->availableSize() : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (!isVisible()) {
        resize(SmallestSize().boundedTo(room));
        return;
    }
    // What the user made of the window stays while the form fits in it (New and Open come here).
    const QSize form = view->sizeHint();
    const QSize shown = scroller->viewport()->size();
    if (shown.width() >= form.width() && shown.height() >= form.height())
        return;
    const QSize target = size().expandedTo(SmallestSize()).boundedTo(room);
    if (target != size())
        resize(target);
}

void CMainFrame::ShowWaveform(bool shown) {
    // The window is taller or shorter by the panel; the form above keeps its height. A panel
    // that was given more height than it asks for gets it back when it shows again.
    int change = 0;
    if (isVisible() && !shown && waveformPanel->isVisible()) {
        hiddenPanelHeight = waveformPanel->height();
        change = -hiddenPanelHeight;
    } else if (shown) {
        change = std::max(hiddenPanelHeight, waveformPanel->sizeHint().height());
    }
    waveformPanel->setVisible(shown);
    WindowSettings::SetWaveformShown(shown);
    // Counted in the form's size at once, not only once the event loop has laid it out.
    view->layout()->invalidate();
    scroller->updateGeometry();
    if (!isVisible()) {
        FitToForm();
        return;
    }
    const int room = screen() ? screen()->availableSize().height() : QWIDGETSIZE_MAX;
    resize(width(), std::min(room, height() + change));
}

void CMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (isVisible())
        placementSaver->start();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (isVisible())
        placementSaver->start();
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    status->HoldRoom();
    // The bar's room counts before the window is first mapped, not in a resize just after.
    layout()->activate();
}
