#pragma once

#include <QDockWidget>
#include <QHash>
#include <QString>
#include <QUndoStack>

#include "document/SoundSet.h"

class QTreeWidget;
class QTreeWidgetItem;
class UiServices;

// 「効果音セット」: the sounds of a game beside the one document, in a set file (.pmrset) of their
// own. The list shows each readable line of the set (its sounds, and the lines that cannot be read,
// which are kept as they are); comments and blank lines stay in the file where they stand. The set
// has its own undo history and its own modified state, apart from the document's.
// Keys while the list has the focus: Del deletes, F2 renames, Alt+Up and Alt+Down move, Enter
// opens, Space plays, Ctrl+Z and Ctrl+Shift+Z undo and redo on the set's history.
class SoundSetPanel : public QDockWidget {
    Q_OBJECT
public:
    SoundSetPanel(UiServices& services, QWidget* parent = nullptr);

    const SoundSet& Set() const { return set; }
    QTreeWidget* List() const { return list; }
    QUndoStack& History() { return history; }
    QString Path() const { return path; }
    bool IsModified() const { return !history.isClean(); }

    // Adds a sound after the last line, selected.
    void AddSound(const QString& name, const QString& link);
    // Several, as one step of the history.
    void AddSounds(const QList<QPair<QString, QString>>& namesAndLinks);
    // Reads a set file in place of this one (after the save question); its unreadable lines are
    // said in one message, by number. False when it cannot be read (said too) or was cancelled.
    bool Open(const QString& file);
    bool ChooseAndOpen();
    bool Save();
    bool SaveAs();
    // The save question for a modified set: false when the user cancelled, or a save failed.
    bool MaybeSave();

    // The commands of the list's current row.
    void DeleteCurrent();
    void MoveCurrent(int by);
    void OpenCurrent();
    void PlayCurrent();
    // 「すべて書き出す」: every sound of the set into a file of its own, in a folder and format the
    // user chooses, on worker threads behind a progress dialog that can cancel; the outcome said
    // in one message. False when nothing was written for a name clash, a cancelled question or
    // an empty set; otherwise true, some files failing or not.
    bool ExportAll();
    void RetranslateUi();

signals:
    // An entry to open into the form, as a link is opened.
    void OpenRequested(const QString& link);
    void ModifiedChanged(bool modified);
    // While exporting: how many sounds are done (written or failed), each time one more is.
    void ExportProgressed(int done, int total);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Fits the columns first if they were last filled while the panel was not shown.
    void showEvent(QShowEvent* event) override;

private:
    friend class SetChange;
    // The whole set after a change, as one step of the history.
    void Change(const SoundSet& after, const QString& what);
    void Show(const SoundSet& shown);
    void Refresh();
    void Renamed(QTreeWidgetItem* item);
    void Dropped();
    // The lines shown in the list, by their index in set.lines.
    std::vector<std::size_t> ListedLines() const;
    int CurrentLine() const;

    struct Measured {
        QString word, length, peak, loudness, loudnessTip;
    };
    Measured Measure(const std::string& link);

    UiServices& services;
    QTreeWidget* list = nullptr;
    QUndoStack history;
    SoundSet set;
    QString path;
    QHash<QString, Measured> measured;  // by link: a sound is rendered once to be measured
    bool refreshing = false;
    // Fitting the columns measures their headings and cells, which loads the glyphs they use, and
    // the window starts with the panel hidden: a panel not shown has its columns fitted as it
    // shows, before it is drawn (their widths do not change its size).
    void FitColumns();
    bool columnsUnfitted = false;
};
