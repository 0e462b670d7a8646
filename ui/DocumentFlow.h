#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include "ui/RecentFileList.h"

class CPomuronDoc;
class QWidget;
class UiServices;

// What the File commands do with the one document, as a user meets them: the question before a
// modified document is replaced (MaybeSave), opening a file (Open), saving it (Save, SaveAs), a
// new document and the window's close. It keeps the recent-file list and tells what changed: the
// document was replaced (the form must show it), its name changed (the title), the list changed.
//
// Paths are kept as the system names them: a name that is not UTF-8 goes through the document
// and the recent-file list unharmed, and is decoded only to be shown.
class DocumentFlow : public QObject {
    Q_OBJECT
public:
    // How an open ended: the document shows the file; the user cancelled the save question; or
    // the file was refused (then the user has been told why).
    enum class OpenResult { Opened, Cancelled, Failed };

    DocumentFlow(CPomuronDoc& doc, UiServices& services, QWidget* dialogOwner);

    // While the sound is being exported the document must stay as it is: every command here
    // refuses (as if cancelled) until told otherwise.
    void SetBusy(bool on) { busy = on; }

    // Asks whether to save a modified document first. False when the user cancelled or the
    // save failed: the caller must then leave the document as it is.
    bool MaybeSave();
    bool New();
    OpenResult Open(const QByteArray& path);
    OpenResult OpenFile(const QString& path);
    // The Open dialog, then Open.
    void ChooseAndOpen();
    // A new, untitled document with the text and settings of a file (an example): the file itself
    // is never written by a later save, and does not join the recent-file list.
    OpenResult NewFrom(const QString& path);
    // A new, untitled document with the record of a link (or of an address holding one), its
    // sound rendered with the link's seed. A link that cannot be read is refused with a message
    // naming its bad part, before the save question.
    OpenResult OpenLink(const QString& link);
    // The link dialog, then OpenLink.
    void ChooseAndOpenLink();
    // Puts the link of the sound being heard on the clipboard (its seed that of the current
    // render); a record that no link carries is refused with a message naming the field.
    void CopyLink();
    // An entry of the recent-file list; one that no longer opens is dropped from it.
    void OpenRecent(const QByteArray& path);
    bool Save();
    bool SaveAs();
    // Before the window closes: false when it must stay; otherwise every job has ended.
    bool Close();

    // The file name for the title, or the untitled name.
    QString Title() const;
    RecentFileList& RecentFiles() { return recentFiles; }
    const RecentFileList& RecentFiles() const { return recentFiles; }

signals:
    void DocumentReplaced();
    // The document holds a link's sound now, in place of the one before.
    void LinkOpened();
    void TitleChanged();
    void RecentFilesChanged();

private:
    bool SaveTo(const QByteArray& path);

    CPomuronDoc& doc;
    UiServices& services;
    QWidget* owner;
    RecentFileList recentFiles;
    bool busy = false;
};
