#pragma once

#include <QList>
#include <QMainWindow>
#include <QMap>

#include "WindowCommands.h"

class CPomuronDoc;
class CPomuronView;
class CWaveformPanel;
class DocumentFlow;
class FormScrollArea;
class HelpManual;
class QAction;
class QMenu;
class QToolBar;
class StatusPanes;
class UiServices;

// The main window: menus, toolbar and status bar around the form view on the one document. The
// frame owns every action and sets their states from what the view answers; the view tells what
// changed through its signals and never reaches back. The File commands go through the document
// flow, Help through the manual. Files dropped on the window are opened.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    CMainFrame(CPomuronDoc& doc, UiServices& services, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CPomuronView* View() const { return view; }
    CWaveformPanel* WaveformPanel() const { return waveformPanel; }
    DocumentFlow& Flow() const { return *flow; }
    HelpManual& Manual() const { return *manual; }
    QAction* Action(CommandId id) const { return actions.value(id); }
    QToolBar* ToolBar() const { return toolBar; }
    // The status bar's message pane.
    QString MessageText() const;

    // Shrinks the window so that its client area is no larger than the form; never grows it.
    // Before the window is shown: as large as the form asks, within the screen.
    void FitToForm();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void ConnectCommands();
    void ConnectView();
    void UpdateActionStates();
    void UpdateTitle();
    void RebuildRecentMenu();

    CPomuronDoc& doc;
    CPomuronView* view = nullptr;
    CWaveformPanel* waveformPanel = nullptr;
    FormScrollArea* scroller = nullptr;
    DocumentFlow* flow = nullptr;
    HelpManual* manual = nullptr;
    StatusPanes* status = nullptr;
    QToolBar* toolBar = nullptr;
    QMenu* fileMenu = nullptr;
    QAction* recentPlaceholder = nullptr;
    QList<QAction*> recentActions;
    QMap<CommandId, QAction*> actions;
};
