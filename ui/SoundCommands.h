#pragma once

#include <QObject>
#include <QString>

class CPomuronDoc;
class QWidget;
class UiServices;

// The sound commands on the document's current job: Play, Stop, the play-immediately toggle and
// the export of the sound as a WAVE file. Play, the toggle and the export are enabled while the
// text can be made into a sound (SetSoundAvailable), Stop likewise; a disabled command is not
// carried out, whichever way it comes.
class SoundCommands : public QObject {
    Q_OBJECT
public:
    SoundCommands(CPomuronDoc& doc, UiServices& services, QWidget* dialogOwner);

    void SetSoundAvailable(bool available);
    bool PlayEnabled() const { return playEnabled; }
    // Stop goes with Play: both need a sound.
    bool StopEnabled() const { return playEnabled; }
    // Play each new sound the moment it is rendered; kept across documents.
    bool PlayImmediately() const { return playImmediately; }
    // True while the export waits for its sound; the document must not change meanwhile.
    bool IsExporting() const { return exporting; }

    // Renders and plays the settings when they changed since the current job's, else replays.
    void Play();
    // Silences the current job's sound; a render goes on.
    void Stop();
    // The toggle button's own state, as it was clicked.
    void SetPlayImmediately(bool on);
    // The menu command: flips the toggle.
    void TogglePlayImmediately();
    // Asks for a file name, waits for the current sound and writes it; says why when it cannot.
    void ConvertToWave();

    // The proposed file name for the WAVE export of a document at path: the file name's extension
    // becomes "wav"; a name without one gets ".wav". Empty for an untitled document.
    static QString ProposedWaveName(const QString& documentPath);

signals:
    // An enabled or checked state changed.
    void StatesChanged();
    void ExportingChanged(bool exporting);

private:
    bool WaitForImage();

    CPomuronDoc& doc;
    UiServices& services;
    QWidget* owner;
    bool playEnabled = false;
    bool playImmediately = false;
    bool exporting = false;
};
