// What the frame's commands do: each action connected to the part that carries it out, and
// the states of the actions from what those parts answer.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "document/CPomuronDoc.h"
#include "document/LinkText.h"
#include "document/SoundIdeas.h"
#include "platform/Cp932.h"
#include "ui/CMainFrame.h"
#include "ui/CPomuronView.h"
#include "ui/DocumentFlow.h"
#include "ui/EditCommands.h"
#include "ui/HelpManual.h"
#include "ui/KanaEdit.h"
#include "ui/SoundCommands.h"
#include "ui/SoundExplorer.h"
#include "ui/SoundSetPanel.h"
#include "ui/StatusPanes.h"
#include "ui/UiServices.h"
#include "ui/WaveformPanel.h"
#include "ui/WindowSettings.h"
#include "ui/WindowTexts.h"

void CMainFrame::ConnectCommands() {
    auto on = [this](CommandId id, auto receiver, auto slot) {
        connect(Action(id), &QAction::triggered, receiver, slot);
    };
    on(CommandId::FileNew, flow, &DocumentFlow::New);
    on(CommandId::FileOpen, flow, &DocumentFlow::ChooseAndOpen);
    on(CommandId::FileOpenLink, flow, &DocumentFlow::ChooseAndOpenLink);
    on(CommandId::EditCopyLink, flow, &DocumentFlow::CopyLink);
    connect(view, &CPomuronView::LinkPasted, flow, &DocumentFlow::OpenLink);
    on(CommandId::FileSave, flow, &DocumentFlow::Save);
    on(CommandId::FileSaveAs, flow, &DocumentFlow::SaveAs);
    on(CommandId::AppExit, this, &QWidget::close);
    on(CommandId::SetOpen, this, [this] {
        if (soundSet->ChooseAndOpen())
            Action(CommandId::ViewSoundSet)->setChecked(true);
    });
    on(CommandId::SetSave, soundSet, &SoundSetPanel::Save);
    on(CommandId::SetSaveAs, soundSet, &SoundSetPanel::SaveAs);
    on(CommandId::SetExportAll, soundSet, &SoundSetPanel::ExportAll);
    // The list's own menu: the set's commands that need no current row.
    soundSet->List()->setContextMenuPolicy(Qt::ActionsContextMenu);
    soundSet->List()->addActions({Action(CommandId::SetAdd), Action(CommandId::SetExportAll)});
    on(CommandId::SetAdd, this, [this] { AddToSet(0); });
    on(CommandId::SetVary, this, [this] {
        const int count = services.AskCount(this, Translated(SpecOf(CommandId::SetVary).tip),
                                            text::Tr(text::VariationCount), 3, 1, 100);
        if (count > 0)
            AddToSet(count);
    });
    connect(soundSet, &SoundSetPanel::OpenRequested, flow, &DocumentFlow::OpenLink);
    QAction* setToggle = Action(CommandId::ViewSoundSet);
    connect(setToggle, &QAction::toggled, this, [this](bool shown) {
        soundSet->setVisible(shown);
        WindowSettings::SetSoundSetShown(shown);
    });
    // The panel's own close button hides it: the menu's check mark follows.
    connect(soundSet, &QDockWidget::visibilityChanged, this, [this, setToggle](bool) {
        if (!isMinimized() && isVisible() && !soundSet->isFloating())
            setToggle->setChecked(!soundSet->isHidden());
    });
    on(CommandId::Help, manual, &HelpManual::Open);
    on(CommandId::NextPane, this, [this] { MoveToPane(1); });
    on(CommandId::PrevPane, this, [this] { MoveToPane(-1); });

    SoundCommands* sound = &view->Sound();
    on(CommandId::Play, sound, &SoundCommands::Play);
    on(CommandId::Stop, sound, &SoundCommands::Stop);
    on(CommandId::PlayImmediately, sound, &SoundCommands::TogglePlayImmediately);
    on(CommandId::ConvertToWave, sound, &SoundCommands::ConvertToWave);
    EditCommands* editing = &view->Editing();
    on(CommandId::EditCopy, editing, &EditCommands::Copy);
    on(CommandId::EditCut, editing, &EditCommands::Cut);
    on(CommandId::EditPaste, editing, &EditCommands::Paste);
    on(CommandId::EditUndo, editing, &EditCommands::Undo);
    on(CommandId::SelectAll, editing, &EditCommands::SelectAll);

    QAction* toolbarToggle = Action(CommandId::ViewToolbar);
    connect(toolbarToggle, &QAction::toggled, toolBar, &QWidget::setVisible);
    // Closing a floating toolbar hides it: keep the menu's check mark true to that.
    connect(toolBar, &QToolBar::visibilityChanged, this, [this, toolbarToggle](bool visible) {
        if (!isMinimized() && isVisible())
            toolbarToggle->setChecked(visible);
    });
    connect(Action(CommandId::ViewStatusBar), &QAction::toggled, statusBar(), &QWidget::setVisible);
    connect(Action(CommandId::ViewWaveform), &QAction::toggled, this, &CMainFrame::ShowWaveform);

    connect(flow, &DocumentFlow::DocumentReplaced, this, [this] {
        view->OnInitialUpdate();
        UpdateTitle();
    });
    connect(flow, &DocumentFlow::LinkOpened, this, [this] {
        view->OnInitialUpdate();
        UpdateTitle();
    });
    connect(flow, &DocumentFlow::TitleChanged, this, &CMainFrame::UpdateTitle);
    connect(flow, &DocumentFlow::RecentFilesChanged, this, &CMainFrame::RebuildRecentMenu);
}

