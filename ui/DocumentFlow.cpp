/*
 * Carries the file and link commands through to the document and reports failures to the user.
 * Paths reach the document as bytes in the file system's encoding and are decoded for display, so
 * a name that does not decode can still be opened. Commands that replace the document first pass
 * MaybeSave, which may itself run Save, and emit a signal once the new content is in place. While
 * busy is set, opening, saving and closing are refused.
 */
#include "ui/DocumentFlow.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "document/CPomuronDoc.h"
#include "document/DocumentFile.h"
#include "document/LinkText.h"
#include "ui/FileMessage.h"
#include "ui/UiServices.h"
#include "ui/WindowTexts.h"

namespace {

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
    // Equal bytes after the round trip prove that decoding lost nothing. Otherwise QFileInfo would
    // work on a different name, so the raw bytes are kept and joined to the folder by hand: in
    // /tmp, "x" becomes "/tmp/x".
    if (QFile::encodeName(text) == path)
        return QFile::encodeName(QFileInfo(text).absoluteFilePath());
    if (path.startsWith('/'))
        return path;
    return QFile::encodeName(QDir::currentPath()) + '/' + path;
}

// Two names of one file: the same once links and "." are resolved, or the same bytes.
bool SameFile(const QByteArray& a, const QByteArray& b) {
    char realA[PATH_MAX], realB[PATH_MAX];
    // realpath fails for a file that does not exist; then just the bytes can be compared. Its
    // buffers must hold PATH_MAX bytes.
    if (::realpath(a.constData(), realA) && ::realpath(b.constData(), realB))
        return std::strcmp(realA, realB) == 0;
    return a == b;
}

QStringList DocumentFilters() {
    return {text::Tr(text::DocumentFilter), text::Tr(text::AllFilesFilter)};
}

}  // namespace

// The widget that owns the dialogs is also the QObject parent, so it deletes this object along
// with itself.
DocumentFlow::DocumentFlow(CPomuronDoc& docIn, UiServices& servicesIn, QWidget* dialogOwner)
    : QObject(dialogOwner), doc(docIn), services(servicesIn), owner(dialogOwner) {}

QString DocumentFlow::Title() const {
    QByteArray path = PathOf(doc.GetPathName());
    // "/tmp/a.pmr" gives "a.pmr". Without a slash lastIndexOf is -1, and mid(0) takes the whole
    // name.
    return path.isEmpty() ? text::Tr(text::Untitled) : Shown(path.mid(path.lastIndexOf('/') + 1));
}

// True means that the caller may go on and replace or close the document; an unmodified one passes
// without a question.
bool DocumentFlow::MaybeSave() {
    if (!doc.IsModified())
        return true;
    QByteArray path = PathOf(doc.GetPathName());
    QString name = path.isEmpty() ? text::Tr(text::Untitled) : QDir::toNativeSeparators(Shown(path));
    // Save is handed over as a callback, so an untitled document gets the Save As dialog from
    // within the question.
    return services.MaybeSave(owner, name, [this] { return Save(); });
}

bool DocumentFlow::New() {
    // busy is tested first, so that a command about to be refused does not ask about saving.
    if (busy || !MaybeSave())
        return false;
    doc.OnNewDocument();
    emit DocumentReplaced();
    return true;
}

void DocumentFlow::ChooseAndOpen() {
    UiServices::FileDialog dialog{text::Tr(text::OpenTitle), QString(), DocumentFilters(),
                                  text::Tr(text::DocumentExtension)};
    QString path = services.OpenFileName(owner, dialog);
    if (!path.isEmpty())
        OpenFile(path);
}

DocumentFlow::OpenResult DocumentFlow::OpenFile(const QString& path) {
    return Open(QFile::encodeName(path));
}

DocumentFlow::OpenResult DocumentFlow::Open(const QByteArray& pathIn) {
    if (busy)
        return OpenResult::Cancelled;
    // Made absolute before it is compared, opened and listed, so that the recent entry still holds
    // when the current folder changes.
    QByteArray path = AbsolutePath(pathIn);
    // The document that shows this file already stays as it is, edits and all.
    if (!doc.GetPathName().empty() && SameFile(PathOf(doc.GetPathName()), path))
        return OpenResult::Opened;
    if (!MaybeSave())
        return OpenResult::Cancelled;

    Failure failure;
    if (!doc.OnOpenDocument(path.toStdString(), failure)) {
        const bool notADocument = failure.what == Failure::What::Format;
        services.Message(owner, text::Tr(text::AppTitle),
                         FileMessage::For(FileMessage::Command::Open, Shown(path), failure),
                         UiServices::Buttons::Ok, UiServices::Icon::Warning);
        // A file that is not a document has been half read: the document starts anew. A file
        // that could not be read at all has left it as it was.
        if (notADocument) {
            doc.OnNewDocument();
            emit DocumentReplaced();
        }
        return OpenResult::Failed;
    }
    recentFiles.Add(path);
    emit RecentFilesChanged();
    emit DocumentReplaced();
    return OpenResult::Opened;
}

