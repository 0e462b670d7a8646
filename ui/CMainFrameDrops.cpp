// Files dropped on the frame: a document opens in the window, a sound set in its panel.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "ui/CMainFrame.h"
#include "ui/DocumentFlow.h"
#include "ui/SoundSetPanel.h"

namespace {

// A dropped file is read, never taken: the drop is answered as a copy, whatever the source
// proposed, so that the source never deletes its file. A source that offers only a move is refused.
bool AnswerCopy(QDropEvent* event) {
    if (!(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return false;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

}  // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            AnswerCopy(event);
            return;
        }
    }
}

void CMainFrame::dragMoveEvent(QDragMoveEvent* event) {
    if (event->isAccepted())
        AnswerCopy(event);
}

void CMainFrame::dropEvent(QDropEvent* event) {
    // One document at a time: the first file dropped is opened.
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        if (!AnswerCopy(event))
            return;
        activateWindow();
        // Opened once the drop has been answered: the save question must not run inside it.
        QString path = url.toLocalFile();
        if (path.endsWith(QStringLiteral(".pmrset"), Qt::CaseInsensitive)) {
            QMetaObject::invokeMethod(
                soundSet, [this, path] { OpenSet(path); }, Qt::QueuedConnection);
            return;
        }
        QMetaObject::invokeMethod(
            flow, [this, path] { flow->OpenFile(path); }, Qt::QueuedConnection);
        return;
    }
}
