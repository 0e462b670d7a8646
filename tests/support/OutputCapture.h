#pragma once

#include <cstdio>
#include <string>

// The trace lines written while alive, their CP932 texts shown in UTF-8.
class TraceCapture {
public:
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    // Everything traced so far.
    std::string Text();

private:
    std::FILE* file;
};

// What the process writes to its standard error (file descriptor 2) until Stop or the end.
class StandardErrorCapture {
public:
    StandardErrorCapture();
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    // Gives standard error back and returns what was written to it.
    std::string Stop();

private:
    std::FILE* file;
    int saved;
};
