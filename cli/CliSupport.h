#pragma once

#include <optional>
#include <ostream>
#include <string>

// Small helpers shared by the commands.
namespace cli {

// A whole-string decimal integer, or nothing.
std::optional<int> ParseInt(const std::string& text);

// UTF-8 text to CP932; on failure writes "pomuron-cli: ..." to err.
std::optional<std::string> ToCp932(const std::string& utf8, std::ostream& err);

// Why a CP932 text cannot be decoded into kana: names the first refused character.
std::string DecodeFailure(const std::string& cp932);

}  // namespace cli
