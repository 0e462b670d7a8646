#pragma once

#include <QMainWindow>
#include <QMap>
#include <QStringList>

#include "Commands.h"
#include "KeyLockState.h"
#include "RecentFileList.h"

class CPomuronDoc;
class CPomuronView;
class QAction;
class QLabel;
class QMenu;
class FormScrollArea;
class QToolBar;
class UiServices;

// The main window: menus, toolbar, status bar and the form view on the one document. It also
// plays the part of the document framework: New, Open, Save and Save As with the question before
// a modified document is replaced, the recent-file list, dropped files and the title.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // How an open ended: the document shows the file; the user cancelled the save question; or
    // the file was refused (then the user has been told why).
    enum class OpenResult { Opened, Cancelled, Failed };

    CMainFrame(CPomuronDoc& doc, UiServices& services, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CPomuronView* View() const { return view; }
    UiServices& Services() const { return services; }
    QAction* Action(CommandId id) const { return actions.value(id); }
    QToolBar* ToolBar() const { return toolBar; }
    const RecentFileList& RecentFiles() const { return recentFiles; }

    // The status bar's message pane.
    void SetMessageText(const QString& message);
    QString MessageText() const;
    // A notice that stays in the status bar for a while, over the message pane.
    void ShowNotice(const QString& notice);

    bool NewDocument();
    OpenResult OpenDocumentFile(const QString& path);
    // The same for a path as the system names it (a command-line argument need not be UTF-8).
    OpenResult OpenDocumentPath(const QByteArray& path);
    bool SaveDocument();
    bool SaveDocumentAs();
    // Asks whether to save a modified document first. False when the user cancelled or the
    // save failed: the caller must then leave the document as it is.
    bool SaveModified();
    void UpdateTitle();
    // The file name shown in the title, or the untitled name.
    QString DocumentTitle() const;

    // Folders in which Help looks for index.html, in order. By default the "document" folder
    // beside the program, then the one in the installed data folder.
    void SetManualFolders(const QStringList& folders) { manualFolders = folders; }
    const QStringList& ManualFolders() const { return manualFolders; }
    void OnHelp();

    // Shrinks the window so that its client area is no larger than the form; never grows it.
    void FitToForm();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QAction* MakeAction(CommandId id, const QString& iconName = QString());
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void RebuildRecentMenu();
    void OpenRecent(const QByteArray& path);
    void OnFileOpen();
    void UpdateIndicators();
    void FitMessagePane();
    void ShowHelpError(const QString& message);
    bool SaveTo(const QByteArray& path);

    CPomuronDoc& doc;
    UiServices& services;
    CPomuronView* view = nullptr;
    FormScrollArea* scroller = nullptr;
    QToolBar* toolBar = nullptr;
    QMenu* fileMenu = nullptr;
    QAction* recentPlaceholder = nullptr;
    QList<QAction*> recentActions;
    QMap<CommandId, QAction*> actions;
    QLabel* messagePane = nullptr;
    struct Indicator {
        KeyLockState::Lock lock;
        QLabel* pane;
    };
    QList<Indicator> indicators;
    KeyLockState keyLocks;
    int indicatorTimer = 0;
    RecentFileList recentFiles;
    QStringList manualFolders;
};
