// find-samples CAPTURED.raw IMAGE.wav FROM: exit 0 when the image's samples from sample FROM to
// its end stand, unchanged and in one run, in the captured raw stream (same format, no header).
// Otherwise exit 1 and say how much of them was found.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> ReadAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: find-samples CAPTURED.raw IMAGE.wav FROM\n");
        return 2;
    }
    auto captured = ReadAll(argv[1]);
    auto image = ReadAll(argv[2]);
    long from = std::strtol(argv[3], nullptr, 10);
    if (image.size() < 44) {
        std::fprintf(stderr, "find-samples: %s is not a WAVE image\n", argv[2]);
        return 2;
    }
    int bytesPerSample = image[32] | image[33] << 8;
    auto first =
        image.begin() + 44 + std::min<long>(from * bytesPerSample, static_cast<long>(image.size()) - 44);
    std::vector<unsigned char> wanted(first, image.end());
    if (wanted.empty()) {
        std::fprintf(stderr, "find-samples: nothing to look for after sample %ld\n", from);
        return 2;
    }
    if (std::search(captured.begin(), captured.end(), wanted.begin(), wanted.end()) != captured.end()) {
        std::printf("find-samples: all %zu bytes from sample %ld found in %zu captured bytes\n",
                    wanted.size(), from, captured.size());
        return 0;
    }
    // Where does the longest part of it that was captured begin?
    std::size_t probe = std::min<std::size_t>(wanted.size(), 200);
    auto at = std::search(captured.begin(), captured.end(), wanted.begin(),
                          wanted.begin() + static_cast<long>(probe));
    if (at == captured.end()) {
        std::fprintf(stderr,
                     "find-samples: not even the first %zu bytes from sample %ld were captured (%zu bytes)\n",
                     probe, from, captured.size());
        return 1;
    }
    auto mismatch = std::mismatch(at, captured.end(), wanted.begin(), wanted.end());
    std::fprintf(stderr, "find-samples: only %zu of %zu bytes matched, from captured byte %zu\n",
                 static_cast<std::size_t>(mismatch.second - wanted.begin()), wanted.size(),
                 static_cast<std::size_t>(at - captured.begin()));
    return 1;
}
