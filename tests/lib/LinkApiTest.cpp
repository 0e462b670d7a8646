// The library's links and ideas against the tool and the window's own rules: the same link for
// the same settings, the same bytes for the same link, the same suggestions for the same seed.
#include <gtest/gtest.h>
#include <pomuron/pomuron.h>

#include <array>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "document/LinkText.h"
#include "document/SoundIdeas.h"
#include "kana/WordGenerator.h"
#include "platform/Cp932.h"
#include "support/CliRun.h"

namespace {

// Checks the C API against two references, the command-line tool started through RunTool and the
// C++ functions behind the window. Settings, links and waves from the API are turned into strings
// by the helpers, which also check the status, so that a test can compare whole results. A
// pomuron_sound passes from a render call to Image, which copies its bytes and then frees it, so
// the handle must not be used afterwards. The random tests use fixed seeds, and both sides must
// receive the same values in the same order.
std::string Image(pomuron_sound* sound) {
    const std::uint8_t* wave = nullptr;
    std::size_t size = 0;
    EXPECT_EQ(pomuron_sound_wave(sound, &wave, &size), POMURON_OK);
    std::string bytes(reinterpret_cast<const char*>(wave), size);
    pomuron_sound_free(sound);
    return bytes;
}

// A failed render is reported but does not stop the test, because ASSERT macros need a function
// that returns void. The result is then an empty string.
std::string Render(const pomuron_settings& s) {
    pomuron_sound* sound = nullptr;
    EXPECT_EQ(pomuron_render(&s, &sound), POMURON_OK) << s.text;
    return sound ? Image(sound) : std::string();
}

// Refusals go through here too: the status is compared with the expected one, and no sound gives
// an empty string.
std::string RenderLink(const std::string& link, pomuron_status expected = POMURON_OK) {
    pomuron_sound* sound = nullptr;
    char message[POMURON_MESSAGE_CAPACITY];
    EXPECT_EQ(pomuron_render_link(link.c_str(), &sound, message, sizeof message), expected)
        << link << ": " << message;
    return sound ? Image(sound) : std::string();
}

// The reported length leaves out the terminating NUL, as the comparison with strlen requires.
std::string LinkOf(const pomuron_settings& s) {
    char link[POMURON_LINK_CAPACITY];
    std::size_t length = 0;
    EXPECT_EQ(pomuron_link(&s, link, sizeof link, &length), POMURON_OK) << s.text;
    EXPECT_EQ(length, std::strlen(link));
    return link;
}

std::string Tool(std::vector<std::string> args) {
    CliRun run = RunTool(args);
    EXPECT_EQ(run.code, 0) << run.err;
    return run.out;
}

// The tool's link of a record made by the window's rules.
std::string RecordLink(const SynthSettings& record, std::uint32_t seed) {
    std::string link;
    EXPECT_FALSE(LinkOfRecord(record, seed, link));
    return link;
}

TEST(LinkApi, RandomSoundsGiveTheToolsLinkAndBytesBothWays) {
    // Both seeds are fixed, so a failure comes back on the next run. The distribution's results
    // may differ between standard libraries, though, so another platform can draw other settings.
    WordGenerator generator(22);
    std::mt19937 random(7);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int i = 0; i < 16; ++i) {
        std::string word;
        ASSERT_FALSE(Cp932ToUtf8(generator.Next().text, word));
        pomuron_settings s;
        pomuron_settings_init(&s, sizeof s);
        // The settings only point at word's characters, so word must stay alive and unchanged
        // until the last use of s in this pass.
        s.text = word.c_str();
        std::vector<std::string> options;
        // One value goes both into the struct and onto the command line, so the two sides cannot
        // drift apart.
        auto set = [&](std::int32_t& field, const char* option, int value) {
            field = value;
            options.insert(options.end(), {option, std::to_string(value)});
        };
        // Half the fields each time, so that defaults are left out of the link as well.
        if (pick(0, 1))
            set(s.length_scale, "--length-scale", pick(0, 100));
        if (pick(0, 1))
            set(s.volume, "--volume", pick(0, 100));
        if (pick(0, 1))
            set(s.intonation, "--intonation", pick(0, 100));
        if (pick(0, 1))
            set(s.pitch, "--pitch", pick(0, 100));
        if (pick(0, 1))
            set(s.rate_hz, "--rate", std::array{11025, 22050}[static_cast<std::size_t>(pick(0, 1))]);
        if (pick(0, 1))
            set(s.bits, "--bits", 8);
        s.seed = pick(0, 1) ? static_cast<std::uint32_t>(random()) : 0;
        options.insert(options.end(), {"--seed", std::to_string(s.seed)});

        std::vector<std::string> args{"link", word};
        args.insert(args.end(), options.begin(), options.end());
        std::string toolLink = Tool(args);
        // Calling pop_back on an empty string is undefined, so empty output has to end the test
        // here.
        ASSERT_FALSE(toolLink.empty());
        toolLink.pop_back();  // its newline
        const std::string link = LinkOf(s);
        EXPECT_EQ(link, toolLink);

        const std::string tool = Tool({"render", link, "-o", "-"});
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary waves; the
        // link alone identifies the case.
        EXPECT_TRUE(RenderLink(link) == tool) << link;
        EXPECT_TRUE(Render(s) == tool) << link;

        pomuron_settings parsed;
        pomuron_settings_init(&parsed, sizeof parsed);
        char back[POMURON_WORD_CAPACITY];
        ASSERT_EQ(pomuron_parse_link(link.c_str(), &parsed, back, sizeof back, nullptr, 0), POMURON_OK);
        EXPECT_STREQ(parsed.text, word.c_str());
        EXPECT_EQ(parsed.seed, s.seed);
        // Writing the parsed settings out again also covers the fields that are not compared one
        // by one above.
        EXPECT_EQ(LinkOf(parsed), link);
    }
}

