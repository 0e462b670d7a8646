#include "platform/SoundOutput.h"

#include <SDL.h>  // for the types and constants; the library itself is loaded when first needed

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/SharedLibrary.h"

// The SDL2 functions that the sound output calls, taken from the shared library on the first
// play: a program that never plays (pomuron-cli decode, render, --help) does not load SDL2 and
// the fifty libraries behind it (X11, Wayland, PulseAudio...). One list for the table and for
// loading it.
#define POMURON_SDL_FUNCTIONS(X) \
    X(SetHint)                   \
    X(InitSubSystem)             \
    X(QuitSubSystem)             \
    X(WasInit)                   \
    X(Quit)                      \
    X(GetError)                  \
    X(OpenAudioDevice)           \
    X(CloseAudioDevice)          \
    X(PauseAudioDevice)          \
    X(QueueAudio)                \
    X(ClearQueuedAudio)          \
    X(GetQueuedAudioSize)        \
    X(TLSCleanup)

struct SdlFunctions {
// A member's name cannot stand in parentheses.
#define POMURON_SDL_MEMBER(name) decltype(&SDL_##name) name;  // NOLINT(bugprone-macro-parentheses)
    POMURON_SDL_FUNCTIONS(POMURON_SDL_MEMBER)
#undef POMURON_SDL_MEMBER
};

namespace {

using Sdl = SdlFunctions;

// Set once, when the library has been loaded, and never unloaded: its threads and per-thread
// data may outlive any one use.
std::atomic<const Sdl*> loadedSdl{nullptr};

constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

// Loads the library and its functions; null, with the reason, when it cannot. Under the sound
// output's lock.
const Sdl* LoadSdl(const std::string& fileName, std::string& reason) {
    if (const Sdl* loaded = loadedSdl.load())
        return loaded;
    SharedLibrary library(fileName.c_str(), "sound", "SDL2");
    auto* sdl = new Sdl;
#define POMURON_SDL_TAKE(name) library.Take(sdl->name, "SDL_" #name);
    POMURON_SDL_FUNCTIONS(POMURON_SDL_TAKE)
#undef POMURON_SDL_TAKE
    if (!library.Reason().empty()) {
        reason = library.Reason();
        delete sdl;
        return nullptr;
    }
    library.Keep();
    loadedSdl.store(sdl);
    return sdl;
}

struct PcmSound {
    int rateHz = 0;
    SDL_AudioFormat format = 0;
    int channels = 0;
    int bytesPerFrame = 0;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;  // whole frames only
};

std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Walks the chunks of a RIFF/WAVE image; every read is checked against the image's size. A data
// chunk that claims more than the image holds is cut to what is there.
bool ParseRiff(const std::uint8_t* image, std::size_t size, PcmSound& out) {
    if (image == nullptr || size < 12 || std::memcmp(image, "RIFF", 4) != 0 ||
        std::memcmp(image + 8, "WAVE", 4) != 0)
        return false;
    bool haveFormat = false;
    std::size_t pos = 12;
    while (size - pos >= 8) {
        const std::uint8_t* chunk = image + pos;
        std::size_t chunkSize = Le32(chunk + 4);
        std::size_t available = std::min(chunkSize, size - pos - 8);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (available < 16)
                return false;
            int tag = Le16(chunk + 8);
            int channels = Le16(chunk + 10);
            std::uint32_t rate = Le32(chunk + 12);
            int bits = Le16(chunk + 22);
            if (tag != 1 || channels < 1 || channels > 2 || rate == 0 || rate > 384000)
                return false;
            if (bits != 8 && bits != 16)
                return false;
            out.rateHz = static_cast<int>(rate);
            out.format = bits == 8 ? AUDIO_U8 : AUDIO_S16LSB;
            out.channels = channels;
            out.bytesPerFrame = channels * bits / 8;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return false;
            out.data = chunk + 8;
            out.size = available - available % static_cast<std::size_t>(out.bytesPerFrame);
            return true;
        }
        // Chunks are padded to an even length.
        std::size_t advance = 8 + chunkSize + (chunkSize & 1);
        if (advance > size - pos)
            return false;
        pos += advance;
    }
    return false;
}

// About 25 ms of frames per device buffer, a power of two: short enough that a sound's last
// buffer ends soon after SDL's queue runs dry.
int BufferFrames(int rateHz) {
    int frames = 256;
    while (frames * 2 <= rateHz / 40)
        frames *= 2;
    return frames;
}

