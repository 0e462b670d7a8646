// The main frame's part as the document framework: New, Open, Save, Save As, the save question,
// the recent-file list, dropped files and the title.
#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "CMainFrame.h"
#include "CPomuronDoc.h"
#include "CPomuronView.h"
#include "DocumentFile.h"
#include "FileMessage.h"
#include "UiServices.h"

namespace {

// Paths are kept as the system names them: a name that is not UTF-8 survives the round trip
// through the document and the recent-file list, and is decoded only to be shown.
QString Shown(const QByteArray& path) {
    return QFile::decodeName(path);
}
QByteArray PathOf(const std::string& bytes) {
    return QByteArray::fromStdString(bytes);
}

// The path made absolute against the current folder; a name that decodes cleanly is also cleaned
// of "." and "..".
QByteArray AbsolutePath(const QByteArray& path) {
    QString text = QFile::decodeName(path);
    if (QFile::encodeName(text) == path)
        return QFile::encodeName(QFileInfo(text).absoluteFilePath());
    if (path.startsWith('/'))
        return path;
    return QFile::encodeName(QDir::currentPath()) + '/' + path;
}

// Two names of one file: the same once links and "." are resolved, or the same bytes.
bool SameFile(const QByteArray& a, const QByteArray& b) {
    char realA[PATH_MAX], realB[PATH_MAX];
    if (::realpath(a.constData(), realA) && ::realpath(b.constData(), realB))
        return std::strcmp(realA, realB) == 0;
    return a == b;
}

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

QStringList DocumentFilters() {
    return {QString::fromUtf8(text::DocumentFilter), QString::fromUtf8(text::AllFilesFilter)};
}

}  // namespace

QString CMainFrame::DocumentTitle() const {
    QByteArray path = PathOf(doc.GetPathName());
    return path.isEmpty() ? QString::fromUtf8(text::Untitled) : Shown(path.mid(path.lastIndexOf('/') + 1));
}

void CMainFrame::UpdateTitle() {
    setWindowTitle(DocumentTitle() + QStringLiteral(" - ") + QString::fromUtf8(text::AppTitle));
}

bool CMainFrame::SaveModified() {
    if (!doc.IsModified())
        return true;
    QByteArray path = PathOf(doc.GetPathName());
    QString name = path.isEmpty() ? QString::fromUtf8(text::Untitled) : QDir::toNativeSeparators(Shown(path));
    switch (services.Message(this, QString::fromUtf8(text::AppTitle),
                             QString::fromUtf8(text::SaveChanges).arg(name), UiServices::Buttons::YesNoCancel,
                             UiServices::Icon::Warning)) {
        case UiServices::Answer::Yes:
            return SaveDocument();
        case UiServices::Answer::No:
            return true;
        default:
            return false;
    }
}

bool CMainFrame::NewDocument() {
    if (view->IsExporting() || !SaveModified())
        return false;
    doc.OnNewDocument();
    view->OnInitialUpdate();
    UpdateTitle();
    return true;
}

void CMainFrame::OnFileOpen() {
    UiServices::FileDialog dialog{QString::fromUtf8(text::OpenTitle), QString(), DocumentFilters(),
                                  QString::fromUtf8(text::DocumentExtension)};
    QString path = services.OpenFileName(this, dialog);
    if (!path.isEmpty())
        OpenDocumentFile(path);
}

CMainFrame::OpenResult CMainFrame::OpenDocumentFile(const QString& path) {
    return OpenDocumentPath(QFile::encodeName(path));
}

