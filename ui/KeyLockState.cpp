/*
 * Tells whether a lock key is on at the moment of asking. The platform name picks one source at
 * construction, and Query passes each question to it: the X server's indicators or the LED files.
 * Only the X atoms are kept between calls, so a caller that wants to follow a change has to ask
 * again.
 */
#include "ui/KeyLockState.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <utility>

#if defined(POMURON_HAVE_X11)
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <QtGui/qguiapplication_platform.h>
#endif

namespace {

// The name of a lock's keyboard LED in Linux, and of its indicator in the X server's keymap.
struct LockNames {
    const char* ledSuffix;
    const char* indicator;
};
// Scroll leaves the switch for the last return, so a value comes back on every path.
LockNames NamesOf(KeyLockState::Lock lock) {
    switch (lock) {
        case KeyLockState::Lock::Kana:
            return {"::kana", "Kana"};
        case KeyLockState::Lock::Caps:
            return {"::capslock", "Caps Lock"};
        case KeyLockState::Lock::Num:
            return {"::numlock", "Num Lock"};
        case KeyLockState::Lock::Scroll:
            break;
    }
    return {"::scrolllock", "Scroll Lock"};
}

}  // namespace

KeyLockState::KeyLockState() : ledRoot(QStringLiteral("/sys/class/leds")) {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        source = Source::X11;
    else if (platform.startsWith(QLatin1String("wayland")) || platform == QLatin1String("eglfs") ||
             platform == QLatin1String("linuxfb"))
        source = Source::Leds;
    else
        source = Source::Unknown;  // offscreen, a VNC server: no keyboard of their own to ask
}

KeyLockState::KeyLockState(QString ledRootIn) : source(Source::Leds), ledRoot(std::move(ledRootIn)) {}

KeyLockState::State KeyLockState::Query(Lock lock) const {
    switch (source) {
        case Source::X11:
            return QueryX11(lock);
        case Source::Leds:
            return QueryLeds(lock);
        case Source::Unknown:
            break;
    }
    return State::Unknown;
}

KeyLockState::State KeyLockState::QueryX11(Lock lock) const {
#if defined(POMURON_HAVE_X11)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return State::Unknown;
    // The lock's enum value is the index, so the array needs a place for each enumerator. 0 is X's
    // None and marks an atom not made yet.
    unsigned long& atom = indicatorAtoms[static_cast<std::size_t>(lock)];
    if (atom == 0)
        atom = XInternAtom(display, NamesOf(lock).indicator, False);
    int index = 0;
    Bool on = False;
    // A keymap without the indicator (no Kana on most layouts) has no state to show.
    if (!XkbGetNamedIndicator(display, atom, &index, &on, nullptr, nullptr))
        return State::Unknown;
    return on ? State::On : State::Off;
#else
    Q_UNUSED(lock);
    return State::Unknown;
#endif
}

KeyLockState::State KeyLockState::QueryLeds(Lock lock) const {
    const QString suffix = QLatin1String(NamesOf(lock).ledSuffix);
    QDir root(ledRoot);
    const QStringList leds = root.entryList({QStringLiteral("*") + suffix}, QDir::Dirs | QDir::System);
    // Unknown stays until one LED has been read, which keeps "no such LED" apart from "off". With
    // two keyboards reading 0 and then 1, the state goes to Off and the second returns On.
    State state = State::Unknown;
    for (const QString& led : leds) {
        QFile brightness(root.filePath(led + QStringLiteral("/brightness")));
        if (!brightness.open(QIODevice::ReadOnly))
            continue;
        // The file's number ends in a line break, hence trimmed; text that is no number converts
        // to 0 and counts as off.
        if (brightness.readAll().trimmed().toInt() > 0)
            return State::On;
        state = State::Off;
    }
    return state;
}
