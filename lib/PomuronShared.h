#pragma once

// What the sources of the C API share: the caller's settings read into a record, the render into a
// sound, the caller's buffers, and the guard around every call. Not part of the installed header.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "base/Trace.h"
#include "document/SettingsModel.h"
#include "document/SynthSettings.h"
#include "engine/RenderPipeline.h"
#include "pomuron/pomuron.h"

namespace capi {

// The first release's settings: a caller's struct may be longer (a newer header), never shorter.
inline constexpr std::size_t kFirstSettingsSize = sizeof(pomuron_settings);

// A new document's record, its setters and its derived state, as the window has them.
class LibrarySettings : public SettingsModel {
public:
    LibrarySettings() { ResetToNew(); }
};

// The caller's settings read (ReadSettings) and made into the record (BuildRecord).
pomuron_status ReadRecord(const pomuron_settings* given, pomuron_settings& s, LibrarySettings& record);

// Renders params into *out, the engine's outcome as a status.
pomuron_status RenderInto(RenderParams params, pomuron_watch* watch, pomuron_sound** out);

// A text into the caller's buffer, whole with its NUL or not at all.
pomuron_status PutText(const std::string& text, char* buffer, std::size_t capacity);

// The caller's struct, known to be long enough, takes the fields of a record; word holds its text.
pomuron_status PutSettings(const SynthSettings& record, const std::string& utf8, std::uint32_t seed,
                           pomuron_settings* out, char* word, std::size_t capacity);

// Runs a call with the engine's trace lines off for this thread, whatever else the process
// traces, and with any failure to allocate as a status.
template <class F>
pomuron_status Guarded(F call) {
    try {
        trace::ThreadOutput silent(nullptr);
        return call();
    } catch (const std::bad_alloc&) {
        return POMURON_OUT_OF_MEMORY;
    } catch (...) {
        return POMURON_OUT_OF_MEMORY;  // the engine throws nothing else: only the allocator can
    }
}

}  // namespace capi
