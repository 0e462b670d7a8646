/*
 * Converts between a settings record and the bytes of a document file, and moves those bytes to
 * and from disk. StoreDocument and LoadDocument work in memory only and must agree on the field
 * order; ReadDocumentFile and WriteDocumentFile join them to the file access. Reading is bounded,
 * so an overlong file is refused without being loaded whole.
 */
#include "document/DocumentFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/AtomicFile.h"

namespace {

constexpr std::uint8_t kMagic0 = 0x70;  // 'p'
constexpr std::uint8_t kMagic1 = 0x6D;  // 'm'
constexpr std::int32_t kVersion = 0;

// Writes the lowest byte first whatever the machine's own order: 1 becomes 01 00 00 00, and -1
// becomes four FF bytes.
void PutInt(std::vector<std::uint8_t>& out, std::int32_t value) {
    auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(u >> shift));
}

// Bounds-checked little-endian reader over a file image.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Byte(std::uint8_t& b) {
        if (pos_ >= size_)
            return false;
        b = data_[pos_++];
        return true;
    }
    bool Int(std::int32_t& value) {
        // pos_ never passes size_, so the unsigned subtraction cannot wrap. A refused read leaves
        // both pos_ and value as they were.
        if (size_ - pos_ < 4)
            return false;
        std::uint32_t u = 0;
        for (unsigned i = 0; i < 4; ++i)
            u |= static_cast<std::uint32_t>(data_[pos_ + i]) << (8 * i);
        pos_ += 4;
        value = static_cast<std::int32_t>(u);
        return true;
    }
    bool AtEnd() const { return pos_ == size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace

std::vector<std::uint8_t> StoreDocument(const SynthSettings& s) {
    std::size_t length = strnlen(s.text, kMaxDocumentTextBytes);
    std::vector<std::uint8_t> out;
    // 39 is 2 magic bytes, 4 of version, the NUL and 8 integers of 4 bytes each.
    out.reserve(39 + length);
    out.push_back(kMagic0);
    out.push_back(kMagic1);
    PutInt(out, kVersion);
    out.insert(out.end(), s.text, s.text + length);
    out.push_back(0);
    // This order is the file format; the field list in LoadDocument must stay the same.
    for (std::int32_t v : {s.pitch, s.lengthScale, s.lengthMs, s.volume, s.intonation, s.lengthManual,
                           s.bitsIndex, s.rateIndex})
        PutInt(out, v);
    return out;
}

bool LoadDocument(const std::uint8_t* data, std::size_t size, SynthSettings& s) {
    if (data == nullptr || size == 0)
        return false;
    ByteReader in(data, size);
    std::uint8_t m0 = 0, m1 = 0;
    std::int32_t version = -1;
    if (!in.Byte(m0) || !in.Byte(m1) || m0 != kMagic0 || m1 != kMagic1)
        return false;
    if (!in.Int(version) || version != kVersion)
        return false;

    // Everything goes into a copy first, so a refusal leaves the caller's record as it was.
    SynthSettings loaded = s;
    std::size_t length = 0;
    for (;;) {
        std::uint8_t b = 0;
        if (!in.Byte(b))
            return false;
        // Tested before the length, so a text of exactly 83 bytes followed by its NUL still loads,
        // while an 84th text byte is refused.
        if (b == 0)
            break;
        // The field holds 83 bytes and the NUL; never write past it.
        if (length == kMaxDocumentTextBytes)
            return false;
        loaded.text[length++] = static_cast<char>(b);
    }
    loaded.text[length] = '\0';
    for (std::int32_t* field :
         {&loaded.pitch, &loaded.lengthScale, &loaded.lengthMs, &loaded.volume, &loaded.intonation,
          &loaded.lengthManual, &loaded.bitsIndex, &loaded.rateIndex})
        if (!in.Int(*field))
            return false;
    if (!in.AtEnd())
        return false;
    s = loaded;
    return true;
}

Failure ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes) {
    // The longest document is 39 + 83 = 122 bytes, so up to 123 are read; a file that fills all of
    // them is too long, and LoadDocument refuses it.
    return ReadFileBytes(path, kMaxDocumentFileBytes + 1, bytes);
}

Failure ReadFileBytes(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& bytes) {
    // Without waiting: a pipe or a terminal would keep the open, or the read, from ever returning.
    // Only a regular file can be a document (a folder is left to read, which refuses it).
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {Failure::What::Open, errno, path};
    struct stat st {};
    if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        ::close(fd);
        return {Failure::What::NotAFile, 0, path};
    }
    // Allocates the full limit at once, whatever the file's size, and is cut to the bytes received
    // at the end.
    bytes.assign(limit, 0);
    std::size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            // A signal interrupted the read before any data came, so it is simply tried again.
            if (errno == EINTR)
                continue;
            // Saved first, because close may overwrite errno.
            int code = errno;
            ::close(fd);
            bytes.clear();
            return {Failure::What::Read, code, path};
        }
        // Zero means the end of the file. A short read does not, so the loop goes on until then or
        // until the buffer is full.
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return {};
}

Failure ReadDocumentFile(const std::string& path, SynthSettings& out) {
    std::vector<std::uint8_t> bytes;
    if (Failure failure = ReadFileBytes(path, bytes))
        return failure;
    // out is still untouched here, since LoadDocument assigns it only after the whole image has
    // passed.
    if (!LoadDocument(bytes.data(), bytes.size(), out))
        return {Failure::What::Format, 0, path};
    return {};
}

Failure WriteDocumentFile(const std::string& path, const SynthSettings& s) {
    std::vector<std::uint8_t> bytes = StoreDocument(s);
    return WriteFileAtomically(path, bytes.data(), bytes.size());
}
