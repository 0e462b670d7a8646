// draw-watch COMMAND [ARG...]: starts COMMAND and prints two figures in milliseconds from its
// start: when it maps its first top-level window on the X display ($DISPLAY), and when it first
// draws into that window after the map; then ends it. Without a window manager a top-level window
// is on screen from its map on, but shows nothing until the program draws. Both are seen from
// outside, so neither program needs a hook: the map as the root window's MapNotify, the drawing
// as a DamageNotify of a damage object made on each top-level window as it is created, before it
// can draw.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>

namespace {

// A window that goes before its damage object is made is no fault of the program watched.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw-watch COMMAND [ARG...]\n");
        return 2;
    }
    // A server that has just started may not take connections yet: try for two seconds.
    Display* x = XOpenDisplay(nullptr);
    for (int i = 0; i < 200 && !x; ++i) {
        usleep(10000);
        x = XOpenDisplay(nullptr);
    }
    if (!x) {
        std::fprintf(stderr, "draw-watch: cannot connect to the X display\n");
        return 1;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(x, &damageEvent, &damageError)) {
        std::fprintf(stderr, "draw-watch: the X server has no DAMAGE extension\n");
        return 1;
    }
    XSetErrorHandler(IgnoreError);
    const Window root = DefaultRootWindow(x);
    XSelectInput(x, root, SubstructureNotifyMask);
    XSync(x, False);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror("draw-watch: exec");
        _exit(127);
    }
    if (child < 0) {
        std::perror("draw-watch: fork");
        return 1;
    }

    auto ms = [&](Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(t - start).count();
    };
    std::optional<Window> mapped;
    std::optional<Clock::time_point> mapTime, drawTime;
    const auto limit = start + std::chrono::seconds(30);
    pollfd wait{ConnectionNumber(x), POLLIN, 0};
    while (!drawTime && Clock::now() < limit) {
        while (!drawTime && XPending(x) > 0) {
            XEvent event;
            XNextEvent(x, &event);
            const auto now = Clock::now();
            if (event.type == CreateNotify) {
                // Made at once, so that no drawing can come before it; a window destroyed
                // meanwhile only makes an error, which is ignored.
                XDamageCreate(x, event.xcreatewindow.window, XDamageReportNonEmpty);
            } else if (event.type == MapNotify && !event.xmap.override_redirect && !mapped) {
                mapped = event.xmap.window;
                mapTime = now;
            } else if (event.type == damageEvent + XDamageNotify) {
                const auto* damage = reinterpret_cast<const XDamageNotifyEvent*>(&event);
                if (mapped && damage->drawable == *mapped)
                    drawTime = now;
                XDamageSubtract(x, damage->damage, None, None);
            }
        }
        XFlush(x);
        if (!drawTime && poll(&wait, 1, 100) < 0)
            break;
    }
    int code = 0;
    if (drawTime) {
        std::printf("%.2f %.2f\n", ms(*mapTime), ms(*drawTime));
        std::fflush(stdout);
    } else {
        std::fprintf(stderr, "draw-watch: %s %s\n", argv[1], mapped ? "drew nothing" : "mapped no window");
        code = 1;
    }
    // Ended as a desktop ends it; one that does not go within two seconds is killed.
    kill(child, SIGTERM);
    for (int i = 0; i < 200 && waitpid(child, nullptr, WNOHANG) == 0; ++i)
        usleep(10000);
    if (waitpid(child, nullptr, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    XCloseDisplay(x);
    return code;
}
