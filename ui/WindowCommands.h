#pragma once

#include <QKeyCombination>
#include <QString>
#include <array>
#include <span>

// The window's commands. Each has one row in the table (WindowCommands.cpp) that gives its
// action's object name, menu item, status prompt, tooltip, image and keys, whichever menu, toolbar
// button or key reaches it.
//
// A new command: a name here, a row in the table, its place in a menu or on the toolbar
// (CMainFrameMenus.cpp), and what it does (CMainFrameCommands.cpp).
enum class CommandId {
    FileNew,
    FileOpen,
    FileSave,
    FileSaveAs,
    RecentFile,  // the place of the recent-file entries, and their prompt
    AppExit,
    EditUndo,
    EditCut,
    EditCopy,
    EditPaste,
    SelectAll,
    Play,
    Stop,
    PlayImmediately,
    ConvertToWave,
    ViewToolbar,
    ViewStatusBar,
    ViewWaveform,
    AppAbout,
    Help,
    NextPane,
    PrevPane,
    // Exploring sounds: the settings history, suggestions and variations, romaji input.
    HistoryBack,
    HistoryForward,
    Suggest,
    Vary,
    RomajiInput,
    KatakanaInput,
    SamplesMenu,  // the File menu's サンプル submenu, its prompt
    // A sound as a link: copied from the window, opened into it.
    EditCopyLink,
    FileOpenLink,
    // The sound set beside the document: its panel, adding the current sound, its file.
    SetAdd,
    SetOpen,
    SetSave,
    SetSaveAs,
    ViewSoundSet,
    SetVary,
    SetExportAll,
};

// The texts are Japanese, the program's own language; Translated gives them in the window's
// language. Ctrl+Shift+S (Save As), Ctrl+Q (quit) and F1 (Help) are added to the keys the
// program always had, as people expect them on a desktop; the exploring commands and romaji input
// (Ctrl+J) have keys that neither those nor the text box's own editing keys take.
struct CommandSpec {
    CommandId id;
    const char* name;                     // its action's object name (the recent files': and a number)
    const char* item;                     // menu item, with its mnemonic and the key after a tab
    const char* prompt;                   // status bar prompt while the item is hovered
    const char* tip;                      // toolbar tooltip
    const char* icon;                     // the image's name in the resources (":/icons/NAME.svg"), or null
    std::array<QKeyCombination, 2> keys;  // the keys that reach it; kNoKey for none
    bool checkable;
};

inline constexpr QKeyCombination kNoKey = QKeyCombination::fromCombined(0);

// Every command above has a row (one without would get empty texts).
const CommandSpec& SpecOf(CommandId id);
// A text of the table in the window's language.
QString Translated(const char* text);
// The command's tooltip in the window's language.
QString TranslatedTip(const CommandSpec& spec);
// Every row, in the order the frame makes their actions.
std::span<const CommandSpec> AllSpecs();
