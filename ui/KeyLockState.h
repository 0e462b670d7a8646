#pragma once

#include <QString>

// The state of the keyboard's lock keys as the platform reports it. Qt does not tell the lock
// states, so this reads the keyboard LEDs that Linux exposes under /sys/class/leds (one entry
// per keyboard, "inputN::capslock" and the like): a lock is on when any keyboard lights it.
// Where no LED entry exists (a remote or virtual display) the state is unknown.
class KeyLockState {
public:
    enum class Lock { Kana, Caps, Num, Scroll };
    enum class State { Off, On, Unknown };

    explicit KeyLockState(QString ledRoot = QStringLiteral("/sys/class/leds"));
    State Query(Lock lock) const;

private:
    QString ledRoot;
};
