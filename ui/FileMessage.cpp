/*
 * Builds the message box text for a failed file command. For picks the first line by command, then
 * adds the line Reason finds for the failure, if any. Reason looks at the kind of failure first
 * and at its errno code after that.
 */
#include "ui/FileMessage.h"

#include <QCoreApplication>
#include <QDir>
#include <cerrno>
#include <cstring>

#include "ui/WindowTexts.h"

QString FileMessage::Reason(const Failure& failure) {
    // Decided by the kind alone, before the code is looked at: with code 0 the switch would give
    // no reason.
    if (failure.what == Failure::What::NotAFile)
        return QCoreApplication::translate("FileMessage", "通常のﾌｧｲﾙではありません。");
    switch (failure.code) {
        case 0:
            return QString();
        case ENOENT:
            return QCoreApplication::translate("FileMessage", "ﾌｧｲﾙまたはﾌｫﾙﾀﾞが見つかりません。");
        case EACCES:
        case EPERM:
            return QCoreApplication::translate("FileMessage", "ｱｸｾｽが拒否されました。");
        case EROFS:
            return QCoreApplication::translate("FileMessage", "読み取り専用のﾌｧｲﾙ ｼｽﾃﾑです。");
        case ENOSPC:
            return QCoreApplication::translate("FileMessage", "ﾃﾞｨｽｸがいっぱいです。");
        case EFBIG:
            return QCoreApplication::translate("FileMessage", "ﾌｧｲﾙが大きすぎます。");
        case ENAMETOOLONG:
            return QCoreApplication::translate("FileMessage", "ﾌｧｲﾙ名が長すぎます。");
        case EISDIR:
            return QCoreApplication::translate("FileMessage", "ﾌｧｲﾙではなくﾌｫﾙﾀﾞです。");
        // strerror answers in the locale's 8-bit encoding, hence the decoding.
        default:
            // The system's own words, in the language of the user's locale.
            return QString::fromLocal8Bit(std::strerror(failure.code));
    }
}

QString FileMessage::For(Command command, const QString& path, const Failure& failure) {
    // A file that opens but holds no document is said without its name, in one line.
    if (command == Command::Open && failure.what == Failure::What::Format)
        return text::Tr(text::UnexpectedFileFormat);
    // A Format failure of Save or ExportWave comes here too, and is worded like any other.
    QString first;
    switch (command) {
        case Command::Open:
            first = text::Tr(text::CannotOpenFile).arg(QDir::toNativeSeparators(path));
            break;
        case Command::Save:
            first = text::Tr(text::CannotSaveFile).arg(QDir::toNativeSeparators(path));
            break;
        case Command::ExportWave:
            first = text::Tr(text::WaveFailed);
            break;
    }
    QString reason = Reason(failure);
    // With code 0 the reason is empty, and no line break is left dangling after the first line.
    return reason.isEmpty() ? first : first + QLatin1Char('\n') + reason;
}
