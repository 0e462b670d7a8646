#pragma once

#include <string>

// A shared library opened when it is first needed, so that a program that never needs it does
// not load it (nor the libraries behind it) as it starts. What stands in the way is one English
// line that names the library: "the sound library SDL2 cannot be loaded: <the loader's reason>",
// "the sound library libSDL2-2.0.so.0 has no SDL_Quit".
class SharedLibrary {
public:
    // file: the name the loader looks for; kind: what the messages call it ("sound", "loudness");
    // name: its short name in the message that it cannot be loaded.
    SharedLibrary(const char* file, const char* kind, const char* name);
    // Unloads it, unless it was kept.
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Sets function to the library's function of that name (null when it has none; the first one
    // missing becomes the reason).
    template <class Function>
    void Take(Function& function, const char* name) {
        function = reinterpret_cast<Function>(Symbol(name));
    }
    // Why the library cannot be used; empty when it is loaded and had every function asked for.
    const std::string& Reason() const { return reason; }
    // Keeps it loaded for the program's life: its functions, threads and per-thread data may
    // outlive any one use.
    void Keep() { handle = nullptr; }

private:
    void* Symbol(const char* name);

    void* handle = nullptr;
    std::string file;
    std::string kind;
    std::string reason;
};