// A document's values that no slider reaches, and a link as a browser copies it: the tool's bytes.
TEST(LinkApi, EveryLinkRendersAsTheToolRendersIt) {
    // In the last link even the dot is escaped: %E3%81%B4%2E1P30 stands for ぴ.1P30, so the
    // separator appears only after decoding.
    for (const char* link : {"ぴ.1V150I-20", "ぽんぽん.1M777F1S9", "ドーン.1L120R11B8",
                             "https://example.org/pomuron.html#%E3%81%B4.1P30S7", "%E3%81%B4%2E1P30"}) {
        EXPECT_TRUE(RenderLink(link) == Tool({"render", link, "-o", "-"})) << link;
    }
}

// Each refusal as the tool refuses it: the status, and the tool's own message naming the part.
TEST(LinkApi, ABadLinkIsRefusedWithTheToolsMessage) {
    const struct {
        const char* link;
        pomuron_status status;
    } cases[] = {
        {"ぴゅーん.", POMURON_INVALID_LINK},
        {"ぴゅーん.2P30", POMURON_INVALID_LINK},
        {"ぴゅーん.1X5", POMURON_INVALID_LINK},
        {"ぴゅーん.1R48", POMURON_INVALID_LINK},
        {"ぴゅーん.1P3P4", POMURON_INVALID_LINK},
        {"ぴ%zz.1", POMURON_INVALID_LINK},
        {"https://example.org/", POMURON_INVALID_LINK},
        {"😀.1", POMURON_NOT_SHIFT_JIS},
    };
    for (const auto& c : cases) {
        pomuron_settings s;
        pomuron_settings_init(&s, sizeof s);
        char word[POMURON_WORD_CAPACITY];
        // The filler shows whether the call wrote anything: if left in place, it would not be
        // found in the tool's error output.
        char message[POMURON_MESSAGE_CAPACITY] = "unwritten";
        EXPECT_EQ(pomuron_parse_link(c.link, &s, word, sizeof word, message, sizeof message), c.status)
            << c.link;
        EXPECT_EQ(s.text, nullptr) << c.link;
        CliRun run = RunTool({"render", c.link, "-o", "-"});
        EXPECT_EQ(run.code, 1) << c.link;
        // An empty message must be ruled out first, since searching for an empty string succeeds
        // in any text.
        EXPECT_NE(message[0], '\0') << c.link;
        EXPECT_NE(run.err.find(message), std::string::npos) << c.link << ": " << message << " / " << run.err;
        RenderLink(c.link, c.status);
    }
    // A link of a word that is no sound word reads, and renders as nothing.
    RenderLink("漢字.1", POMURON_NOT_A_KANA);
}