CMainFrame::OpenResult CMainFrame::OpenDocumentPath(const QByteArray& pathIn) {
    if (view->IsExporting())
        return OpenResult::Cancelled;
    QByteArray path = AbsolutePath(pathIn);
    // The document that shows this file already stays as it is, edits and all.
    if (!doc.GetPathName().empty() && SameFile(PathOf(doc.GetPathName()), path))
        return OpenResult::Opened;
    if (!SaveModified())
        return OpenResult::Cancelled;

    Failure failure;
    if (!doc.OnOpenDocument(path.toStdString(), failure)) {
        const bool notADocument = failure.what == Failure::What::Format;
        QString message = notADocument ? QString::fromUtf8(kUnexpectedFileFormat)
                                       : FileMessage::For(FileMessage::Command::Open, Shown(path), failure);
        services.Message(this, QString::fromUtf8(text::AppTitle), message, UiServices::Buttons::Ok,
                         UiServices::Icon::Warning);
        // A file that is not a document has been half read: the document starts anew. A file
        // that could not be read at all has left it as it was.
        if (notADocument) {
            doc.OnNewDocument();
            view->OnInitialUpdate();
            UpdateTitle();
        }
        return OpenResult::Failed;
    }
    recentFiles.Add(path);
    RebuildRecentMenu();
    view->OnInitialUpdate();
    UpdateTitle();
    return OpenResult::Opened;
}

bool CMainFrame::SaveTo(const QByteArray& path) {
    Failure failure;
    if (!doc.OnSaveDocument(path.toStdString(), failure)) {
        services.Message(this, QString::fromUtf8(text::AppTitle),
                         FileMessage::For(FileMessage::Command::Save, Shown(path), failure),
                         UiServices::Buttons::Ok, UiServices::Icon::Warning);
        return false;
    }
    recentFiles.Add(path);
    RebuildRecentMenu();
    UpdateTitle();
    return true;
}

bool CMainFrame::SaveDocument() {
    if (view->IsExporting())
        return false;
    QByteArray path = PathOf(doc.GetPathName());
    if (path.isEmpty())
        return SaveDocumentAs();
    return SaveTo(path);
}

bool CMainFrame::SaveDocumentAs() {
    if (view->IsExporting())
        return false;
    QString proposal = Shown(PathOf(doc.GetPathName()));
    if (proposal.isEmpty()) {
        proposal = QString::fromUtf8(text::Untitled) + QStringLiteral(".") +
                   QString::fromUtf8(text::DocumentExtension);
    }
    UiServices::FileDialog dialog{QString::fromUtf8(text::SaveAsTitle), proposal, DocumentFilters(),
                                  QString::fromUtf8(text::DocumentExtension)};
    QString path = services.SaveFileName(this, dialog);
    if (path.isEmpty())
        return false;
    return SaveTo(AbsolutePath(QFile::encodeName(path)));
}

void CMainFrame::RebuildRecentMenu() {
    for (QAction* a : recentActions) {
        fileMenu->removeAction(a);
        a->deleteLater();
    }
    recentActions.clear();
    const QStringList files = recentFiles.Files();
    recentPlaceholder->setVisible(files.isEmpty());
    for (int i = 0; i < files.size(); ++i) {
        QString shown = QDir::toNativeSeparators(files[i]).replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), this);
        a->setStatusTip(QString::fromUtf8(TextOf(CommandId::FileMru1).prompt));
        a->setObjectName(QStringLiteral("command%1").arg(static_cast<int>(CommandId::FileMru1) + i));
        QByteArray path = recentFiles.Paths()[i];
        connect(a, &QAction::triggered, this, [this, path] { OpenRecent(path); });
        fileMenu->insertAction(recentPlaceholder, a);
        recentActions.append(a);
    }
}

void CMainFrame::OpenRecent(const QByteArray& path) {
    // An entry that no longer opens is dropped; one whose open the user cancelled stays.
    if (OpenDocumentPath(path) == OpenResult::Failed) {
        recentFiles.Remove(path);
        RebuildRecentMenu();
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (view->IsExporting() || !SaveModified()) {
        event->ignore();
        return;
    }
    doc.OnCloseDocument();
    event->accept();
}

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
        QTimer::singleShot(0, this, [this, path] { OpenDocumentFile(path); });
        return;
    }
}
