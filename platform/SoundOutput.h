#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

// The program's one sound output, on SDL2's audio (the audio subsystem only, started on first
// use). SDL2 itself is loaded then too: a program that never plays never loads it. Without the
// library the output is unavailable, as without a device. One sound at a time for the whole program:
// whichever Play comes last is heard.
//
// Thread-safe: playback jobs call it from their worker threads and the window from its own.
// Every operation takes one lock for a few SDL calls; SDL's audio thread never takes it, and
// nothing here waits for a sound to play.
//
// Without a sound device every operation still returns at once and the program stays silent;
// the reason is kept for one notice (TakeUnavailableNotice), so the window can show it once in
// its status bar and the tool once on standard error.
// The notice's fixed text, which the window shows; the reason follows it in parentheses (each
// caller puts the two together, the window in its own language).
inline constexpr const char* kSoundUnavailable = "サウンドデバイスを開けません。音は鳴りません";

struct SdlFunctions;

class SoundOutput {
public:
    // Names one Play. 0 never names a sound.
    using Token = std::uint64_t;

    static SoundOutput& Instance();

    // Plays a RIFF/WAVE PCM image (mono or stereo, 8 or 16 bits) in the background and returns at
    // once. The samples are copied, so the caller may free the image right away. Whatever the
    // program was playing is silenced first. The device is opened, or opened again, in the
    // image's own rate, width and channel count. Always returns a new token, also when nothing
    // can be heard (no device, a malformed image, an image without samples).
    // startFrame: the first frame to play (0, the start; at or past the end, nothing).
    Token Play(const std::uint8_t* riffImage, std::size_t size, std::int64_t startFrame = 0);

    // Where the sound that plays is heard now: the frame of its image (counted from the image's
    // start, also when it started at an offset) and its rate. Nothing while no sound plays.
    struct Position {
        Token token = 0;
        std::int64_t frame = 0;
        int rateHz = 0;
    };
    std::optional<Position> PlayPosition();

    // Silences whatever the program plays, at once: the queued samples are dropped and the device
    // is paused, so the buffer already handed to it does not keep sounding.
    void Stop();

    // Stop, but only while the sound of this token is the one playing: a job that goes away
    // silences its own sound and never one that a newer job has started since.
    void StopIfPlaying(Token token);

    // True while the last Play's samples may still be sounding (queued, or in the device's and
    // the sound server's buffers). False after Stop, when the sound has ended, or without a device.
    bool IsPlaying();

    // The token of the sound that IsPlaying reports on; 0 after Stop.
    Token CurrentToken();

    // Why no sound can be played, in one line, handed out once (until Shutdown): the reason of
    // the notice, without its fixed text.
    std::optional<std::string> TakeUnavailableNotice();
    bool IsUnavailable();

    // Closes the device and the audio subsystem and forgets an unavailable device: the next Play
    // starts afresh. For the end of the program and for tests, which need the disk driver's file
    // complete.
    void Shutdown();

    // The shared library to load SDL2 from when it is first needed (libSDL2-2.0.so.0 when empty);
    // once loaded, the library stays. For tests of a missing library.
    void SetLibrary(const std::string& fileName);

    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

private:
    using Clock = std::chrono::steady_clock;

    SoundOutput() = default;
    ~SoundOutput() = default;

    bool EnsureDevice(int rateHz, std::uint16_t format, int channels);
    void MarkUnavailable(const std::string& reason);
    void StopLocked();
    // queuedBytes: what SDL's queue still held, asked once (0 when nothing plays).
    bool IsPlayingLocked(Clock::time_point now, std::uint32_t& queuedBytes);

    std::mutex lock;
    std::string libraryFile;
    // The loaded library's functions (loadedSdl), from the first Play that loads it, whether or
    // not audio then starts; null while it has not been loaded.
    const SdlFunctions* sdl = nullptr;
    bool audioStarted = false;
    bool unavailable = false;
    bool noticeTaken = false;
    std::string unavailableReason;
    std::uint32_t device = 0;  // SDL's device id; 0 while closed
    int deviceRateHz = 0;
    std::uint16_t deviceFormat = 0;
    int deviceChannels = 0;
    Token nextToken = 1;
    Token current = 0;
    Clock::time_point expectedEnd{};
    Clock::time_point lastSeenQueued{};
    Clock::duration tail{};  // what the device and the server still hold once SDL's queue is empty
    int bufferFrames = 0;    // one device buffer, as SDL opened it
    // The current sound, for its play position: what was queued from where, and when SDL last
    // took a buffer of it.
    int soundRateHz = 0;
    int soundBytesPerFrame = 1;
    std::int64_t soundStartFrame = 0;
    std::int64_t soundQueuedFrames = 0;
    std::int64_t lastTakenFrames = 0;
    Clock::time_point lastTakenAt{};
};
