// The view's commands: the text change, Play, Stop, the play-immediately toggle, the text editing
// commands, the progress timer and the WAVE export.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QTimerEvent>

#include "AtomicFile.h"
#include "CMainFrame.h"
#include "CPomuronDoc.h"
#include "CPomuronView.h"
#include "FileMessage.h"
#include "KanaEdit.h"
#include "SoundOutput.h"
#include "UiServices.h"

namespace {

// What the document's record can hold of a text, cut between characters. The text box never
// holds more (its validator refuses it), so the document takes the box's text whole.
std::string FitRecord(const std::string& cp932) {
    // Walks the text character by character, adding up whole characters only. A byte 0x81 to 0x9F
    // or 0xE0 to 0xFC opens a two-byte character, any other stands alone.
    size_t end = 0;
    while (end < cp932.size()) {
        auto lead = static_cast<unsigned char>(cp932[end]);
        size_t n = ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) ? 2 : 1;
        // A two-byte character with only one byte of room left is dropped whole, as half of it
        // would be a stray lead byte at the end of the record.
        if (end + n > static_cast<size_t>(KanaEdit::kRecordBytes))
            break;
        end += n;
    }
    // A lone lead byte at the very end counts as two, so end can pass the size by one; substr
    // clamps it.
    return cp932.substr(0, end);
}

// The clipboard may give no data object at all, and an empty text counts as none, so that Paste is
// offered only when it has something to insert.
bool ClipboardHasText() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasText() && !data->text().isEmpty();
}

}  // namespace

void CPomuronView::ConnectCommands() {
    // textChanged comes for changes made by code as well as by typing, which is why the handler
    // has to look at the filling flag.
    connect(kanaEdit, &QLineEdit::textChanged, this, &CPomuronView::OnTextChanged);
    connect(kanaEdit, &QLineEdit::selectionChanged, this, &CPomuronView::UpdateCommandStates);
    connect(kanaEdit, &QLineEdit::cursorPositionChanged, this, &CPomuronView::UpdateCommandStates);
    connect(kanaEdit, &KanaEdit::InputRefused, this, &CPomuronView::OnInputRefused);
    // Return is posted, as a command message is: it runs once the key has been handled.
    connect(kanaEdit, &KanaEdit::PlayRequested, this, &CPomuronView::OnPlay, Qt::QueuedConnection);
    // Asking the clipboard may mean a round trip to the program that owns it: ask when it
    // changes, not on every keystroke.
    clipboardHasText = ClipboardHasText();
    // The cached flag must be renewed before the states are updated, since UpdateCommandStates
    // reads the flag and does not ask the clipboard itself.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        clipboardHasText = ClipboardHasText();
        UpdateCommandStates();
    });

    connect(playButton, &QPushButton::clicked, this, &CPomuronView::OnPlay);
    connect(stopButton, &QPushButton::clicked, this, &CPomuronView::OnStop);
    connect(playImmediatelyButton, &QPushButton::clicked, this, &CPomuronView::OnPlayImmediatelyClicked);
    connect(convertButton, &QPushButton::clicked, this, &CPomuronView::OnConvertToWave);

    const struct {
        CommandId id;
        void (CPomuronView::*handler)();
    } commands[] = {{CommandId::Play, &CPomuronView::OnPlay},
                    {CommandId::Stop, &CPomuronView::OnStop},
                    {CommandId::PlayImmediately, &CPomuronView::OnPlayImmediatelyCommand},
                    {CommandId::ConvertToWave, &CPomuronView::OnConvertToWave},
                    {CommandId::EditCopy, &CPomuronView::OnEditCopy},
                    {CommandId::EditCut, &CPomuronView::OnEditCut},
                    {CommandId::EditPaste, &CPomuronView::OnEditPaste},
                    {CommandId::EditUndo, &CPomuronView::OnEditUndo},
                    {CommandId::SelectAll, &CPomuronView::OnSelectAll}};
    // Qt lets a slot take fewer arguments than the signal has, so triggered's checked flag is
    // dropped and handlers without parameters fit one table.
    for (const auto& c : commands) {
        connect(frame.Action(c.id), &QAction::triggered, this, c.handler);
    }
    // The box gets the frame's own actions, not copies, so the enabling done in
    // UpdateCommandStates holds for them here too.
    kanaEdit->SetContextActions({frame.Action(CommandId::EditUndo), nullptr, frame.Action(CommandId::EditCut),
                                 frame.Action(CommandId::EditCopy), frame.Action(CommandId::EditPaste),
                                 nullptr, frame.Action(CommandId::SelectAll)});
}

