#pragma once

#include <QString>
#include <array>

// The state of the keyboard's lock keys as the window system reports it. Qt does not tell the
// lock states. On X11 they are the server's keyboard indicators ("Caps Lock" and the like), which
// it keeps for whatever keyboard it has, a virtual or remote one too. On Wayland and the Linux
// console, which light the local keyboards, the LEDs that Linux exposes under /sys/class/leds
// stand in (one entry per keyboard, "inputN::capslock" and the like): a lock is on when any
// keyboard lights it. Offscreen, or where neither source answers, the state is unknown.
class KeyLockState {
public:
    enum class Lock { Kana, Caps, Num, Scroll };
    enum class State { Off, On, Unknown };

    // The source of the window system the application runs on.
    KeyLockState();
    // The keyboard LEDs under ledRoot, whatever the window system.
    explicit KeyLockState(QString ledRoot);
    State Query(Lock lock) const;

private:
    enum class Source { Unknown, X11, Leds };
    State QueryX11(Lock lock) const;
    State QueryLeds(Lock lock) const;

    Source source;
    QString ledRoot;
    mutable std::array<unsigned long, 4> indicatorAtoms{};  // X11: each lock's name, made once
};
