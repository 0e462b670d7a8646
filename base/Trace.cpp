#include "base/Trace.h"

#include <atomic>
#include <cstdarg>
#include <mutex>

namespace trace {
namespace {

std::atomic<std::FILE*> output{nullptr};
std::atomic<TextConverter> converter{nullptr};
std::mutex writeLock;  // renders on several job threads may trace at once
std::string pending;   // lines not yet written: one write per batch, not per line
constexpr std::size_t kBatchBytes = 16384;

// A ThreadOutput's output for this thread: it stands in for the process-wide one while active.
struct Local {
    bool active = false;
    std::FILE* out = nullptr;
    std::string pending;
};
thread_local Local local;

// A failed write (a pipe whose reader has gone, a full disk) loses these lines and nothing else:
// the error is cleared so that later lines are tried afresh.
void WritePending(std::FILE* out) {
    if (out && !pending.empty()) {
        if (std::fwrite(pending.data(), 1, pending.size(), out) != pending.size() || std::fflush(out) != 0)
            std::clearerr(out);
    }
    pending.clear();
}

void WriteLocal() {
    if (local.out && !local.pending.empty()) {
        if (std::fwrite(local.pending.data(), 1, local.pending.size(), local.out) != local.pending.size() ||
            std::fflush(local.out) != 0)
            std::clearerr(local.out);
    }
    local.pending.clear();
}

}  // namespace

void SetOutput(std::FILE* out) {
    std::lock_guard lock(writeLock);
    WritePending(output.load());
    output.store(out);
}

void SetTextConverter(TextConverter c) {
    converter.store(c);
}

bool Enabled() {
    if (local.active)
        return local.out != nullptr;
    return output.load(std::memory_order_relaxed) != nullptr;
}

void Printf(const char* format, ...) {
    if (!Enabled())
        return;
    char line[512];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0)
        return;
    std::string longLine;
    if (static_cast<std::size_t>(n) >= sizeof line) {
        longLine.resize(static_cast<std::size_t>(n) + 1);
        va_start(args, format);
        std::vsnprintf(longLine.data(), longLine.size(), format, args);
        va_end(args);
        longLine.resize(static_cast<std::size_t>(n));
    }
    const char* text = longLine.empty() ? line : longLine.c_str();
    if (local.active) {
        local.pending.append(text, static_cast<std::size_t>(n));
        if (local.pending.size() >= kBatchBytes)
            WriteLocal();
        return;
    }
    std::lock_guard lock(writeLock);
    pending.append(text, static_cast<std::size_t>(n));
    if (pending.size() >= kBatchBytes)
        WritePending(output.load());
}

std::string Cp932Text(std::string_view cp932) {
    if (TextConverter c = converter.load())
        return c(cp932);
    return std::string(cp932);
}

void Flush() {
    if (!Enabled())
        return;
    if (local.active) {
        WriteLocal();
        return;
    }
    std::lock_guard lock(writeLock);
    WritePending(output.load());
}

ThreadOutput::ThreadOutput(std::FILE* out) : wasActive(local.active), previous(local.out) {
    WriteLocal();
    local.active = true;
    local.out = out;
}

ThreadOutput::~ThreadOutput() {
    WriteLocal();
    local.active = wasActive;
    local.out = previous;
}

}  // namespace trace
