#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

// Small helpers shared by the commands.
namespace cli {

// A whole-string decimal integer, or nothing.
std::optional<int> ParseInt(const std::string& text);
// A whole-string seed, 0 to 4294967295, or nothing.
std::optional<std::uint32_t> ParseSeed(const std::string& text);

inline bool IsHelp(const std::string& arg) {
    return arg == "--help" || arg == "-h";
}
inline bool IsOption(const std::string& arg) {
    return arg.size() > 1 && arg[0] == '-';
}

// UTF-8 text to CP932; on failure writes "pomuron-cli: ..." to err.
std::optional<std::string> ToCp932(const std::string& utf8, std::ostream& err);

// Writes bytes to out (standard output for "-o -") and flushes; false when the stream failed.
bool WriteBytes(std::ostream& out, const std::uint8_t* data, std::size_t size);

// Why a CP932 text cannot be decoded into kana: names the first refused character.
std::string DecodeFailure(const std::string& cp932);

}  // namespace cli
