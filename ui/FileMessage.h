#pragma once

#include <QString>

#include "base/Failure.h"

// The window's words for a file command that failed: what could not be done with which file and,
// on a second line, why: in Japanese for the causes a user meets, in the system's own words for
// the rest.
class FileMessage {
public:
    enum class Command { Open, Save, ExportWave };

    // The message box text. A failure that tells no cause (none, or no errno) gives the first line
    // only; a file opened that holds no document, 「予期しないﾌｧｲﾙ形式です。」 alone.
    static QString For(Command command, const QString& path, const Failure& failure);
    // The second line: the reason in the user's words; empty when the failure tells none.
    static QString Reason(const Failure& failure);
};
