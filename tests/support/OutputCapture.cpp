/*
 * Catches output in unnamed temporary files: trace lines through the trace module's own output
 * setting, standard error by putting the file in place of descriptor 2.
 */
#include "support/OutputCapture.h"

#include <unistd.h>

#include "base/Trace.h"
#include "platform/Cp932.h"

namespace {

std::string ReadAllOf(std::FILE* file) {
    std::string text;
    std::rewind(file);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    return text;
}

}  // namespace

TraceCapture::TraceCapture() : file(std::tmpfile()) {
    trace::SetTextConverter([](std::string_view cp932) { return Cp932ToUtf8Lossy(cp932); });
    trace::SetOutput(file);
}

TraceCapture::~TraceCapture() {
    trace::SetOutput(nullptr);
    std::fclose(file);
}

std::string TraceCapture::Text() {
    trace::Flush();
    std::string text = ReadAllOf(file);
    // Reading moved the position that the trace writes at, and C streams need a repositioning
    // between a read and a write.
    std::fseek(file, 0, SEEK_END);
    return text;
}

StandardErrorCapture::StandardErrorCapture() : file(std::tmpfile()), saved(::dup(2)) {
    std::fflush(stderr);
    ::dup2(::fileno(file), 2);
}

StandardErrorCapture::~StandardErrorCapture() {
    Stop();
}

std::string StandardErrorCapture::Stop() {
    // saved is also the mark of a running capture: Stop sets it to -1, so the destructor's call
    // after an explicit Stop does nothing.
    if (saved < 0)
        return {};
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    saved = -1;
    std::string text = ReadAllOf(file);
    std::fclose(file);
    file = nullptr;
    return text;
}
