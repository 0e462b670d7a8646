#include "platform/SoundEncoder.h"

#include <sndfile.h>  // for the types and constants; the library itself is loaded when first needed

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/SharedLibrary.h"

namespace {

// The libsndfile functions that the encoder calls, taken from the shared library on the first
// FLAC or Ogg Vorbis file: a program that writes none (the window as it starts, pomuron-cli
// writing WAVE) does not load libsndfile and the codec libraries behind it.
struct SndfileFunctions {
    decltype(&sf_open_virtual) openVirtual = nullptr;
    decltype(&sf_write_short) writeShort = nullptr;
    decltype(&sf_close) close = nullptr;
    decltype(&sf_strerror) strerror = nullptr;
    std::string failure;  // why the library cannot be used; empty when it can
};

SndfileFunctions LoadSndfile() {
    SharedLibrary library("libsndfile.so.1", "sound", "libsndfile");
    SndfileFunctions sf;
    library.Take(sf.openVirtual, "sf_open_virtual");
    library.Take(sf.writeShort, "sf_write_short");
    library.Take(sf.close, "sf_close");
    library.Take(sf.strerror, "sf_strerror");
    sf.failure = library.Reason();
    library.Keep();  // loaded once for the program's life
    return sf;
}

// Loaded once, by whichever thread encodes first.
const SndfileFunctions& Sndfile() {
    static const SndfileFunctions loaded = LoadSndfile();
    return loaded;
}

bool EndsWithNoCase(const std::string& text, std::string_view tail) {
    if (text.size() < tail.size())
        return false;
    return std::equal(tail.begin(), tail.end(), text.end() - static_cast<std::ptrdiff_t>(tail.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
}

// libsndfile writes through these into a growing buffer, so that the file is written whole, as the
// WAVE image is, by the caller's atomic write.
struct MemoryFile {
    std::vector<std::uint8_t>& bytes;
    sf_count_t at = 0;
};

sf_count_t Length(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t base = whence == SEEK_CUR ? file->at : whence == SEEK_END ? Length(user) : 0;
    if (base + offset < 0)
        return -1;
    file->at = base + offset;
    return file->at;
}

sf_count_t Read(void* out, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const sf_count_t size = Length(user);
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, size - file->at));
    if (n > 0)
        std::memcpy(out, file->bytes.data() + file->at, static_cast<std::size_t>(n));
    file->at += n;
    return n;
}

sf_count_t Write(const void* data, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    const auto end = static_cast<std::size_t>(file->at + count);
    if (end > file->bytes.size())
        file->bytes.resize(end);
    std::memcpy(file->bytes.data() + file->at, data, static_cast<std::size_t>(count));
    file->at += count;
    return count;
}

sf_count_t Tell(void* user) {
    return static_cast<MemoryFile*>(user)->at;
}

}  // namespace

SoundFormat FormatOfPath(const std::string& path) {
    if (EndsWithNoCase(path, ".flac"))
        return SoundFormat::Flac;
    if (EndsWithNoCase(path, ".ogg"))
        return SoundFormat::Vorbis;
    return SoundFormat::Wave;
}

std::optional<SoundFormat> FormatNamed(std::string_view name) {
    if (name == "wav")
        return SoundFormat::Wave;
    if (name == "flac")
        return SoundFormat::Flac;
    if (name == "ogg")
        return SoundFormat::Vorbis;
    return std::nullopt;
}

const char* FormatExtension(SoundFormat format) {
    return format == SoundFormat::Flac ? ".flac" : format == SoundFormat::Vorbis ? ".ogg" : ".wav";
}

Failure EncodeSound(SoundFormat format, const PcmSamples& pcm, std::vector<std::uint8_t>& bytes) {
    if (format == SoundFormat::Wave || (pcm.bitsPerSample != 8 && pcm.bitsPerSample != 16))
        return {Failure::What::Sound, 0, "no encoder for this sound"};
    const SndfileFunctions& sf = Sndfile();
    if (!sf.failure.empty())
        return {Failure::What::Sound, 0, "cannot encode the sound: " + sf.failure};
    SF_INFO info{};
    info.samplerate = pcm.rateHz;
    info.channels = 1;
    info.format = format == SoundFormat::Flac
                      ? SF_FORMAT_FLAC | (pcm.bitsPerSample == 8 ? SF_FORMAT_PCM_S8 : SF_FORMAT_PCM_16)
                      : SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    bytes.clear();
    MemoryFile memory{bytes};
    SF_VIRTUAL_IO io{Length, Seek, Read, Write, Tell};
    SNDFILE* file = sf.openVirtual(&io, SFM_WRITE, &info, &memory);
    if (!file)
        return {Failure::What::Sound, 0, std::string("cannot encode the sound: ") + sf.strerror(nullptr)};

    // Shorts in, so that an 8-bit sample (u - 128) << 8 comes back from FLAC as the same byte.
    std::vector<short> samples(pcm.sampleCount);
    for (std::size_t k = 0; k < pcm.sampleCount; ++k)
        samples[k] = pcm.bitsPerSample == 8
                         ? static_cast<short>((pcm.data[k] - 128) * 256)
                         : static_cast<short>(pcm.data[2 * k] | (pcm.data[2 * k + 1] << 8));
    const auto count = static_cast<sf_count_t>(samples.size());
    const sf_count_t written = count ? sf.writeShort(file, samples.data(), count) : 0;
    std::string reason = written == count ? "" : sf.strerror(file);
    if (sf.close(file) != 0 && reason.empty())
        reason = "the encoder could not finish the file";
    if (!reason.empty()) {
        bytes.clear();
        return {Failure::What::Sound, 0, "cannot encode the sound: " + reason};
    }
    return {};
}
