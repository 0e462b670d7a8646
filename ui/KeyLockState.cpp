#include "KeyLockState.h"

#include <QDir>
#include <QFile>

#include <utility>

KeyLockState::KeyLockState(QString ledRootIn) : ledRoot(std::move(ledRootIn)) {}

KeyLockState::State KeyLockState::Query(Lock lock) const {
    QString suffix;
    switch (lock) {
        case Lock::Kana:
            suffix = QStringLiteral("::kana");
            break;
        case Lock::Caps:
            suffix = QStringLiteral("::capslock");
            break;
        case Lock::Num:
            suffix = QStringLiteral("::numlock");
            break;
        case Lock::Scroll:
            suffix = QStringLiteral("::scrolllock");
            break;
    }
    QDir root(ledRoot);
    const QStringList leds = root.entryList({QStringLiteral("*") + suffix}, QDir::Dirs | QDir::System);
    State state = State::Unknown;
    for (const QString& led : leds) {
        QFile brightness(root.filePath(led + QStringLiteral("/brightness")));
        if (!brightness.open(QIODevice::ReadOnly))
            continue;
        if (brightness.readAll().trimmed().toInt() > 0)
            return State::On;
        state = State::Off;
    }
    return state;
}
