#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "ui/UiLanguage.h"

// The window's per-user settings, in the file of the application's organization and name (set on
// the QCoreApplication). Each key is written here once and read and written only through these:
// the keys stay as they are, since users' settings files hold them.
class WindowSettings {
public:
    // The window's place, as QWidget::saveGeometry writes it; empty when none was kept.
    static QByteArray Geometry();
    static void SetGeometry(const QByteArray& geometry);

    // Whether the waveform panel shows (at first it does) and the sound set's (at first it does not).
    static bool WaveformShown();
    static void SetWaveformShown(bool shown);
    static bool SoundSetShown();
    static void SetSoundSetShown(bool shown);

    // Romaji input and its katakana companion; off at first.
    static bool RomajiInput();
    static void SetRomajiInput(bool on);
    static bool KatakanaInput();
    static void SetKatakanaInput(bool on);

    // The language last chosen; none when none was, or the value is not one the window knows.
    static std::optional<UiLanguage::Language> Language();
    static void SetLanguage(UiLanguage::Language language);

    // The recent files, newest first, as File1 to FileN of the group "Recent File List": the first
    // count entries that are not empty. A path is stored as text when it is UTF-8 and as bytes
    // otherwise, so that a name the system gives in another encoding opens again. Writing stores
    // the first count paths, removes the entries beyond them and writes the file at once.
    static QList<QByteArray> RecentFiles(int count);
    static void SetRecentFiles(const QList<QByteArray>& paths, int count);
    // The lock file beside the settings that guards the recent-file list.
    static QString RecentFilesLockPath();
};
