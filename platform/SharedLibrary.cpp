/*
 * Loads a library in the constructor and looks up its functions on request, keeping the first
 * error as text instead of throwing.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

SharedLibrary::SharedLibrary(const char* fileIn, const char* kindIn, const char* name)
    : file(fileIn), kind(kindIn) {
    handle = ::dlopen(fileIn, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        reason = "the " + kind + " library " + name + " cannot be loaded: " + (why ? why : file);
    }
}

SharedLibrary::~SharedLibrary() {
    if (handle != nullptr)
        ::dlclose(handle);
}

void* SharedLibrary::Symbol(const char* name) {
    // Null after a failed load and also after Keep, so functions must be taken before Keep is
    // called.
    if (handle == nullptr)
        return nullptr;
    void* symbol = ::dlsym(handle, name);
    if (symbol == nullptr && reason.empty())
        reason = "the " + kind + " library " + file + " has no " + name;
    return symbol;
}