// SDL keeps per-thread data (its error text, for one) that it frees only for threads of its own.
// Job threads are ours, so each one that calls SDL frees its part when it ends.
struct SdlThreadData {
    ~SdlThreadData() {
        if (const Sdl* sdl = loadedSdl.load())
            sdl->TLSCleanup();
    }
};
void FreeSdlThreadDataAtThreadExit() {
    thread_local SdlThreadData data;
    (void)data;
}

}  // namespace

SoundOutput& SoundOutput::Instance() {
    // Never destroyed: job threads may still finish after main returns, and SDL must not be shut
    // down under them by a static destructor.
    static SoundOutput* output = new SoundOutput;
    return *output;
}

void SoundOutput::MarkUnavailable(const std::string& reason) {
    unavailable = true;
    unavailableReason = reason.empty() ? "no sound device" : reason;
}

bool SoundOutput::EnsureDevice(int rateHz, std::uint16_t format, int channels) {
    if (unavailable)
        return false;
    if (!audioStarted) {
        std::string reason;
        sdl = LoadSdl(libraryFile.empty() ? kSdlLibrary : libraryFile, reason);
        if (sdl == nullptr) {
            MarkUnavailable(reason);
            return false;
        }
        sdl->SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Pomuron");
        // Starting audio starts SDL's events too, which would catch SIGINT and SIGTERM for a quit
        // event that nobody reads: Ctrl+C and kill must keep ending the program.
        sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
            MarkUnavailable(sdl->GetError());
            return false;
        }
        audioStarted = true;
    }
    if (device != 0 && deviceRateHz == rateHz && deviceFormat == format && deviceChannels == channels)
        return true;
    if (device != 0) {
        sdl->CloseAudioDevice(device);
        device = 0;
    }
    SDL_AudioSpec want{};
    want.freq = rateHz;
    want.format = format;
    want.channels = static_cast<Uint8>(channels);
    want.samples = static_cast<Uint16>(BufferFrames(rateHz));
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to what the hardware takes, and the disk driver of the
    // tests writes exactly our samples.
    SDL_AudioDeviceID opened = sdl->OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (opened == 0) {
        // Once is enough: trying again on every play would only repeat the driver's complaints.
        MarkUnavailable(sdl->GetError());
        return false;
    }
    device = opened;
    deviceRateHz = rateHz;
    deviceFormat = format;
    deviceChannels = channels;
    // SDL's device buffer, and about as much again in the sound server, plus a margin.
    auto bufferMs = static_cast<long long>(have.samples) * 1000 / rateHz;
    tail = std::chrono::milliseconds(2 * bufferMs + 40);
    bufferFrames = have.samples;
    return true;
}

void SoundOutput::StopLocked() {
    if (device != 0) {
        // Pause first, so the audio thread takes no more of the queue before it is cleared.
        sdl->PauseAudioDevice(device, 1);
        sdl->ClearQueuedAudio(device);
    }
    current = 0;
}

SoundOutput::Token SoundOutput::Play(const std::uint8_t* riffImage, std::size_t size,
                                     std::int64_t startFrame) {
    FreeSdlThreadDataAtThreadExit();
    std::lock_guard<std::mutex> guard(lock);
    Token token = nextToken++;
    StopLocked();
    PcmSound sound;
    if (!ParseRiff(riffImage, size, sound) || sound.size == 0)
        return token;
    const auto frameBytes = static_cast<std::size_t>(sound.bytesPerFrame);
    const std::int64_t start = std::max<std::int64_t>(0, startFrame);
    if (static_cast<std::uint64_t>(start) >= sound.size / frameBytes)
        return token;
    sound.data += static_cast<std::size_t>(start) * frameBytes;
    sound.size -= static_cast<std::size_t>(start) * frameBytes;
    if (!EnsureDevice(sound.rateHz, sound.format, sound.channels))
        return token;
    // SDL_QueueAudio copies the samples. Its length is 32 bits; the longest sound the engine
    // makes is far below that, and the cap is a whole number of frames of any width.
    constexpr std::size_t kMaxQueueBytes = 0x7FFFFFF0;
    auto bytes = static_cast<Uint32>(std::min(sound.size, kMaxQueueBytes));
    if (sdl->QueueAudio(device, sound.data, bytes) != 0)
        return token;
    sdl->PauseAudioDevice(device, 0);
    current = token;
    auto now = Clock::now();
    auto frames = static_cast<long long>(bytes / static_cast<Uint32>(sound.bytesPerFrame));
    expectedEnd = now + std::chrono::milliseconds(frames * 1000 / sound.rateHz) + tail;
    lastSeenQueued = now;
    soundRateHz = sound.rateHz;
    soundBytesPerFrame = sound.bytesPerFrame;
    soundStartFrame = start;
    soundQueuedFrames = frames;
    lastTakenFrames = 0;
    lastTakenAt = now;
    return token;
}