void CPomuronView::OnTextChanged() {
    // While filling is set, the text is being put in by code, and must not go back into the
    // document as an edit.
    if (filling)
        return;
    std::string text = FitRecord(kanaEdit->Cp932Text());
    // The order from here matters: the text goes in first, then the slider's range, then the scale
    // is set again to its own value, and only then is the length read back for the slider and the
    // box.
    doc.SetText(text.c_str());
    SetLengthRange();
    doc.SetLengthScale(doc.GetLengthScale());
    {
        // Without the block, setValue would signal a change of the slider as if the user had moved
        // it. The range has to be right by now, because a slider clamps its value to it.
        QSignalBlocker block(params[Length].slider);
        params[Length].slider->setValue(doc.GetLengthMs());
    }
    params[Length].box->setText(QString::number(doc.GetLengthMs()));
    UpdateControlStates();
}

void CPomuronView::OnInputRefused(bool unholdable) {
    // Says what was refused; the next edit brings back the message of the text itself.
    frame.SetMessageText(QString::fromUtf8(unholdable ? text::CannotUseCharacter : text::TextTooLong));
}

void CPomuronView::OnPlay() {
    // Return reaches this through a queued connection and not through an action, so a disabled
    // Play has to be turned away here as well.
    if (!playEnabled)
        return;
    // Changed settings need a new job; unchanged ones replay the sound that the current job has.
    // With no change and no job, nothing happens.
    if (doc.SettingsChanged()) {
        doc.StartJobIfChanged(true);
    } else if (PlaybackJob* job = doc.GetCurrentJob()) {
        job->RequestReplay();
    }
}

void CPomuronView::OnStop() {
    if (!stopEnabled)
        return;
    if (PlaybackJob* job = doc.GetCurrentJob())
        job->StopPlayback();
}

void CPomuronView::OnPlayImmediatelyClicked(bool checked) {
    // The button has already switched itself when clicked arrives, so the flag just copies its
    // state.
    playImmediately = checked ? 1 : 0;
    UpdateCommandStates();
}

void CPomuronView::OnPlayImmediatelyCommand() {
    if (playEnabled) {
        // The flip relies on the flag being exactly 0 or 1. setChecked does not emit clicked, so
        // OnPlayImmediatelyClicked does not run in turn.
        playImmediately = 1 - playImmediately;
        playImmediatelyButton->setChecked(playImmediately != 0);
    }
    UpdateCommandStates();  // the menu item's check mark follows the flag, not the click
}

QString CPomuronView::ProposedWaveName(const QString& documentPath) {
    if (documentPath.isEmpty())
        return documentPath;
    // The file name's extension, not a dot in a folder's name (nor a hidden file's leading dot).
    qsizetype name = documentPath.lastIndexOf(QLatin1Char('/')) + 1;
    qsizetype dot = documentPath.lastIndexOf(QLatin1Char('.'));
    // For "/d/voice.abc" the name starts at 3 and the dot is at 8, giving "/d/voice.wav". For
    // "/a.b/voice" the dot at 2 lies before the name at 5, and for "/d/.voice" both are 3, so
    // ".wav" is appended to each.
    if (dot > name)
        return documentPath.left(dot + 1) + QStringLiteral("wav");
    return documentPath + QStringLiteral(".wav");
}

