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

#include "CMainFrame.h"
#include "CPomuronDoc.h"
#include "CPomuronView.h"
#include "DocumentFile.h"
#include "FileMessage.h"
#include "UiServices.h"

namespace {

QString PathOf(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}
std::string BytesOf(const QString& path) {
    return QFile::encodeName(path).toStdString();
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
    QString path = PathOf(doc.GetPathName());
    return path.isEmpty() ? QString::fromUtf8(text::Untitled) : QFileInfo(path).fileName();
}

void CMainFrame::UpdateTitle() {
    setWindowTitle(DocumentTitle() + QStringLiteral(" - ") + QString::fromUtf8(text::AppTitle));
}

bool CMainFrame::SaveModified() {
    if (!doc.IsModified())
        return true;
    QString path = PathOf(doc.GetPathName());
    QString name = path.isEmpty() ? QString::fromUtf8(text::Untitled) : QDir::toNativeSeparators(path);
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

CMainFrame::OpenResult CMainFrame::OpenDocumentFile(const QString& pathIn) {
    if (view->IsExporting())
        return OpenResult::Cancelled;
    QString path = QFileInfo(pathIn).absoluteFilePath();
    // The document that shows this file already stays as it is, edits and all.
    if (!doc.GetPathName().empty() && QFileInfo(PathOf(doc.GetPathName())) == QFileInfo(path)) {
        return OpenResult::Opened;
    }
    if (!SaveModified())
        return OpenResult::Cancelled;

    Failure failure;
    if (!doc.OnOpenDocument(BytesOf(path), failure)) {
        const bool notADocument = failure.what == Failure::What::Format;
        QString message = notADocument ? QString::fromUtf8(kUnexpectedFileFormat)
                                       : FileMessage::For(FileMessage::Command::Open, path, failure);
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

bool CMainFrame::SaveTo(const QString& path) {
    Failure failure;
    if (!doc.OnSaveDocument(BytesOf(path), failure)) {
        services.Message(this, QString::fromUtf8(text::AppTitle),
                         FileMessage::For(FileMessage::Command::Save, path, failure), UiServices::Buttons::Ok,
                         UiServices::Icon::Warning);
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
    QString path = PathOf(doc.GetPathName());
    if (path.isEmpty())
        return SaveDocumentAs();
    return SaveTo(path);
}

bool CMainFrame::SaveDocumentAs() {
    if (view->IsExporting())
        return false;
    QString proposal = PathOf(doc.GetPathName());
    if (proposal.isEmpty()) {
        proposal = QString::fromUtf8(text::Untitled) + QStringLiteral(".") +
                   QString::fromUtf8(text::DocumentExtension);
    }
    UiServices::FileDialog dialog{QString::fromUtf8(text::SaveAsTitle), proposal, DocumentFilters(),
                                  QString::fromUtf8(text::DocumentExtension)};
    QString path = services.SaveFileName(this, dialog);
    if (path.isEmpty())
        return false;
    return SaveTo(QFileInfo(path).absoluteFilePath());
}

void CMainFrame::RebuildRecentMenu() {
    for (QAction* a : recentActions) {
        fileMenu->removeAction(a);
        a->deleteLater();
    }
    recentActions.clear();
    const QStringList& files = recentFiles.Files();
    recentPlaceholder->setVisible(files.isEmpty());
    for (int i = 0; i < files.size(); ++i) {
        QString shown = QDir::toNativeSeparators(files[i]).replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown), this);
        a->setStatusTip(QString::fromUtf8(TextOf(CommandId::FileMru1).prompt));
        a->setObjectName(QStringLiteral("command%1").arg(static_cast<int>(CommandId::FileMru1) + i));
        connect(a, &QAction::triggered, this, [this, i] { OpenRecent(i); });
        fileMenu->insertAction(recentPlaceholder, a);
        recentActions.append(a);
    }
}

void CMainFrame::OpenRecent(int index) {
    if (index < 0 || index >= recentFiles.Files().size())
        return;
    QString path = recentFiles.Files()[index];
    // An entry that no longer opens is dropped; one whose open the user cancelled stays.
    if (OpenDocumentFile(path) == OpenResult::Failed) {
        recentFiles.Remove(recentFiles.Files().indexOf(path));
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
