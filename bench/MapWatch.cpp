// map-watch COMMAND [ARG...]: starts COMMAND and prints how many milliseconds pass until it maps
// its first top-level window on the X display ($DISPLAY), then ends it. Without a window manager
// a top-level window is on screen from its map on, so this is the time until it is visible. The
// map is seen from outside, as the root window's MapNotify, so neither program needs a hook.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: map-watch COMMAND [ARG...]\n");
        return 2;
    }
    // A server that has just started may not take connections yet: try for two seconds.
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    for (int i = 0; i < 200 && xcb_connection_has_error(x); ++i) {
        xcb_disconnect(x);
        usleep(10000);
        x = xcb_connect(nullptr, nullptr);
    }
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "map-watch: cannot connect to the X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t cookie = xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t* error = xcb_request_check(x, cookie)) {
        std::fprintf(stderr, "map-watch: cannot watch the root window (error %d)\n", error->error_code);
        return 1;
    }

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror("map-watch: exec");
        _exit(127);
    }
    if (child < 0) {
        std::perror("map-watch: fork");
        return 1;
    }

    int code = 1;
    const auto limit = start + std::chrono::seconds(30);
    pollfd wait{xcb_get_file_descriptor(x), POLLIN, 0};
    while (code != 0 && std::chrono::steady_clock::now() < limit) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY &&
                !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect) {
                const auto mapped = std::chrono::steady_clock::now();
                std::printf("%.2f\n", std::chrono::duration<double, std::milli>(mapped - start).count());
                std::fflush(stdout);
                code = 0;
            }
            std::free(event);
            if (code == 0)
                break;
        }
        if (code != 0 && (xcb_connection_has_error(x) || poll(&wait, 1, 100) < 0))
            break;
    }
    if (code != 0)
        std::fprintf(stderr, "map-watch: %s mapped no window\n", argv[1]);
    // Ended as a desktop ends it; one that does not go within two seconds is killed.
    kill(child, SIGTERM);
    for (int i = 0; i < 200 && waitpid(child, nullptr, WNOHANG) == 0; ++i)
        usleep(10000);
    if (waitpid(child, nullptr, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    xcb_disconnect(x);
    return code;
}
