#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QObject;
class QWidget;

// The desktop services that the frame and the view ask the user through: message boxes, file
// dialogs and the browser. Every call blocks until answered. Tests replace this object so that
// they can answer without a person at the screen.
class UiServices {
public:
    enum class Buttons { Ok, YesNoCancel };
    enum class Icon { None, Warning };
    enum class Answer { Ok, Yes, No, Cancel };

    struct FileDialog {
        QString title;
        QString proposal;       // initial path or file name; may be empty
        QStringList filters;    // e.g. "Waveファイル(*.wav)"; the first is selected
        QString defaultSuffix;  // appended when the chosen name has none
    };

    // Where and how many sounds are written at once: a folder, a format and, when level is set,
    // the loudness every file is brought to.
    struct ExportChoice {
        enum class Format { Wave, Flac, Vorbis };
        QString folder;
        Format format = Format::Wave;
        bool level = false;
        double targetLufs = -16;
    };

    virtual ~UiServices() = default;

    virtual Answer Message(QWidget* owner, const QString& caption, const QString& message, Buttons buttons,
                           Icon icon);
    // The chosen path, or an empty string when the user cancelled.
    virtual QString SaveFileName(QWidget* owner, const FileDialog& dialog);
    virtual QString OpenFileName(QWidget* owner, const FileDialog& dialog);
    // One line of text that the user types, or an empty string when the user cancelled.
    virtual QString AskText(QWidget* owner, const QString& caption, const QString& label);
    // A whole number from low to high that the user chooses, value at first; 0 when cancelled.
    virtual int AskCount(QWidget* owner, const QString& caption, const QString& label, int value, int low,
                         int high);
    // The folder, format and levelling of an export, choice as offered at first; false when the
    // user cancelled.
    virtual bool AskExport(QWidget* owner, const QString& caption, ExportChoice& choice);
    // Hands a local file to the desktop's default program for it. done tells whether that worked,
    // later (once the opener has ended) or at once; not at all once context has been destroyed.
    virtual void OpenUrl(const QUrl& url, QObject* context, std::function<void(bool opened)> done);

    // The question before changes to name would be lost: Yes saves through save, No goes on,
    // Cancel stops. True when the caller may go on.
    bool MaybeSave(QWidget* owner, const QString& name, const std::function<bool()>& save);
};
