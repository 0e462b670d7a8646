#pragma once

#include <QList>
#include <QMainWindow>
#include <QMap>

#include "ui/UiLanguage.h"
#include "ui/WindowCommands.h"

class CPomuronDoc;
class CPomuronView;
class WaveformPanel;
class DocumentFlow;
class SoundExplorer;
class SoundSetPanel;
class FormScrollArea;
class HelpManual;
class QAction;
class QMenu;
class QTimer;
class QToolBar;
class StatusPanes;
class UiServices;

// The main window: menus, toolbar and status bar around the form view on the one document. The
// frame owns every action and sets their states from what the view answers; the view tells what
// changed through its signals and never reaches back. The File commands go through the document
// flow, Help through the manual. Files dropped on the window are opened. Its sources are split
// by concern: CMainFrame.cpp (making and texts), CMainFrameMenus.cpp, CMainFrameCommands.cpp,
// CMainFramePlacement.cpp, CMainFrameDrops.cpp.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    CMainFrame(CPomuronDoc& doc, UiServices& services, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CPomuronView* View() const { return view; }
    ::WaveformPanel* WaveformPanel() const { return waveformPanel; }
    DocumentFlow& Flow() const { return *flow; }
    HelpManual& Manual() const { return *manual; }
    SoundExplorer& Explorer() const { return *explorer; }
    SoundSetPanel* SetPanel() const { return soundSet; }
    // A set file into the set panel, shown (after the set's save question); false when it was not
    // opened (said in a message) or the question was cancelled.
    bool OpenSet(const QString& path);
    // The File menu's サンプル submenu (one submenu a group, filled when it first opens).
    QMenu* SamplesMenu() const { return samplesMenu; }
    // Where サンプル finds the examples (DefaultExampleFolders at first); before it first opens.
    void SetExampleFolders(const QStringList& folders);
    QAction* Action(CommandId id) const { return actions.value(id); }
    QToolBar* ToolBar() const { return toolBar; }
    // The status bar's message pane.
    QString MessageText() const;

    // Before the window is shown: its smallest size, within the screen. Once shown, the user's
    // size stays while the form fits in it; a form that no longer fits gets the room it needs.
    void FitToForm();

    // The size and place the window last had (kept in the settings while it changes), within
    // the screen it opens on, and centred on the primary screen when it would open off every
    // screen. What cannot be read whole leaves the window at its smallest size. Before the
    // window is shown.
    void RestorePlacement();

    // The smallest size that shows the whole form with no scroll bar, the waveform panel
    // included while it is shown.
    QSize SmallestSize() const;

    // Checks the language's entry in View → 言語.
    void ShowLanguage(UiLanguage::Language language);

signals:
    // The user chose a language in View → 言語.
    void LanguageRequested(UiLanguage::Language language);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void ConnectCommands();
    void ConnectView();
    void UpdateActionStates();
    void ShowVaryState();
    void UpdateTitle();
    void RebuildRecentMenu();
    void BuildSamplesMenu();
    void RetranslateSamples();
    void ConnectExplorer();
    // Romaji input and its offer: said over the message, with a button, while the text is romaji
    // letters that it would make kana.
    void ConnectRomaji();
    void ShowRomajiOffer(bool offered);
    // Every text of the frame, in the window's language; the menus' and the toolbar's.
    void RetranslateUi();
    void RetranslateMenus();
    QStringList StatusTexts() const;
    void SavePlacement();
    // View → 波形: the window grows or shrinks by the panel, the form keeps its height.
    void ShowWaveform(bool shown);
    // 「セットに追加」: the sound being heard, with its link, named after its word; with variations,
    // 「ゆらしてセットに追加」: that many variations of it instead.
    void AddToSet(int variations);
    // F6 and Shift+F6: the focus to the next or previous shown pane (the form, the waveform, the set).
    void MoveToPane(int step);

    CPomuronDoc& doc;
    UiServices& services;
    CPomuronView* view = nullptr;
    ::WaveformPanel* waveformPanel = nullptr;
    FormScrollArea* scroller = nullptr;
    DocumentFlow* flow = nullptr;
    HelpManual* manual = nullptr;
    SoundExplorer* explorer = nullptr;
    SoundSetPanel* soundSet = nullptr;
    QMenu* samplesMenu = nullptr;
    QStringList exampleFolders;
    QList<QPair<QMenu*, QString>> sampleGroups;  // each group's submenu and folder name
    StatusPanes* status = nullptr;
    QToolBar* toolBar = nullptr;
    QMenu* fileMenu = nullptr;
    QList<QMenu*> menus;  // in the order of the menu bar
    QMenu* languageMenu = nullptr;
    QAction* japanese = nullptr;
    QAction* english = nullptr;
    QAction* recentPlaceholder = nullptr;
    QList<QAction*> recentActions;
    QMap<CommandId, QAction*> actions;
    bool romajiOffered = false;
    // Writes the window's place a moment after it last changed: a run that is killed keeps it.
    QTimer* placementSaver = nullptr;
    // The height the panel had when it was last hidden, given back when it shows again.
    int hiddenPanelHeight = 0;
};
