#include "ui/SoundCommands.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include "document/CPomuronDoc.h"
#include "document/SoundFile.h"
#include "ui/FileMessage.h"
#include "ui/UiServices.h"
#include "ui/WindowTexts.h"

SoundCommands::SoundCommands(CPomuronDoc& docIn, UiServices& servicesIn, QWidget* dialogOwner)
    : QObject(dialogOwner), doc(docIn), services(servicesIn), owner(dialogOwner) {}

void SoundCommands::SetSoundAvailable(bool available) {
    playEnabled = available;
    emit StatesChanged();
}

void SoundCommands::Play() {
    if (!playEnabled)
        return;
    if (doc.SettingsChanged()) {
        doc.StartJobIfChanged(true);
    } else if (PlaybackJob* job = doc.GetCurrentJob()) {
        job->RequestReplay();
    }
}

void SoundCommands::Stop() {
    if (!StopEnabled())
        return;
    if (PlaybackJob* job = doc.GetCurrentJob())
        job->StopPlayback();
}

void SoundCommands::SetPlayImmediately(bool on) {
    playImmediately = on;
    emit StatesChanged();
}

void SoundCommands::TogglePlayImmediately() {
    if (playEnabled)
        playImmediately = !playImmediately;
    emit StatesChanged();  // the check marks follow the flag, not the click
}

QString SoundCommands::ProposedWaveName(const QString& documentPath) {
    if (documentPath.isEmpty())
        return documentPath;
    // The file name's extension, not a dot in a folder's name (nor a hidden file's leading dot).
    qsizetype name = documentPath.lastIndexOf(QLatin1Char('/')) + 1;
    qsizetype dot = documentPath.lastIndexOf(QLatin1Char('.'));
    if (dot > name)
        return documentPath.left(dot + 1) + QStringLiteral("wav");
    return documentPath + QStringLiteral(".wav");
}

bool SoundCommands::WaitForImage() {
    // The window keeps painting and its progress bar moving, but takes no input until the sound
    // is there, or until the job has ended without one.
    exporting = true;
    emit ExportingChanged(true);
    bool ready = false;
    for (;;) {
        PlaybackJob* job = doc.GetCurrentJob();
        if (!job)
            break;
        if (job->IsImageReady()) {
            ready = true;
            break;
        }
        if (job->HasFinishedRender())
            break;
        QEventLoop wait;
        QTimer::singleShot(100, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    exporting = false;
    emit ExportingChanged(false);
    return ready;
}

void SoundCommands::ConvertToWave() {
    if (!playEnabled || exporting)
        return;
    QString documentPath = QFile::decodeName(QByteArray::fromStdString(doc.GetPathName()));
    UiServices::FileDialog dialog{text::Tr(text::WaveTitle),
                                  ProposedWaveName(documentPath),
                                  {text::Tr(text::WaveFilter), text::Tr(text::WaveAllFilter)},
                                  QStringLiteral("wav")};
    QString path = services.SaveFileName(owner, dialog);
    if (path.isEmpty())
        return;

    bool written = false;
    // Why the file could not be written; nothing more to say when there was no sound to write.
    Failure failure;
    if (doc.GetCurrentJob()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (WaitForImage()) {
            if (PlaybackJob* job = doc.GetCurrentJob()) {
                // The name's extension chooses the format: .flac and .ogg are encoded, every other
                // name gets the WAVE image as rendered.
                const std::string name = QFile::encodeName(path).toStdString();
                failure = WriteSoundFile(name, job->Wave(), job->Wave().Image(), FormatOfPath(name));
                written = !failure;
            }
        }
        QApplication::restoreOverrideCursor();
    }
    if (!written) {
        services.Message(owner, text::Tr(text::AppTitle),
                         FileMessage::For(FileMessage::Command::ExportWave, path, failure),
                         UiServices::Buttons::Ok, UiServices::Icon::None);
    }
}