bool CPomuronView::WaitForImage() {
    // The window keeps painting and its progress bar moving, but takes no input until the sound
    // is there, or until the job has ended without one.
    exporting = true;
    bool ready = false;
    for (;;) {
        // The job is fetched anew on each round, because events handled during the wait may have
        // replaced or ended it; a pointer kept from the round before could be stale.
        PlaybackJob* job = doc.GetCurrentJob();
        if (!job)
            break;
        // Asked before HasFinishedRender, so that a render which ended with an image counts as a
        // success and only one without an image gives up.
        if (job->IsImageReady()) {
            ready = true;
            break;
        }
        if (job->HasFinishedRender())
            break;
        // Each round runs a local event loop for 100 ms, which lets timers and painting go on.
        // Excluded input events are not lost: Qt delivers them once a loop without this flag runs.
        QEventLoop wait;
        QTimer::singleShot(100, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    exporting = false;
    return ready;
}

void CPomuronView::OnConvertToWave() {
    // Events are still handled during the wait, so a second export is refused while one is
    // waiting.
    if (!playEnabled || exporting)
        return;
    QString documentPath = QFile::decodeName(QByteArray::fromStdString(doc.GetPathName()));
    UiServices::FileDialog dialog{
        QString::fromUtf8(text::WaveTitle),
        ProposedWaveName(documentPath),
        {QString::fromUtf8(text::WaveFilter), QString::fromUtf8(text::WaveAllFilter)},
        QStringLiteral("wav")};
    QString path = frame.Services().SaveFileName(this, dialog);
    if (path.isEmpty())
        return;

    bool written = false;
    // Why the file could not be written; nothing more to say when there was no sound to write.
    Failure failure;
    // Without a job the whole block is skipped; written stays false and the message below appears
    // with an empty failure.
    if (doc.GetCurrentJob()) {
        // Override cursors stack up, so each one set needs its restore: do not return between here
        // and restoreOverrideCursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (WaitForImage()) {
            // Fetched again, as the wait reports only whether an image was ready and not which job
            // had it.
            PlaybackJob* job = doc.GetCurrentJob();
            if (job) {
                failure = WriteFileAtomically(QFile::encodeName(path).toStdString(), job->Wave().Image(),
                                              static_cast<std::size_t>(job->Wave().ImageSize()));
                written = !failure;
            }
        }
        QApplication::restoreOverrideCursor();
    }
    // Reached in three cases: no job, a job that gave no image, or a failed write. Only the last
    // one fills failure.
    if (!written) {
        frame.Services().Message(this, QString::fromUtf8(text::AppTitle),
                                 FileMessage::For(FileMessage::Command::ExportWave, path, failure),
                                 UiServices::Buttons::Ok, UiServices::Icon::None);
    }
}

void CPomuronView::OnEditCopy() {
    if (kanaEdit->hasSelectedText())
        kanaEdit->copy();
    UpdateCommandStates();
}

void CPomuronView::OnEditCut() {
    if (kanaEdit->hasSelectedText())
        kanaEdit->cut();
    UpdateCommandStates();
}

void CPomuronView::OnEditPaste() {
    // Asks the clipboard itself, not the cached flag, so the decision rests on what is there at
    // this moment.
    if (ClipboardHasText())
        kanaEdit->PasteFitting();
    UpdateCommandStates();
}

void CPomuronView::OnEditUndo() {
    if (kanaEdit->isUndoAvailable())
        kanaEdit->undo();
    UpdateCommandStates();
}

void CPomuronView::OnSelectAll() {
    if (kanaEdit->CanSelectAll())
        kanaEdit->SelectWhole();
    UpdateCommandStates();
}

// Copies the view's flags and the box's state into the frame's actions. It decides nothing about
// the sound, so playEnabled and stopEnabled must be up to date before the call.
void CPomuronView::UpdateCommandStates() {
    frame.Action(CommandId::Play)->setEnabled(playEnabled);
    frame.Action(CommandId::ConvertToWave)->setEnabled(playEnabled);
    frame.Action(CommandId::PlayImmediately)->setEnabled(playEnabled);
    // setChecked emits toggled but not triggered, so showing the flag does not run the toggle
    // command again.
    frame.Action(CommandId::PlayImmediately)->setChecked(playImmediately != 0);
    frame.Action(CommandId::Stop)->setEnabled(stopEnabled);
    bool selection = kanaEdit->hasSelectedText();
    frame.Action(CommandId::EditCopy)->setEnabled(selection);
    frame.Action(CommandId::EditCut)->setEnabled(selection);
    frame.Action(CommandId::EditPaste)->setEnabled(clipboardHasText);
    frame.Action(CommandId::EditUndo)->setEnabled(kanaEdit->isUndoAvailable());
    frame.Action(CommandId::SelectAll)->setEnabled(kanaEdit->CanSelectAll());
}

void CPomuronView::timerEvent(QTimerEvent* event) {
    if (event->timerId() == progressTimer) {
        if (PlaybackJob* job = doc.GetCurrentJob()) {
            int progress = job->GetProgress();
            // The bar is touched only when the number differs from the last one shown, which
            // spares a repaint on each tick.
            if (progress != lastProgressShown) {
                lastProgressShown = progress;
                progressBar->setValue(progress);
            }
            // soundRefused works as a latch: the first tick that finds the finished render refused
            // sets it and updates the controls, and later ticks pass by while it stays set.
            if (playEnabled && !soundRefused && job->HasFinishedRender() &&
                job->GetRenderStatus() == RenderStatus::Refused) {
                soundRefused = true;
                UpdateControlStates();
            }
        }
        // Stands outside the job check, so a notice about the sound output is shown even when
        // there is no job.
        if (auto notice = SoundOutput::Instance().TakeUnavailableNotice()) {
            frame.ShowNotice(QString::fromStdString(*notice));
        }
    }
    // Handed on for every timer, so that ids other than progressTimer reach the base class too.
    QWidget::timerEvent(event);
}