DocumentFlow::OpenResult DocumentFlow::NewFrom(const QString& path) {
    if (busy || !MaybeSave())
        return OpenResult::Cancelled;
    // Read into a local record first: unlike in Open, a file that fails halfway leaves the
    // document untouched.
    SynthSettings loaded = NewDocumentSettings();
    if (Failure failure = ReadDocumentFile(QFile::encodeName(path).toStdString(), loaded)) {
        services.Message(owner, text::Tr(text::AppTitle),
                         FileMessage::For(FileMessage::Command::Open, path, failure), UiServices::Buttons::Ok,
                         UiServices::Icon::Warning);
        return OpenResult::Failed;
    }
    // The document is not given the path, nor is the file added to the recent ones: its content
    // serves as the start of a new document.
    doc.OnNewDocument();
    doc.OpenRecord(loaded);
    emit DocumentReplaced();
    return OpenResult::Opened;
}

DocumentFlow::OpenResult DocumentFlow::OpenLink(const QString& link) {
    if (busy)
        return OpenResult::Cancelled;
    SynthSettings record;
    std::uint32_t seed = 0;
    std::string part;
    // A result that tests true is a failure. The link is read before MaybeSave, so an unreadable
    // one does not make the user decide about unsaved edits.
    if (RecordOfLink(link.trimmed().toStdString(), record, seed, &part)) {
        services.Message(owner, text::Tr(text::AppTitle),
                         text::Tr(text::LinkUnreadable).arg(QString::fromStdString(part)),
                         UiServices::Buttons::Ok, UiServices::Icon::Warning);
        return OpenResult::Failed;
    }
    if (!MaybeSave())
        return OpenResult::Cancelled;
    doc.OnNewDocument();
    doc.OpenRecord(record);
    doc.SetNextJobSeed(seed);
    // Emitted in place of DocumentReplaced, so a listener that must learn of each new document
    // needs both signals.
    emit LinkOpened();
    return OpenResult::Opened;
}

void DocumentFlow::ChooseAndOpenLink() {
    const QString link =
        services.AskText(owner, text::Tr(text::OpenLinkTitle), text::Tr(text::OpenLinkLabel));
    // A blank answer ends the command quietly instead of being reported as an unreadable link.
    if (!link.trimmed().isEmpty())
        OpenLink(link);
}

void DocumentFlow::CopyLink() {
    std::string link;
    // Without a current seed the link carries 0. On failure the clipboard keeps its content, and
    // the message names the detail up to its first space or colon: "Pitch: too high" gives
    // "Pitch", and a detail with neither is shown whole.
    if (Failure failure = LinkOfRecord(doc.Settings(), doc.CurrentJobSeed().value_or(0), link)) {
        // The detail begins with the field's name.
        const std::string field = failure.detail.substr(0, failure.detail.find_first_of(" :"));
        services.Message(owner, text::Tr(text::AppTitle),
                         text::Tr(text::LinkNotMade).arg(QString::fromStdString(field)),
                         UiServices::Buttons::Ok, UiServices::Icon::Warning);
        return;
    }
    QApplication::clipboard()->setText(QString::fromStdString(link));
}

void DocumentFlow::OpenRecent(const QByteArray& path) {
    // One whose open the user cancelled stays.
    if (Open(path) == OpenResult::Failed) {
        // Removed under the bytes the list supplied, not under the absolute path that Open made of
        // them. Open also answers Cancelled while busy, so that does not cost an entry.
        recentFiles.Remove(path);
        emit RecentFilesChanged();
    }
}

// Does not test busy itself; Save and SaveAs do so before they call it. The result travels back
// through Save to MaybeSave, so it must be true only once the file is written.
bool DocumentFlow::SaveTo(const QByteArray& path) {
    Failure failure;
    if (!doc.OnSaveDocument(path.toStdString(), failure)) {
        services.Message(owner, text::Tr(text::AppTitle),
                         FileMessage::For(FileMessage::Command::Save, Shown(path), failure),
                         UiServices::Buttons::Ok, UiServices::Icon::Warning);
        return false;
    }
    recentFiles.Add(path);
    emit RecentFilesChanged();
    // The content is unchanged, so DocumentReplaced is not emitted; the name may be new after
    // SaveAs.
    emit TitleChanged();
    return true;
}

bool DocumentFlow::Save() {
    if (busy)
        return false;
    QByteArray path = PathOf(doc.GetPathName());
    if (path.isEmpty())
        return SaveAs();
    return SaveTo(path);
}

bool DocumentFlow::SaveAs() {
    if (busy)
        return false;
    QString proposal = Shown(PathOf(doc.GetPathName()));
    if (proposal.isEmpty()) {
        // A new document has no path to propose, so the untitled name gets the extension, as in
        // "無題.pmr".
        proposal = text::Tr(text::Untitled) + QStringLiteral(".") + text::Tr(text::DocumentExtension);
    }
    UiServices::FileDialog dialog{text::Tr(text::SaveAsTitle), proposal, DocumentFilters(),
                                  text::Tr(text::DocumentExtension)};
    QString path = services.SaveFileName(owner, dialog);
    // No name chosen counts as not saved, which also tells a MaybeSave that came here through
    // Save.
    if (path.isEmpty())
        return false;
    return SaveTo(AbsolutePath(QFile::encodeName(path)));
}

// False means that the document is still open, so the caller must not go on closing.
bool DocumentFlow::Close() {
    if (busy || !MaybeSave())
        return false;
    doc.OnCloseDocument();
    return true;
}
