#pragma once

#include <QKeyCombination>
#include <QString>
#include <array>
#include <span>

// The window's commands. The number ties a command to its menu item, status prompt, tooltip,
// image and keys below, whichever menu, toolbar button or key reaches it; the recent-file entries
// and the toolbar and status-bar toggles keep the numbers that the settings and tests know them by.
//
// A new command: a number here, a row in the table (WindowCommands.cpp), its place in a menu or
// on the toolbar (CMainFrame.cpp), and what it does, connected where the frame makes its actions.
enum class CommandId : int {
    FileNew = 57600,
    FileOpen = 57601,
    FileSave = 57603,
    FileSaveAs = 57604,
    FileMru1 = 57616,  // 57616 to 57631: the recent-file entries
    AppExit = 57665,
    EditUndo = 57643,
    EditCut = 57635,
    EditCopy = 57634,
    EditPaste = 57637,
    SelectAll = 32775,
    Play = 32773,
    Stop = 32772,
    PlayImmediately = 32776,
    ConvertToWave = 32774,
    ViewToolbar = 59392,
    ViewStatusBar = 59393,
    ViewWaveform = 32779,
    AppAbout = 57664,
    Help = 32778,
    NextPane = 57680,
    PrevPane = 57681,
    // Exploring sounds: the settings history, suggestions and variations, romaji input.
    HistoryBack = 32790,
    HistoryForward = 32791,
    Suggest = 32792,
    Vary = 32793,
    RomajiInput = 32794,
    KatakanaInput = 32795,
    SamplesMenu = 32796,  // the File menu's サンプル submenu, its prompt
    // A sound as a link: copied from the window, opened into it.
    EditCopyLink = 32797,
    FileOpenLink = 32798,
    // The sound set beside the document: its panel, adding the current sound, its file.
    SetAdd = 32799,
    SetOpen = 32800,
    SetSave = 32801,
    SetSaveAs = 32802,
    ViewSoundSet = 32803,
    SetVary = 32804,
    SetExportAll = 32805,
};

// The texts are Japanese, the program's own language; Translated gives them in the window's
// language. Ctrl+Shift+S (Save As), Ctrl+Q (quit) and F1 (Help) are added to the keys the
// program always had, as people expect them on a desktop; the exploring commands and romaji input
// (Ctrl+J) have keys that neither those nor the text box's own editing keys take.
struct CommandSpec {
    CommandId id;
    const char* item;                     // menu item, with its mnemonic and the key after a tab
    const char* prompt;                   // status bar prompt while the item is hovered
    const char* tip;                      // toolbar tooltip
    const char* icon;                     // the image's name in the resources (":/icons/NAME.svg"), or null
    std::array<QKeyCombination, 2> keys;  // the keys that reach it; kNoKey for none
    bool checkable;
};

inline constexpr QKeyCombination kNoKey = QKeyCombination::fromCombined(0);

// Every command above has a row; an unknown number yields a row of empty texts.
const CommandSpec& SpecOf(CommandId id);
// A text of the table in the window's language.
QString Translated(const char* text);
// The command's tooltip in the window's language.
QString TranslatedTip(const CommandSpec& spec);
// Every row, in the order the frame makes their actions.
std::span<const CommandSpec> AllSpecs();
