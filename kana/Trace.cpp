/*
 * Writes formatted messages to a file chosen at run time and drops them while none is set. One
 * lock keeps messages of several threads from mixing; the text converter is an atomic of its own,
 * read without that lock.
 */
#include "Trace.h"

#include <atomic>
#include <cstdarg>
#include <mutex>

namespace trace {
namespace {

std::atomic<std::FILE*> output{nullptr};
std::atomic<TextConverter> converter{nullptr};
std::mutex writeLock;  // renders on several job threads may trace at once

}  // namespace

void SetOutput(std::FILE* out) {
    std::lock_guard lock(writeLock);
    // The old file is flushed, not closed: it stays its owner's.
    if (std::FILE* old = output.load())
        std::fflush(old);
    output.store(out);
}

void SetTextConverter(TextConverter c) {
    converter.store(c);
}

bool Enabled() {
    return output.load(std::memory_order_relaxed) != nullptr;
}

void Printf(const char* format, ...) {
    std::FILE* out = output.load(std::memory_order_relaxed);
    if (!out)
        return;
    std::lock_guard lock(writeLock);
    va_list args;
    va_start(args, format);
    std::vfprintf(out, format, args);
    va_end(args);
}

std::string Cp932Text(std::string_view cp932) {
    // Without a converter the CP932 bytes come back unchanged.
    if (TextConverter c = converter.load())
        return c(cp932);
    return std::string(cp932);
}

void Flush() {
    std::lock_guard lock(writeLock);
    if (std::FILE* out = output.load())
        std::fflush(out);
}

}  // namespace trace
