/*
 * Turns a Failure into one line of text by choosing a wording for its kind, adding the system's
 * reason only where an errno was recorded.
 */
#include "base/Failure.h"
#include "base/WindowMessages.h"

#include <cstring>

namespace {

std::string WithReason(const char* verb, const Failure& f) {
    std::string line = std::string(verb) + " " + f.detail;
    // With code 0 the line ends after the detail, as in "cannot read a.pmr", because strerror(0)
    // would add a text that speaks of no error.
    if (f.code != 0)
        line += std::string(": ") + std::strerror(f.code);
    return line;
}

}  // namespace

std::string Describe(const Failure& f) {
    switch (f.what) {
        case Failure::What::None:
            return {};
        case Failure::What::Open:
            return WithReason("cannot open", f);
        case Failure::What::Read:
            return WithReason("cannot read", f);
        case Failure::What::NotAFile:
            return "cannot read " + f.detail + ": not a regular file";
        case Failure::What::Format:
            return f.detail + ": not a Pomuron document (" + kUnexpectedFileFormat + ")";
        case Failure::What::Create:
            return WithReason("cannot create", f);
        case Failure::What::Write:
        // Shares the wording of Write, so only what tells the two apart.
        case Failure::What::Replace:
            return WithReason("cannot write", f);
        case Failure::What::Text:
        case Failure::What::Sound:
        case Failure::What::Usage:
            break;
    }
    // Also reached by a kind without a case above, since the switch has no default.
    return f.detail;
}