// Links and words that do not fit are refused, while messages are shortened. A shortened link
// could still look valid: ぴゅーん.1S12345 without its last digit would carry seed 1234.
TEST(LinkApi, ATextIsWrittenWholeOrNotAtAll) {
    pomuron_settings s;
    pomuron_settings_init(&s, sizeof s);
    s.text = "ぴゅーん";
    s.seed = 12345;
    std::size_t length = 0;
    // No buffer: the length alone.
    ASSERT_EQ(pomuron_link(&s, nullptr, 0, &length), POMURON_NO_ROOM);
    EXPECT_EQ(length, std::strlen("ぴゅーん.1S12345"));
    // Four kana of three bytes and eight ASCII characters make a length of 20, so this buffer
    // lacks only the byte for the NUL. The x filler proves that the refusal itself writes the
    // empty string.
    std::vector<char> buffer(length, 'x');
    EXPECT_EQ(pomuron_link(&s, buffer.data(), buffer.size(), &length), POMURON_NO_ROOM);
    EXPECT_EQ(buffer[0], '\0');
    buffer.resize(length + 1);
    EXPECT_EQ(pomuron_link(&s, buffer.data(), buffer.size(), &length), POMURON_OK);
    EXPECT_STREQ(buffer.data(), "ぴゅーん.1S12345");

    // Four bytes hold one kana and the NUL, but the word needs thirteen.
    char word[4];
    EXPECT_EQ(pomuron_parse_link("ぴゅーん.1", &s, word, sizeof word, nullptr, 0), POMURON_NO_ROOM);
    // A message is cut at a character's boundary: never half a kana.
    char message[9];
    pomuron_parse_link("ぴゅーん.9", &s, nullptr, 0, message, sizeof message);
    EXPECT_STREQ(message, "the link");
    char kana[6];
    pomuron_parse_link("ぴゅーん", &s, nullptr, 0, kana, sizeof kana);
    // Of the six bytes one is for the NUL. The quote and ぴ take four, and the one left cannot hold
    // the next kana.
    EXPECT_STREQ(kana, "'ぴ");
}

// The window's generator with the same seed, given the same calls, makes the same sounds.
TEST(LinkApi, SuggestAndVaryFollowTheWindowsGenerator) {
    // The last seed is above the largest signed 32-bit value, so a signed conversion on the way
    // would show.
    for (std::uint32_t seed : {0u, 1u, 4000000000u}) {
        WordGenerator window(seed);
        pomuron_ideas* ideas = nullptr;
        ASSERT_EQ(pomuron_ideas_new(seed, &ideas), POMURON_OK);
        pomuron_settings s;
        pomuron_settings_init(&s, sizeof s);
        char word[POMURON_WORD_CAPACITY];
        SynthSettings record{};
        for (int i = 0; i < 12; ++i) {
            // Calls 0, 3, 6 and 9 suggest afresh, and the two after each vary the latest result,
            // so a variation of a variation is covered too.
            if (i % 3 == 0) {
                record = SuggestSound(window);
                ASSERT_EQ(pomuron_suggest(ideas, &s, word, sizeof word), POMURON_OK);
            } else {
                record = VarySound(record, window);
                // The same struct is input and output, and its text already lies in the word
                // buffer being written, so the call must cope with both overlaps.
                ASSERT_EQ(pomuron_vary(ideas, &s, &s, word, sizeof word), POMURON_OK);
            }
            // This compares addresses, not characters: the text must point into the caller's
            // buffer, which therefore has to outlive the settings.
            EXPECT_EQ(s.text, word);
            EXPECT_EQ(LinkOf(s), RecordLink(record, 0)) << "seed " << seed << ", call " << i;
        }
        pomuron_ideas_free(ideas);
    }
}

TEST(LinkApi, RomajiIsTheWindowsRomajiInput) {
    // The place counts from 1, and 0 means no error: in dokkaqn the q is the sixth letter. A
    // capital gives katakana even with the flag at 0, so Pyu-n becomes ピューん, its n still hiragana.
    const struct {
        const char* romaji;
        int katakana;
        const char* kana;
        std::size_t place;
    } cases[] = {
        {"dokka-n", 0, "どっかーん", 0}, {"Pyu-n", 0, "ピューん", 0}, {"kyakya", 1, "キャキャ", 0},
        {"dokkaqn", 0, nullptr, 6},      {"ka1", 0, nullptr, 3},      {"kak", 0, nullptr, 3},
    };
    for (const auto& c : cases) {
        char kana[POMURON_WORD_CAPACITY] = "";
        // No case expects 99, so a call that leaves the place unwritten fails even where 0 is
        // expected.
        std::size_t place = 99;
        EXPECT_EQ(pomuron_romaji(c.romaji, c.katakana, kana, sizeof kana, &place),
                  c.kana ? POMURON_OK : POMURON_NOT_A_KANA)
            << c.romaji;
        EXPECT_STREQ(kana, c.kana ? c.kana : "") << c.romaji;
        EXPECT_EQ(place, c.place) << c.romaji;
    }
}

}  // namespace
