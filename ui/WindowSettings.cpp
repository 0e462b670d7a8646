/*
 * Reads and writes the window's settings through short-lived QSettings objects, which find their
 * store by the application's organization and name, so those have to be set before the first call.
 * The switches go through one pair of helpers and differ only in key and default. The recent files
 * take more care, since a path may not be valid text.
 */
#include "ui/WindowSettings.h"

#include <QFile>
#include <QSettings>

namespace {

const QString kGeometryKey = QStringLiteral("window/geometry");
const QString kWaveformKey = QStringLiteral("View/Waveform");
const QString kSoundSetKey = QStringLiteral("View/SoundSet");
const QString kRomajiKey = QStringLiteral("Input/Romaji");
const QString kKatakanaKey = QStringLiteral("Input/Katakana");
const QString kLanguageKey = QStringLiteral("language");
const QString kRecentGroup = QStringLiteral("Recent File List");

// Counts from 1 in the settings: index 0 is "File1".
QString RecentKey(qsizetype i) {
    return QStringLiteral("File%1").arg(i + 1);
}

// The default is used only while the key is absent; it is not written back.
bool BoolOf(const QString& key, bool initially) {
    return QSettings().value(key, initially).toBool();
}

void SetBool(const QString& key, bool value) {
    QSettings().setValue(key, value);
}

}  // namespace

QByteArray WindowSettings::Geometry() {
    return QSettings().value(kGeometryKey).toByteArray();
}

void WindowSettings::SetGeometry(const QByteArray& geometry) {
    QSettings().setValue(kGeometryKey, geometry);
}

bool WindowSettings::WaveformShown() {
    return BoolOf(kWaveformKey, true);
}

void WindowSettings::SetWaveformShown(bool shown) {
    SetBool(kWaveformKey, shown);
}

bool WindowSettings::SoundSetShown() {
    return BoolOf(kSoundSetKey, false);
}

void WindowSettings::SetSoundSetShown(bool shown) {
    SetBool(kSoundSetKey, shown);
}

bool WindowSettings::RomajiInput() {
    return BoolOf(kRomajiKey, false);
}

void WindowSettings::SetRomajiInput(bool on) {
    SetBool(kRomajiKey, on);
}

bool WindowSettings::KatakanaInput() {
    return BoolOf(kKatakanaKey, false);
}

void WindowSettings::SetKatakanaInput(bool on) {
    SetBool(kKatakanaKey, on);
}

// The language is stored as its code and not as the enum's number, so reordering the enum leaves
// stored settings readable.
std::optional<UiLanguage::Language> WindowSettings::Language() {
    return UiLanguage::FromCode(QSettings().value(kLanguageKey).toString());
}

void WindowSettings::SetLanguage(UiLanguage::Language language) {
    QSettings().setValue(kLanguageKey, UiLanguage::Code(language));
}

// Looks at count places and skips the empty ones, so the list may be shorter: with count 4 and
// File2 missing, it holds File1, File3 and File4 in that order.
QList<QByteArray> WindowSettings::RecentFiles(int count) {
    QList<QByteArray> paths;
    QSettings settings;
    settings.beginGroup(kRecentGroup);
    for (int i = 0; i < count; ++i) {
        const QVariant value = settings.value(RecentKey(i));
        // A name that is not UTF-8 is kept as bytes; every other one as text, readable in the file.
        QByteArray p = value.typeId() == QMetaType::QByteArray ? value.toByteArray()
                                                               : QFile::encodeName(value.toString());
        if (!p.isEmpty())
            paths.append(p);
    }
    return paths;
}

void WindowSettings::SetRecentFiles(const QList<QByteArray>& paths, int count) {
    QSettings settings;
    settings.beginGroup(kRecentGroup);
    for (int i = 0; i < count; ++i) {
        if (i < paths.size()) {
            const QString text = QFile::decodeName(paths[i]);
            // The round trip tells whether the text form loses anything: bytes that cannot be
            // decoded come back different, and such a path is stored raw. RecentFiles tells the
            // two forms apart by the value's type.
            if (QFile::encodeName(text) == paths[i])
                settings.setValue(RecentKey(i), text);
            else
                settings.setValue(RecentKey(i), paths[i]);
        } else {
            // Without this, entries of an earlier, longer list would come back at the next read.
            settings.remove(RecentKey(i));
        }
    }
    settings.sync();
}

// Gives only the path. The two functions above do not take the lock, so a caller that reads the
// list, changes it and writes it back has to hold it throughout.
QString WindowSettings::RecentFilesLockPath() {
    return QSettings().fileName() + QStringLiteral(".recent-lock");
}
