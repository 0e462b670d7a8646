#pragma once

// Shared pieces of the window tests: the application under test, a stand-in for the desktop's
// dialogs, and helpers that type and wait the way a user's input arrives.

#include <QByteArrayList>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

#include "ui/DocumentFlow.h"
#include "ui/UiServices.h"

class CMainFrame;
class CPomuronApp;
struct SynthSettings;
class CPomuronDoc;
class CPomuronView;
class KanaEdit;
class PlaybackJob;
class QAction;
class QWidget;

// Answers the program's questions from queues that a test fills, and records what was asked.
// A question without a queued answer is answered Cancel and counted as unexpected.
class FakeServices : public UiServices {
public:
    struct Shown {
        QString caption;
        QString message;
        Buttons buttons;
        Icon icon;
    };

    QList<Shown> messages;
    QList<Answer> answers;
    QList<FileDialog> saveDialogs;
    QList<FileDialog> openDialogs;
    QStringList saveAnswers;
    QStringList openAnswers;
    QStringList textQuestions;  // the captions of the texts asked for
    QStringList textAnswers;
    QList<int> countAnswers;  // none left: the value offered is taken
    QList<ExportChoice> exportAnswers;
    QList<QUrl> openedUrls;
    bool openUrlResult = true;
    // Open with the desktop's real opener (found on PATH) instead of answering openUrlResult.
    bool realOpener = false;
    QList<bool> openerAnswers;  // what the real opener answered, in order
    int unexpectedQuestions = 0;

    void Reset();
    QString LastMessage() const { return messages.isEmpty() ? QString() : messages.last().message; }

    Answer Message(QWidget* owner, const QString& caption, const QString& message, Buttons buttons,
                   Icon icon) override;
    QString SaveFileName(QWidget* owner, const FileDialog& dialog) override;
    QString OpenFileName(QWidget* owner, const FileDialog& dialog) override;
    QString AskText(QWidget* owner, const QString& caption, const QString& label) override;
    int AskCount(QWidget* owner, const QString& caption, const QString& label, int value, int low,
                 int high) override;
    bool AskExport(QWidget* owner, const QString& caption, ExportChoice& choice) override;
    void OpenUrl(const QUrl& url, QObject* context, std::function<void(bool)> done) override;
};

namespace uitest {

CPomuronApp& App();
FakeServices& Services();
// A fresh start of the program with these arguments after the program's name, its window shown
// and active; the dialogs' queues emptied. False when start-up failed.
bool Start(const QStringList& arguments = {});
// The same with arguments as the system hands them (bytes that need not be UTF-8).
bool Start(const QByteArrayList& arguments);
// Forgets the per-user settings (the recent-file list) before the next Start.
void ClearSettings();
CMainFrame& Frame();
DocumentFlow& Flow();
CPomuronView& View();
CPomuronDoc& Doc();
KanaEdit& TextBox();

template <class T>
T* Child(const char* name);

// The recent-file entry the File menu shows as number n (1 to 4), or null.
QAction* RecentFileAction(int n);

// Types each character as a key press with that text, as a keyboard layout delivers it.
void TypeKeys(QWidget* widget, const QString& text);
// Commits text as an input method does (how kana usually arrive).
void CommitText(QWidget* widget, const QString& text);
// Replaces the text box's text as a user would: select all, then type.
void ReplaceText(const QString& text);

// Waits until the document's current job has its image (true) or the time is up.
bool WaitForImage(int timeoutMs = 10000);
// Waits until the current job has rendered and made its first pass after it (true): it has then
// played its sound if it was to play when rendered, and built the picture that follows the play.
bool WaitForJobsFirstPass(int timeoutMs = 10000);
// The token of the sound last started; it changes with every play.
quint64 SoundToken();

QString Utf8(const char* s);

// Files as bytes. WriteBytes makes the folders on the way.
QByteArray ReadBytes(const QString& path);
bool WriteBytes(const QString& path, const QByteArray& bytes);
// A document file's bytes: this CP932 text and otherwise the new-document values, changed by adjust.
QByteArray DocumentBytes(const char* cp932, void (*adjust)(SynthSettings&) = nullptr);
// Drops a file on the window as a file manager does, offering a copy; false when the window
// refused it. The file has been opened (or refused) when this returns.
bool DropFile(const QString& path);

// The folder for this run's files, emptied at the start of each test suite.
QString TempPath(const QString& name);

}  // namespace uitest

// Registers a test object under its class name for the test runner.
using UiSuiteFactory = std::function<QObject*()>;
bool RegisterUiSuite(const char* name, UiSuiteFactory factory);
#define UI_TEST_SUITE(Class) \
    static const bool registered##Class = RegisterUiSuite(#Class, [] { return new Class; });

#include <QWidget>

#include "ui/CMainFrame.h"

template <class T>
T* uitest::Child(const char* name) {
    return Frame().findChild<T*>(QLatin1String(name));
}
