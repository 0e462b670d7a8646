#include "FileMessage.h"

#include <QDir>
#include <cerrno>
#include <cstring>

#include "WindowTexts.h"

QString FileMessage::Reason(const Failure& failure) {
    if (failure.what == Failure::What::NotAFile)
        return QStringLiteral("通常のﾌｧｲﾙではありません。");
    switch (failure.code) {
        case 0:
            return QString();
        case ENOENT:
            return QStringLiteral("ﾌｧｲﾙまたはﾌｫﾙﾀﾞが見つかりません。");
        case EACCES:
        case EPERM:
            return QStringLiteral("ｱｸｾｽが拒否されました。");
        case EROFS:
            return QStringLiteral("読み取り専用のﾌｧｲﾙ ｼｽﾃﾑです。");
        case ENOSPC:
            return QStringLiteral("ﾃﾞｨｽｸがいっぱいです。");
        case EFBIG:
            return QStringLiteral("ﾌｧｲﾙが大きすぎます。");
        case ENAMETOOLONG:
            return QStringLiteral("ﾌｧｲﾙ名が長すぎます。");
        case EISDIR:
            return QStringLiteral("ﾌｧｲﾙではなくﾌｫﾙﾀﾞです。");
        default:
            // The system's own words, in the language of the user's locale.
            return QString::fromLocal8Bit(std::strerror(failure.code));
    }
}

QString FileMessage::For(Command command, const QString& path, const Failure& failure) {
    QString first;
    switch (command) {
        case Command::Open:
            first = QString::fromUtf8(text::CannotOpenFile).arg(QDir::toNativeSeparators(path));
            break;
        case Command::Save:
            first = QString::fromUtf8(text::CannotSaveFile).arg(QDir::toNativeSeparators(path));
            break;
        case Command::ExportWave:
            first = QString::fromUtf8(text::WaveFailed);
            break;
    }
    QString reason = Reason(failure);
    return reason.isEmpty() ? first : first + QLatin1Char('\n') + reason;
}
