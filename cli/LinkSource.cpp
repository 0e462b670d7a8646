/*
 * Fills settings from a link by way of a local record, so that a link that fails to parse returns
 * before settings are touched.
 */
#include "cli/LinkSource.h"

#include "cli/CliSupport.h"
#include "document/LinkText.h"

namespace cli {

Failure OpenLink(const std::string& text, CliSettings& settings) {
    SynthSettings record;
    std::uint32_t seed = 0;
    if (Failure failure = RecordOfLink(text, record, seed))
        return {Failure::What::Text, 0, ShowControlCharacters(failure.detail)};
    settings.OpenRecord(record);
    settings.linkSeed = seed;
    return {};
}

}  // namespace cli