void CMainFrame::ConnectExplorer() {
    auto run = [this](CommandId id, auto slot) { connect(Action(id), &QAction::triggered, explorer, slot); };
    run(CommandId::HistoryBack, &SoundExplorer::GoBack);
    run(CommandId::HistoryForward, &SoundExplorer::GoForward);
    run(CommandId::Suggest, &SoundExplorer::Suggest);
    run(CommandId::Vary, &SoundExplorer::Vary);
    connect(explorer, &SoundExplorer::StatesChanged, this, &CMainFrame::UpdateActionStates);
}

void CMainFrame::ConnectRomaji() {
    KanaEdit* box = view->TextBox();
    QAction* romaji = Action(CommandId::RomajiInput);
    QAction* katakana = Action(CommandId::KatakanaInput);
    romaji->setChecked(WindowSettings::RomajiInput());
    katakana->setChecked(WindowSettings::KatakanaInput());
    box->SetRomajiInput(romaji->isChecked());
    box->SetKatakanaInput(katakana->isChecked());
    connect(romaji, &QAction::toggled, this, [this, box](bool on) {
        box->SetRomajiInput(on);
        WindowSettings::SetRomajiInput(on);
        view->UpdateControlStates();  // the offer goes, or comes back
        // What was typed before it was turned on is romaji too.
        if (on)
            view->ConvertRomajiText();
    });
    connect(katakana, &QAction::toggled, this, [box](bool on) {
        box->SetKatakanaInput(on);
        WindowSettings::SetKatakanaInput(on);
    });
    connect(view, &CPomuronView::RomajiOffered, this, &CMainFrame::ShowRomajiOffer);
    connect(status->OfferButton(), &QToolButton::clicked, romaji, [romaji] { romaji->setChecked(true); });
}

void CMainFrame::ShowRomajiOffer(bool offered) {
    const QString offer = text::Tr(text::RomajiOffer);
    if (offered)
        statusBar()->showMessage(offer);
    else if (statusBar()->currentMessage() == offer)
        statusBar()->clearMessage();  // the offer's words only, not a notice shown since
    romajiOffered = offered;
    status->ShowOffer(offered);
}

