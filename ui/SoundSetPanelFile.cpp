// The set's file: open (its unreadable lines said by number), save, save as, and the save question.
#include "ui/SoundSetPanel.h"

#include <QFile>
#include <QFileInfo>

#include "document/SoundSetFile.h"
#include "ui/FileMessage.h"
#include "ui/SoundSetPanelShared.h"
#include "ui/UiServices.h"
#include "ui/WindowTexts.h"

namespace {

using soundsetpanel::Tr;

// clang-format off
constexpr char kUnreadableLines[] = QT_TRANSLATE_NOOP("SoundSetPanel", "読めない行があります (%1 行目)。その行は保存してもそのまま残ります。");
// clang-format on

}  // namespace

static QStringList SetFilters() {
    return {Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "効果音セット (*.pmrset)")),
            text::Tr(text::AllFilesFilter)};
}

// The save question comes first, then the read. The new set goes into a local, so after a cancel
// or a failed read the present set, its path and its history are all as before.
bool SoundSetPanel::Open(const QString& file) {
    if (!MaybeSave())
        return false;
    SoundSet read;
    std::vector<SoundSetProblem> problems;
    if (Failure failure = ReadSoundSetFile(QFile::encodeName(file).toStdString(), read, problems)) {
        services.Message(this, text::Tr(text::AppTitle),
                         FileMessage::For(FileMessage::Command::Open, file, failure), UiServices::Buttons::Ok,
                         UiServices::Icon::Warning);
        return false;
    }
    path = file;
    // The old steps hold whole sets of the previous file, and undoing one would bring them back
    // under the new path. Clearing also makes the stack clean, so the opened set starts
    // unmodified.
    history.clear();
    Show(read);
    if (!problems.empty()) {
        QStringList numbers;
        for (const SoundSetProblem& p : problems)
            numbers << QString::number(p.lineNumber);
        services.Message(this, text::Tr(text::AppTitle),
                         Tr(kUnreadableLines).arg(numbers.join(QStringLiteral(", "))),
                         UiServices::Buttons::Ok, UiServices::Icon::Warning);
    }
    return true;
}

bool SoundSetPanel::ChooseAndOpen() {
    UiServices::FileDialog dialog{Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "セットを開く")), QString(),
                                  SetFilters(), QStringLiteral("pmrset")};
    const QString file = services.OpenFileName(this, dialog);
    return !file.isEmpty() && Open(file);
}

// Without a path this goes to SaveAs, which sets one and calls Save again, so the two do not call
// each other endlessly.
bool SoundSetPanel::Save() {
    if (path.isEmpty())
        return SaveAs();
    if (Failure failure = WriteSoundSetFile(QFile::encodeName(path).toStdString(), set)) {
        services.Message(this, text::Tr(text::AppTitle),
                         FileMessage::For(FileMessage::Command::Save, path, failure), UiServices::Buttons::Ok,
                         UiServices::Icon::Warning);
        return false;
    }
    // Marked clean only after the write succeeded. If that changes the state, cleanChanged passes
    // it on as ModifiedChanged(false).
    history.setClean();
    return true;
}

bool SoundSetPanel::SaveAs() {
    UiServices::FileDialog dialog{Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "セットに名前を付けて保存")), path,
                                  SetFilters(), QStringLiteral("pmrset")};
    const QString file = services.SaveFileName(this, dialog);
    if (file.isEmpty())
        return false;
    // Save writes to path, so the new one has to be in place before the call. If the write fails
    // the old path returns, and the next save goes to the earlier file again.
    const QString before = path;
    path = file;
    if (!Save()) {
        path = before;
        return false;
    }
    return true;
}

// An unmodified set passes without a question. Save is handed over as a callback, so choosing to
// save also covers a set with no path yet, through SaveAs.
bool SoundSetPanel::MaybeSave() {
    if (!IsModified())
        return true;
    const QString name =
        path.isEmpty() ? Tr(QT_TRANSLATE_NOOP("SoundSetPanel", "効果音セット")) : QFileInfo(path).fileName();
    return services.MaybeSave(this, name, [this] { return Save(); });
}
