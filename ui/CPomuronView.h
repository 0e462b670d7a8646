#pragma once

#include <QWidget>
#include <array>

class CMainFrame;
class CPomuronDoc;
class KanaEdit;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;

// The form on the document: the kana text box, the sound buttons, the progress bar, four sliders
// with their number boxes and the two lists. Every change the user commits goes into the document
// and then through UpdateControlStates, which starts a new render when the settings changed
// (played at once when play-immediately is on) and enables the sound commands when the text can
// be made into a sound.
//
// CPomuronView.cpp: the layout and the parameter controls; PomuronViewCommands.cpp: the commands,
// the text change, the progress timer and the WAVE export.
class CPomuronView : public QWidget {
    Q_OBJECT
public:
    CPomuronView(CPomuronDoc& doc, CMainFrame& frame, QWidget* parent = nullptr);
    ~CPomuronView() override;

    // Refills every control from the document; after start-up, New and Open.
    void OnInitialUpdate();
    void UpdateControlStates();
    // Brings the menu commands' enabled and checked states up to date.
    void UpdateCommandStates();

    bool PlayEnabled() const { return playEnabled != 0; }
    bool StopEnabled() const { return stopEnabled != 0; }
    bool PlayImmediately() const { return playImmediately != 0; }
    // True while the WAVE export waits for its sound; the document must not change meanwhile.
    bool IsExporting() const { return exporting; }
    KanaEdit* TextBox() const { return kanaEdit; }

    // Commands: each does nothing while its menu item would be disabled.
    void OnPlay();
    void OnStop();
    void OnPlayImmediatelyCommand();
    void OnConvertToWave();
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnEditUndo();
    void OnSelectAll();

    // The proposed file name for the WAVE export of a document at path: the file name's extension
    // becomes "wav"; a name without one gets ".wav". Empty for an untitled document.
    static QString ProposedWaveName(const QString& documentPath);

protected:
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum Param { Intonation, Pitch, Volume, Length, ParamCount };
    struct ParamControl {
        QSlider* slider = nullptr;
        QLineEdit* box = nullptr;
    };

    // Layout and parameter controls (CPomuronView.cpp).
    void BuildForm();
    void ConnectControls();
    void ConnectCommands();
    void Commit(Param p, int value, bool refreshBox);
    int DocumentValue(Param p) const;
    void SetLengthRange();
    void OnSliderMoved(Param p, int value);
    void OnSliderReleased(Param p);
    void OnLengthBoxChanged(const QString& typed);
    void OnRateChanged(int index);
    void OnBitsChanged(int index);

    // Commands (PomuronViewCommands.cpp).
    void OnTextChanged();
    void OnInputRefused(bool unholdable);
    void OnPlayImmediatelyClicked(bool checked);
    bool WaitForImage();

    CPomuronDoc& doc;
    CMainFrame& frame;

    int playEnabled = 0;
    int stopEnabled = 0;
    int playImmediately = 0;
    // While the view fills its controls, their change signals are not the user's edits.
    bool filling = false;
    bool exporting = false;
    bool clipboardHasText = false;
    // The current job found settings that the engine does not render (only a document file can
    // hold them): the sound commands stay off until the settings change.
    bool soundRefused = false;
    int progressTimer = 0;
    // The progress value last written into the bar, kept across documents (the view lives for the
    // whole run): a new job's bar moves at its first value that differs.
    int lastProgressShown = 0;
    // A mouse button is held on the slider: its moves are shown but not yet checked.
    std::array<bool, ParamCount> mouseDown{};

    KanaEdit* kanaEdit = nullptr;
    std::array<ParamControl, ParamCount> params;
    QProgressBar* progressBar = nullptr;
    QComboBox* rateList = nullptr;
    QComboBox* bitsList = nullptr;
    QPushButton* stopButton = nullptr;
    QPushButton* playButton = nullptr;
    QPushButton* playImmediatelyButton = nullptr;
    QPushButton* convertButton = nullptr;
};