void SoundOutput::Stop() {
    FreeSdlThreadDataAtThreadExit();
    std::lock_guard<std::mutex> guard(lock);
    StopLocked();
}

void SoundOutput::StopIfPlaying(Token token) {
    FreeSdlThreadDataAtThreadExit();
    std::lock_guard<std::mutex> guard(lock);
    if (token != 0 && token == current)
        StopLocked();
}

bool SoundOutput::IsPlaying() {
    FreeSdlThreadDataAtThreadExit();
    std::lock_guard<std::mutex> guard(lock);
    std::uint32_t queuedBytes = 0;
    return IsPlayingLocked(Clock::now(), queuedBytes);
}

bool SoundOutput::IsPlayingLocked(Clock::time_point now, std::uint32_t& queuedBytes) {
    queuedBytes = 0;
    if (current == 0 || device == 0)
        return false;
    // The queue drains at the pace the device takes it, which may start late (a new stream on a
    // sound server takes a while); after it is empty the device's buffers still sound.
    queuedBytes = sdl->GetQueuedAudioSize(device);
    if (queuedBytes > 0) {
        lastSeenQueued = now;
        return true;
    }
    return now < std::max(expectedEnd, lastSeenQueued + tail);
}

std::optional<SoundOutput::Position> SoundOutput::PlayPosition() {
    FreeSdlThreadDataAtThreadExit();
    std::lock_guard<std::mutex> guard(lock);
    const auto now = Clock::now();
    std::uint32_t queuedBytes = 0;
    if (!IsPlayingLocked(now, queuedBytes))
        return std::nullopt;
    // SDL's audio thread takes the queue one device buffer at a time and plays it while it waits
    // for the next: the buffer taken last is the one being heard, from the moment it was taken.
    const std::int64_t queued = queuedBytes / static_cast<std::uint32_t>(soundBytesPerFrame);
    const std::int64_t taken = soundQueuedFrames - queued;
    if (taken != lastTakenFrames) {
        lastTakenFrames = taken;
        lastTakenAt = now;
    }
    const auto since = std::chrono::duration_cast<std::chrono::microseconds>(now - lastTakenAt).count();
    const std::int64_t into = std::min<std::int64_t>(since * soundRateHz / 1000000, bufferFrames);
    const std::int64_t heard = std::clamp<std::int64_t>(taken - bufferFrames + into, 0, soundQueuedFrames);
    return Position{current, soundStartFrame + heard, soundRateHz};
}

SoundOutput::Token SoundOutput::CurrentToken() {
    FreeSdlThreadDataAtThreadExit();
    std::lock_guard<std::mutex> guard(lock);
    return current;
}

std::optional<std::string> SoundOutput::TakeUnavailableNotice() {
    FreeSdlThreadDataAtThreadExit();
    std::lock_guard<std::mutex> guard(lock);
    if (!unavailable || noticeTaken)
        return std::nullopt;
    noticeTaken = true;
    return unavailableReason;
}

bool SoundOutput::IsUnavailable() {
    FreeSdlThreadDataAtThreadExit();
    std::lock_guard<std::mutex> guard(lock);
    return unavailable;
}

void SoundOutput::Shutdown() {
    FreeSdlThreadDataAtThreadExit();
    std::lock_guard<std::mutex> guard(lock);
    StopLocked();
    if (device != 0) {
        sdl->CloseAudioDevice(device);
        device = 0;
    }
    if (audioStarted) {
        sdl->QuitSubSystem(SDL_INIT_AUDIO);
        audioStarted = false;
    }
    // Nothing else of SDL is in use: let it free the rest too (its hints live until SDL_Quit).
    if (sdl != nullptr && sdl->WasInit(SDL_INIT_EVERYTHING) == 0)
        sdl->Quit();
    // The next Play tries the device afresh, and tells again if it still fails.
    unavailable = false;
    noticeTaken = false;
    unavailableReason.clear();
}

void SoundOutput::SetLibrary(const std::string& fileName) {
    std::lock_guard<std::mutex> guard(lock);
    libraryFile = fileName;
}
