#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "ui/SettingsHistory.h"

class CPomuronDoc;
class EditCommands;
class KanaEdit;
class ParameterControls;
class QAction;
class QComboBox;
class QGroupBox;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class SoundCommands;
class UiServices;

// The form on the document: the kana text box, the sound buttons, the progress bar, four sliders
// with their number boxes (ParameterControls) and the two lists. Every change the user commits goes into the
// document and then through UpdateControlStates, which starts a new render when the settings changed (played
// at once when play-immediately is on) and enables the sound commands when the text can be made into a sound.
//
// The view knows nothing of the window around it: it tells what changed through its signals
// (the status message, a notice, that its commands' states changed, that it wants the window
// fitted to it) and answers what its commands' states are. The sound commands and the editing
// commands are objects of their own that the window's actions reach.
class CPomuronView : public QWidget {
    Q_OBJECT
public:
    // What the commands that act on the form may do now.
    struct CommandStates {
        bool play = false;  // Play, Convert to WAVE and the play-immediately toggle
        bool stop = false;
        bool playImmediately = false;  // the toggle's check mark
        bool copy = false;
        bool cut = false;
        bool paste = false;
        bool undo = false;
        bool selectAll = false;
    };

    CPomuronView(CPomuronDoc& doc, UiServices& services, QWidget* parent = nullptr);
    ~CPomuronView() override;

    // Refills every control from the document; after start-up, New and Open.
    void OnInitialUpdate();
    // Refills the controls from the document and runs the settings check, leaving the focus and
    // the window's size as they are: after the settings were put in whole (a step back or forward,
    // a suggestion).
    void ShowDocument();
    void UpdateControlStates();
    CommandStates Commands() const;
    // Makes the romaji in the text box kana, one step of the history (romaji input was turned on).
    void ConvertRomajiText();

    bool PlayEnabled() const;
    bool PlayImmediately() const;
    KanaEdit* TextBox() const { return kanaEdit; }
    SoundCommands& Sound() const { return *sound; }
    EditCommands& Editing() const { return *editing; }

    // The text box's context menu: these actions (null for a separator), and a Delete item
    // after the one given.
    void SetTextBoxMenu(const QList<QAction*>& actions, const QAction* deleteAfter);
    // A panel below the parameter controls, part of the form from then on (the form grows to hold it).
    void AddPanel(QWidget* panel);

signals:
    // The status bar's message: idle, or why no sound can be made, or where the reading of the text
    // stops, or what an edit was refused for.
    void MessageChanged(const QString& message);
    // A notice for a while over the message (the sound device is missing, say), short enough for
    // the status bar; the detail (the system's reason) goes into its tooltip.
    void NoticeShown(const QString& notice, const QString& detail = QString());
    void CommandStatesChanged();
    // The form has been refilled: the window may shrink to it.
    void FitRequested();
    // While the WAVE export waits for its sound the document must not change.
    void ExportingChanged(bool exporting);
    // The user committed a change of the sound (the document holds it now): which kind, and for
    // the sliders which one.
    void SettingsCommitted(SettingsHistory::Kind kind, int control);
    // The text is romaji letters only and romaji input is off (offered), or no longer so: the
    // window may offer to turn it on.
    void RomajiOffered(bool offered);
    // A link was pasted into the text box, for the window to open.
    void LinkPasted(const QString& link);

protected:
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void BuildForm();
    // Every text of the form, in the window's language, and the status message again.
    void RetranslateUi();
    void ConnectControls();
    void OnRateChanged(int index);
    void OnBitsChanged(int index);
    void OnTextChanged();
    void OnInputRefused(bool unholdable);
    void ShowSoundStates();
    // The status message last chosen, in the window's language.
    QString ShownMessage() const;

    CPomuronDoc& doc;
    SoundCommands* sound;
    EditCommands* editing = nullptr;

    // While the view fills its controls, their change signals are not the user's edits.
    bool filling = false;
    // The current job found settings that the engine does not render (only a document file can
    // hold them): the sound commands stay off until the settings change.
    bool soundRefused = false;
    // What a change of the text is to the history: typing, unless a command made it.
    SettingsHistory::Kind textChangeKind = SettingsHistory::Kind::Typing;
    int progressTimer = 0;
    // The progress value last written into the bar, kept across documents (the view lives for the
    // whole run): a new job's bar moves at its first value that differs.
    int lastProgressShown = 0;
    KanaEdit* kanaEdit = nullptr;
    ParameterControls* params = nullptr;
    QProgressBar* progressBar = nullptr;
    QComboBox* rateList = nullptr;
    QComboBox* bitsList = nullptr;
    QPushButton* stopButton = nullptr;
    QPushButton* playButton = nullptr;
    QPushButton* playImmediatelyButton = nullptr;
    QPushButton* convertButton = nullptr;
    QVBoxLayout* panels = nullptr;
    // The groups and the control each names, with the untranslated title.
    struct Labelled {
        QGroupBox* group;
        QWidget* control;
        const char* title;
    };
    std::vector<Labelled> labelled;
    // The status message last shown, untranslated, to show again in another language.
    const char* shownMessage = " ";
    // Its arguments: for a text read only part-way, the kana before the stop and the one at it.
    QStringList shownArguments;
};
