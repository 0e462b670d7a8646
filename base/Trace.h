#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Diagnostic trace lines in fixed formats. Off until an output is set; the window program
// sends them to standard output, pomuron-cli to standard error with --trace. Lines are
// written in UTF-8: text parts that come from the Shift-JIS world go through Cp932Text.
namespace trace {

// Converts a CP932 byte string to UTF-8 for a trace line. Set by the platform layer;
// without one, bytes are written as they are.
using TextConverter = std::string (*)(std::string_view cp932);

void SetOutput(std::FILE* out);  // nullptr switches tracing off
void SetTextConverter(TextConverter converter);
bool Enabled();

// printf-style; the format is UTF-8.
void Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The UTF-8 form of a CP932 text, for a %s of Printf.
std::string Cp932Text(std::string_view cp932);

// Writes the lines gathered so far; callers flush at the end of a decode or a render.
void Flush();

// This thread's trace lines go to out (nullptr: nowhere) while the scope lives, whatever the
// process-wide output says: a render that must not share the program's output (the library's)
// sets its own. Scopes nest; the lines gathered are written when the scope ends.
class ThreadOutput {
public:
    explicit ThreadOutput(std::FILE* out);
    ~ThreadOutput();
    ThreadOutput(const ThreadOutput&) = delete;
    ThreadOutput& operator=(const ThreadOutput&) = delete;

private:
    bool wasActive;
    std::FILE* previous;
};

// Flushes when the scope it guards ends, however it ends.
struct FlushAtEnd {
    FlushAtEnd() = default;
    FlushAtEnd(const FlushAtEnd&) = delete;
    FlushAtEnd& operator=(const FlushAtEnd&) = delete;
    ~FlushAtEnd() { Flush(); }
};

}  // namespace trace