void CMainFrame::UpdateActionStates() {
    const CPomuronView::CommandStates s = view->Commands();
    Action(CommandId::Play)->setEnabled(s.play);
    Action(CommandId::ConvertToWave)->setEnabled(s.play);
    Action(CommandId::SetAdd)->setEnabled(s.play);
    Action(CommandId::SetVary)->setEnabled(s.play);
    Action(CommandId::PlayImmediately)->setEnabled(s.play);
    Action(CommandId::PlayImmediately)->setChecked(s.playImmediately);
    Action(CommandId::Stop)->setEnabled(s.stop);
    Action(CommandId::EditCopy)->setEnabled(s.copy);
    Action(CommandId::EditCut)->setEnabled(s.cut);
    Action(CommandId::EditPaste)->setEnabled(s.paste);
    Action(CommandId::EditUndo)->setEnabled(s.undo);
    Action(CommandId::SelectAll)->setEnabled(s.selectAll);
    Action(CommandId::HistoryBack)->setEnabled(explorer->CanGoBack());
    Action(CommandId::HistoryForward)->setEnabled(explorer->CanGoForward());
    Action(CommandId::Suggest)->setEnabled(explorer->CanExplore());
    ShowVaryState();
}

void CMainFrame::ShowVaryState() {
    // Disabled for a text that makes no sound, with a prompt that says so rather than what it would
    // do; an empty text needs no telling.
    QAction* vary = Action(CommandId::Vary);
    vary->setEnabled(explorer->CanVary());
    const bool noSound = explorer->CanExplore() && !explorer->CanVary() && doc.GetText()[0] != '\0';
    vary->setStatusTip(noSound ? text::Tr(text::CannotVary) : Translated(SpecOf(CommandId::Vary).prompt));
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // A menu shows no prompt for a disabled item, but ゆらす's then says why it is disabled. Shown
    // once the menu has handled the move, which clears the prompt of the item left.
    if (event->type() == QEvent::MouseMove) {
        auto* menu = qobject_cast<QMenu*>(watched);
        QAction* vary = Action(CommandId::Vary);
        if (menu && !vary->isEnabled() &&
            menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint()) == vary) {
            QMetaObject::invokeMethod(
                this,
                [this, menu, vary] {
                    if (menu->isVisible())
                        vary->showStatusText(this);
                },
                Qt::QueuedConnection);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::MoveToPane(int step) {
    QList<QWidget*> panes{view->TextBox()};
    if (waveformPanel->isVisible())
        panes << waveformPanel;
    if (soundSet->isVisible())
        panes << soundSet->List();
    QWidget* focus = QApplication::focusWidget();
    qsizetype at = 0;
    for (qsizetype i = 0; i < panes.size(); ++i)
        if (focus && (panes[i] == focus || panes[i]->isAncestorOf(focus)))
            at = i;
    panes[(at + step + panes.size()) % panes.size()]->setFocus(Qt::ShortcutFocusReason);
}

void CMainFrame::AddToSet(int variations) {
    const std::uint32_t seed = doc.CurrentJobSeed().value_or(0);
    std::string link;
    if (Failure failure = LinkOfRecord(doc.Settings(), seed, link)) {
        flow->CopyLink();  // says why the sound has no link, as Copy Link does
        return;
    }
    // Named after the word; the name can be changed in the list (F2).
    const QString word = QString::fromStdString(Cp932ToUtf8Lossy(doc.GetText()));
    QString name = word.trimmed();
    name.remove(QLatin1Char('\t')).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    while (name.startsWith(QLatin1Char('#')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("sound");
    if (variations == 0) {
        soundSet->AddSound(name, QString::fromStdString(link));
    } else {
        // As pomuron-cli vary makes them: NAME-1, NAME-2, ... in one step of the set's history.
        QList<QPair<QString, QString>> sounds;
        for (int i = 1; i <= variations; ++i) {
            const auto number = static_cast<std::uint32_t>(i);
            if (LinkOfRecord(SetVariation(doc.Settings(), number), SetVariationSeed(seed, number), link))
                continue;  // a variation keeps every value a link carries; nothing to say
            sounds.append({name + QLatin1Char('-') + QString::number(i), QString::fromStdString(link)});
        }
        soundSet->AddSounds(sounds);
    }
    Action(CommandId::ViewSoundSet)->setChecked(true);
}
