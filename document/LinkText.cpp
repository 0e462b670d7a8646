#include "document/LinkText.h"

#include <cstring>

#include "document/DocumentFile.h"
#include "kana/ShiftJis.h"
#include "platform/Cp932.h"

Failure RecordOfLink(const std::string& text, SynthSettings& record, std::uint32_t& seed, std::string* part) {
    LinkError error;
    std::optional<SoundLink> link = ParseLink(text, error);
    if (!link) {
        if (part)
            *part = error.part;
        return {Failure::What::Text, 0, error.message};
    }
    std::string cp932;
    if (Failure failure = Utf8ToCp932(link->word, cp932)) {
        if (part)
            *part = link->word;
        return {Failure::What::Text, 0, "the link's word: " + failure.detail};
    }
    // A link carries a record as a document does, so its word may fill the record's field.
    if (cp932.size() > kMaxDocumentTextBytes) {
        if (part)
            *part = link->word;
        return {Failure::What::Text, 0,
                "the link's word is " + std::to_string(cp932.size()) + " bytes in Shift-JIS; at most " +
                    std::to_string(kMaxDocumentTextBytes) + " fit"};
    }
    record = LinkRecord(*link, cp932);
    seed = link->seed;
    return {};
}

namespace {

// The first character of a CP932 text that comes back from UTF-8 as other bytes (a sign with two
// codes, such as the NEC and the IBM form of ∵), or an empty string when every one comes back.
std::string FirstAmbiguousCharacter(const std::string& cp932) {
    for (std::size_t at = 0; at < cp932.size();) {
        const std::string one = cp932.substr(at, ShiftJisCharBytes(cp932, at));
        std::string utf8, back;
        if (Cp932ToUtf8(one, utf8) || Utf8ToCp932(utf8, back) || back != one)
            return utf8;
        at += one.size();
    }
    return {};
}

}  // namespace

Failure LinkOfRecord(const SynthSettings& record, std::uint32_t seed, std::string& link) {
    const std::string cp932(record.text, strnlen(record.text, sizeof record.text));
    std::string word, back;
    if (Failure failure = Cp932ToUtf8(cp932, word))
        return {Failure::What::Text, 0, "text: " + failure.detail + ", so no link carries it"};
    if (Failure failure = Utf8ToCp932(word, back); failure || back != cp932)
        return {Failure::What::Text, 0,
                "text: the character \"" + FirstAmbiguousCharacter(cp932) +
                    "\" has more than one Shift-JIS code, and a link can tell only one"};
    LinkError error;
    std::optional<std::string> made = FormatLink(record, word, seed, error);
    if (!made)
        return {Failure::What::Text, 0, error.message};
    link = *made;
    return {};
}
