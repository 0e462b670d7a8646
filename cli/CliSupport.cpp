#include "CliSupport.h"

#include <charconv>
#include <cstdio>

#include "Cp932.h"
#include "KanaDecoder.h"

namespace cli {

std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::optional<std::uint32_t> ParseSeed(const std::string& text) {
    std::uint32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::optional<std::string> ToCp932(const std::string& utf8, std::ostream& err) {
    TextResult r = Utf8ToCp932(utf8);
    if (!r.ok) {
        err << "pomuron-cli: the text cannot be made into a sound: " << r.error << "\n";
        return std::nullopt;
    }
    return r.text;
}

bool WriteBytes(std::ostream& out, const std::uint8_t* data, std::size_t size) {
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.flush();
    return static_cast<bool>(out);
}

std::string DecodeFailure(const std::string& cp932) {
    // Every character that decodes on its own also decodes in company, so the first one
    // that fails alone is the one the decoder refused.
    KanaDecoder decoder;
    for (std::size_t pos = 0; pos < cp932.size();) {
        auto lead = static_cast<unsigned char>(cp932[pos]);
        bool doubleByte =
            ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) && pos + 1 < cp932.size();
        std::string one = cp932.substr(pos, doubleByte ? 2 : 1);
        if (!decoder.Decode(one.c_str())) {
            if (one.size() == 1 && (lead < 0x20 || lead == 0x7F)) {
                char code[32];
                std::snprintf(code, sizeof code, "the control character U+%04X", lead);
                return std::string(code) + " is not a kana";
            }
            return "\"" + Cp932ToUtf8Lossy(one) + "\" is not a kana";
        }
        pos += one.size();
    }
    return "it is not a kana text";
}

}  // namespace cli
