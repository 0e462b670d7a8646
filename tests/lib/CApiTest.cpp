// libpomuron through its installed header and the shared library: the same bytes as the tool,
// its statuses, its watch and its threads.
#include <gtest/gtest.h>
#include <pomuron/pomuron.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "PomuronVersion.h"
#include "kana/WordGenerator.h"
#include "platform/Cp932.h"
#include "support/CliRun.h"

namespace fs = std::filesystem;

namespace {

// Stores the pointer, not the text: the string must outlive the settings and each render made with
// them. The size is passed so the library knows how much of the struct this caller has.
pomuron_settings Defaults(const char* text) {
    pomuron_settings s;
    EXPECT_EQ(pomuron_settings_init(&s, sizeof s), POMURON_OK);
    s.text = text;
    return s;
}

// The WAVE image the library renders for s; empty when it refused (status says why).
std::string Render(const pomuron_settings& s, pomuron_status* status = nullptr) {
    // Starts null so that the check after a refused render can tell that no sound was handed out.
    pomuron_sound* sound = nullptr;
    pomuron_status result = pomuron_render(&s, &sound);
    if (status)
        *status = result;
    if (result != POMURON_OK) {
        EXPECT_EQ(sound, nullptr);
        return {};
    }
    const std::uint8_t* wave = nullptr;
    std::size_t size = 0;
    EXPECT_EQ(pomuron_sound_wave(sound, &wave, &size), POMURON_OK);
    // The bytes belong to the sound and have to be copied before it is freed.
    std::string bytes(reinterpret_cast<const char*>(wave), size);
    pomuron_sound_free(sound);
    return bytes;
}

// Where two images first differ, for a failure that says more than "differs".
std::string FirstDifference(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return "first difference at byte " + std::to_string(i);
    return "same";
}

// A sound: the text and the tool's options for it, set on s as the library's fields.
struct Sound {
    std::string text;
    std::vector<std::string> options;
};

pomuron_settings SettingsOf(const Sound& sound, std::uint32_t seed) {
    // The settings point into sound.text, so the Sound must stay alive while they are used.
    pomuron_settings s = Defaults(sound.text.c_str());
    s.seed = seed;
    // Takes the options in pairs; with i + 1 < size a name without a value at the end is left out,
    // not read past the vector.
    for (std::size_t i = 0; i + 1 < sound.options.size(); i += 2) {
        const std::string& o = sound.options[i];
        const int v = std::stoi(sound.options[i + 1]);
        // Finds the field that an option stands for. An unknown name gives null, which fails the
        // test by name and skips the assignment.
        std::int32_t* field = o == "--length-scale" ? &s.length_scale
                              : o == "--length-ms"  ? &s.length_ms
                              : o == "--volume"     ? &s.volume
                              : o == "--intonation" ? &s.intonation
                              : o == "--pitch"      ? &s.pitch
                              : o == "--rate"       ? &s.rate_hz
                              : o == "--bits"       ? &s.bits
                                                    : nullptr;
        EXPECT_NE(field, nullptr) << o;
        if (field)
            *field = v;
    }
    return s;
}

std::string ToolRender(std::vector<std::string> args, std::uint32_t seed) {
    args.insert(args.begin(), "render");
    // "-o -" sends the image to standard output, so run.out holds the bytes of the WAVE itself.
    // args is a copy, which lets the command name and seed be added here.
    args.insert(args.end(), {"--seed", std::to_string(seed), "-o", "-"});
    CliRun run = RunTool(args);
    EXPECT_EQ(run.code, 0) << run.err;
    return run.out;
}

// The example documents and the lines of examples.txt that made them.
std::vector<std::pair<std::string, Sound>> Examples() {
    std::vector<std::pair<std::string, Sound>> examples;
    // If the file cannot be opened the loop does not run and the list stays empty; the count
    // asserted by the test that uses it then fails.
    std::ifstream list(fs::path(POMURON_EXAMPLES_DIR) / "examples.txt");
    for (std::string line; std::getline(list, line);) {
        std::istringstream words(line);
        std::string file;
        Sound sound;
        // Skips blank lines, lines that start with # and lines without a text. The order matters:
        // file[0] is read only after a word was found, and a word is never empty.
        if (!(words >> file) || file[0] == '#' || !(words >> sound.text))
            continue;
        for (std::string word; words >> word;)
            sound.options.push_back(word);
        examples.emplace_back((fs::path(POMURON_EXAMPLES_DIR) / file).string(), sound);
    }
    return examples;
}

TEST(CApi, TheExamplesSoundAsTheToolRendersTheirDocuments) {
    auto examples = Examples();
    ASSERT_GE(examples.size(), 30u);
    for (const auto& [path, sound] : examples) {
        // 4000000000 is above 2147483647, so a seed that passed through a signed 32-bit number on
        // one side could show.
        for (std::uint32_t seed : {1u, 4000000000u}) {
            const std::string tool = ToolRender({"--doc", path}, seed);
            const std::string library = Render(SettingsOf(sound, seed));
            // Compared with == inside EXPECT_TRUE to keep two binary images out of the failure
            // message.
            EXPECT_TRUE(library == tool)
                << path << " at seed " << seed << ": " << FirstDifference(library, tool);
        }
    }
}

// Random words from the generator with random settings within the controls' ranges, each field
// through the library and through the tool's options.
TEST(CApi, RandomWordsAndSettingsSoundAsTheToolRendersThem) {
    WordGenerator generator(2026);
    std::mt19937 random(21);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int i = 0; i < 40; ++i) {
        Sound sound;
        ASSERT_FALSE(Cp932ToUtf8(generator.Next().text, sound.text));
        // With no buffer pomuron_decode only counts. The count includes the end marker, so for
        // three kana it is 4 and the lambda gives 3.
        const int kana = [&] {
            size_t count = 0;
            pomuron_decode(sound.text.c_str(), nullptr, 0, &count);
            return static_cast<int>(count) - 1;
        }();
        auto option = [&](const char* name, int v) {
            sound.options.insert(sound.options.end(), {name, std::to_string(v)});
        };
        // The two ways of giving a length take turns. Milliseconds go from 50 to 450 per kana: for
        // two kana 100 to 900, the bounds that EveryStatusIsReachable checks from outside with 99
        // and 901.
        if (i % 2)
            option("--length-ms", pick(50 * kana, 450 * kana));
        else
            option("--length-scale", pick(0, 100));
        option("--volume", pick(0, 100));
        option("--intonation", pick(0, 100));
        option("--pitch", pick(0, 100));
        option("--rate", std::array{11025, 22050, 44100}[static_cast<std::size_t>(pick(0, 2))]);
        option("--bits", pick(0, 1) ? 16 : 8);
        const auto seed = static_cast<std::uint32_t>(random());
        std::vector<std::string> args{sound.text};
        args.insert(args.end(), sound.options.begin(), sound.options.end());
        const std::string tool = ToolRender(args, seed);
        const std::string library = Render(SettingsOf(sound, seed));
        EXPECT_TRUE(library == tool) << sound.text << " at seed " << seed << ": "
                                     << FirstDifference(library, tool);
    }
}

TEST(CApi, TheDefaultsAreTheWindowsNewSound) {
    pomuron_settings s = Defaults("ぴゅーん");
    EXPECT_EQ(s.struct_size, sizeof s);
    EXPECT_EQ(s.length_scale, 50);
    EXPECT_EQ(s.length_ms, 0);
    EXPECT_EQ(s.volume, 100);
    EXPECT_EQ(s.intonation, 50);
    EXPECT_EQ(s.pitch, 50);
    EXPECT_EQ(s.rate_hz, 44100);
    EXPECT_EQ(s.bits, 16);
    EXPECT_EQ(s.seed, 0u);
    EXPECT_EQ(s.watch, nullptr);
    // The tool is given no sound options here, so its own defaults have to match the library's.
    EXPECT_TRUE(Render(s) == ToolRender({"ぴゅーん"}, 0));
}

TEST(CApi, TheSamplesAreTheImagesOwn) {
    for (int bits : {8, 16}) {
        pomuron_settings s = Defaults("ドカッ");
        s.bits = bits;
        s.rate_hz = 22050;
        pomuron_sound* sound = nullptr;
        ASSERT_EQ(pomuron_render(&s, &sound), POMURON_OK);
        const std::uint8_t* wave = nullptr;
        std::size_t size = 0, count = 0;
        const void* samples = nullptr;
        std::int32_t gotBits = 0, rate = 0, whole = -1;
        ASSERT_EQ(pomuron_sound_wave(sound, &wave, &size), POMURON_OK);
        ASSERT_EQ(pomuron_sound_samples(sound, &samples, &count, &gotBits, &rate), POMURON_OK);
        // 44 bytes is the length of a plain WAVE header: 12 for RIFF, 24 for the format and 8 for
        // the data chunk's head.
        EXPECT_EQ(samples, wave + 44);  // a view, not a copy
        EXPECT_EQ(count * static_cast<std::size_t>(bits / 8), size - 44);
        // 22050 * 750 / 1000 is 16537 in whole numbers, the half sample dropped. That is 16537
        // bytes of data at 8 bits and 33074 at 16.
        EXPECT_EQ(count, 22050u * 750 / 1000);  // three kana of 250 ms
        EXPECT_EQ(gotBits, bits);
        EXPECT_EQ(rate, 22050);
        EXPECT_EQ(pomuron_sound_read_whole(sound, &whole), POMURON_OK);
        EXPECT_EQ(whole, 1);
        pomuron_sound_free(sound);
    }
    // Read part-way: it renders, and says so.
    pomuron_settings s = Defaults("ーか");
    pomuron_sound* sound = nullptr;
    // StringReader refuses a leading ー, yet the render returns a sound and not an error;
    // pomuron_sound_read_whole is where the difference shows.
    ASSERT_EQ(pomuron_render(&s, &sound), POMURON_OK);
    std::int32_t whole = -1;
    EXPECT_EQ(pomuron_sound_read_whole(sound, &whole), POMURON_OK);
    EXPECT_EQ(whole, 0);
    pomuron_sound_free(sound);
}

TEST(CApi, DecodeAndCurvesAreWhatTheToolPrints) {
    for (const char* text : {"ぴゅーん", "ドカッ", "ーか", "ガタンゴトン"}) {
        std::size_t count = 0;
        // Two calls: the first learns the count, the second fills a buffer of that size and must
        // report the same count.
        ASSERT_EQ(pomuron_decode(text, nullptr, 0, &count), POMURON_OK);
        std::vector<std::int32_t> codes(count);
        std::size_t again = 0;
        ASSERT_EQ(pomuron_decode(text, codes.data(), codes.size(), &again), POMURON_OK);
        EXPECT_EQ(again, count);
        std::string line;
        for (std::size_t i = 0; i < count; ++i)
            line += (i ? " " : "") + std::to_string(codes[i]);
        EXPECT_EQ(line + "\n", RunTool({"decode", text}).out) << text;

        pomuron_settings s = Defaults(text);
        s.pitch = 60;
        s.intonation = 30;
        std::vector<double> pitch(POMURON_CURVE_POINTS), amplitude(POMURON_CURVE_POINTS),
            waveform(POMURON_CURVE_POINTS), onset(POMURON_CURVE_POINTS);
        ASSERT_EQ(pomuron_curves(&s, pitch.data(), amplitude.data(), waveform.data(), onset.data()),
                  POMURON_OK);
        std::string csv = "index,pitch,amplitude,waveform,onset\n";
        char row[160];
        for (std::size_t i = 0; i < POMURON_CURVE_POINTS; ++i) {
            // 17 significant digits are enough to tell any two doubles apart, so equal text means
            // equal values. A number takes up to 24 characters, so four of them, the index and the
            // commas fit in 160.
            std::snprintf(row, sizeof row, "%zu,%.17g,%.17g,%.17g,%.17g\n", i, pitch[i], amplitude[i],
                          waveform[i], onset[i]);
            csv += row;
        }
        EXPECT_TRUE(csv == RunTool({"curves", text, "--pitch", "60", "--intonation", "30"}).out) << text;
    }
    // A short buffer takes what fits, and the count still says how many there are.
    std::int32_t two[2] = {-1, -1};
    std::size_t count = 0;
    ASSERT_EQ(pomuron_decode("かきく", two, 2, &count), POMURON_OK);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(two[0], 10);
    EXPECT_EQ(two[1], 11);
}

// Each status that a call can give, from the call that gives it.
TEST(CApi, EveryStatusIsReachable) {
    pomuron_watch* cancelled = nullptr;
    ASSERT_EQ(pomuron_watch_new(&cancelled), POMURON_OK);
    // Cancelled before a render sees it, so the result does not depend on timing.
    ASSERT_EQ(pomuron_watch_cancel(cancelled), POMURON_OK);
    auto render = [](pomuron_settings s) {
        pomuron_status status;
        Render(s, &status);
        return status;
    };
    auto with = [](const char* text, auto change) {
        pomuron_settings s = Defaults(text);
        change(s);
        return s;
    };
    pomuron_settings cutUtf8 = Defaults("\xE3");
    pomuron_settings highPitch = Defaults("か");
    highPitch.pitch = 101;
    std::size_t count = 0;
    double curve[POMURON_CURVE_POINTS];
    pomuron_settings tooSmall = Defaults("か");
    tooSmall.struct_size = 8;
    std::string tooLong;
    // 41 kana are 82 bytes in CP932 but 123 in UTF-8. The limit of 80 counts the converted text:
    // 40 kana, 120 bytes in UTF-8, are accepted in the watch test.
    for (int i = 0; i < 41; ++i)
        tooLong += "か";
    struct Case {
        const char* what;
        // got is filled by the calls in the list below, from top to bottom, before the loop
        // compares anything, so the cancelled watch has to live until the array is built.
        pomuron_status got, expected;
    } cases[] = {
        {"a finished render", render(Defaults("ぴゅーん")), POMURON_OK},
        {"bytes that are no UTF-8", render(Defaults("\xE3\x81")), POMURON_INVALID_UTF8},
        {"an emoji", render(Defaults("か\xF0\x9F\x98\x80")), POMURON_NOT_SHIFT_JIS},
        {"a kanji", render(Defaults("か漢")), POMURON_NOT_A_KANA},
        {"a Latin letter", render(Defaults("かa")), POMURON_NOT_A_KANA},
        {"the empty text", render(Defaults("")), POMURON_NOT_A_SOUND},
        {"pitch 101", render(with("か", [](auto& s) { s.pitch = 101; })), POMURON_OUT_OF_RANGE},
        {"volume -1", render(with("か", [](auto& s) { s.volume = -1; })), POMURON_OUT_OF_RANGE},
        {"intonation 101", render(with("か", [](auto& s) { s.intonation = 101; })), POMURON_OUT_OF_RANGE},
        {"length scale 101", render(with("か", [](auto& s) { s.length_scale = 101; })), POMURON_OUT_OF_RANGE},
        {"48000 Hz", render(with("か", [](auto& s) { s.rate_hz = 48000; })), POMURON_OUT_OF_RANGE},
        {"24 bits", render(with("か", [](auto& s) { s.bits = 24; })), POMURON_OUT_OF_RANGE},
        {"99 ms for two kana", render(with("かき", [](auto& s) { s.length_ms = 99; })),
         POMURON_LENGTH_OUT_OF_RANGE},
        {"901 ms for two kana", render(with("かき", [](auto& s) { s.length_ms = 901; })),
         POMURON_LENGTH_OUT_OF_RANGE},
        {"100 ms for two kana", render(with("かき", [](auto& s) { s.length_ms = 100; })), POMURON_OK},
        {"82 bytes of kana", render(Defaults(tooLong.c_str())), POMURON_TOO_LONG},
        {"a cancelled watch", render(with("か", [&](auto& s) { s.watch = cancelled; })), POMURON_CANCELLED},
        {"no settings", pomuron_render(nullptr, nullptr), POMURON_INVALID_ARGUMENT},
        {"no text", render(with("", [](auto& s) { s.text = nullptr; })), POMURON_INVALID_ARGUMENT},
        {"a struct_size of 8", render(tooSmall), POMURON_INVALID_ARGUMENT},
        {"init with a short struct", pomuron_settings_init(&tooSmall, 8), POMURON_INVALID_ARGUMENT},
        {"decode an emoji", pomuron_decode("\xF0\x9F\x98\x80", nullptr, 0, &count), POMURON_NOT_SHIFT_JIS},
        {"decode a kanji", pomuron_decode("漢", nullptr, 0, &count), POMURON_NOT_A_KANA},
        {"decode the empty text", pomuron_decode("", nullptr, 0, &count), POMURON_NOT_A_SOUND},
        {"decode without a count", pomuron_decode("か", nullptr, 0, nullptr), POMURON_INVALID_ARGUMENT},
        {"curves of a short struct", pomuron_curves(&tooSmall, curve, nullptr, nullptr, nullptr),
         POMURON_INVALID_ARGUMENT},
        {"curves of pitch 101", pomuron_curves(&highPitch, curve, nullptr, nullptr, nullptr),
         POMURON_OUT_OF_RANGE},
        {"curves of a cut UTF-8", pomuron_curves(&cutUtf8, curve, nullptr, nullptr, nullptr),
         POMURON_INVALID_UTF8},
        {"a progress without a watch", pomuron_watch_progress(nullptr, nullptr), POMURON_INVALID_ARGUMENT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what << ": " << pomuron_status_message(c.got);
    pomuron_watch_free(cancelled);

    // One message per status, each its own; an unknown code has one too.
    std::set<std::string> messages;
    // Runs through the values one by one from OK to NO_ROOM; a status added after NO_ROOM has to
    // move this bound. The set keeps one copy of equal messages, so two statuses that share one
    // make it smaller.
    for (int status = POMURON_OK; status <= POMURON_NO_ROOM; ++status)
        messages.insert(pomuron_status_message(static_cast<pomuron_status>(status)));
    EXPECT_EQ(messages.size(), 13u);
    EXPECT_STREQ(pomuron_status_message(static_cast<pomuron_status>(99)), "unknown status");
    EXPECT_STREQ(pomuron_status_message(POMURON_NOT_A_KANA),
                 "the text holds a character that is not a kana of a sound word");
}

// The allocator's failure comes back as a status, in a child whose address space is nearly full.
TEST(CApi, OutOfMemoryIsAStatus) {
#if defined(POMURON_SANITIZER)
    GTEST_SKIP() << "a sanitizer reserves more address space than the limit leaves";
#endif
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "ぴ";
    pomuron_settings s = Defaults(text.c_str());
    s.length_scale = 100;  // 18 s: an image of 1.6 MB
    // The limit is for a whole process and cannot be raised again without privilege, so a child
    // takes it and this process keeps its memory.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long pages = 0;
        // The first number in statm is the process's total address space in pages; 0 marks a
        // failed read.
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        rlimit limit{};
        // What is in use now plus 256 KiB. The image alone is 40 * 450 ms = 18 s, times 44100
        // samples of 2 bytes = 1587600 bytes, far more than that leaves.
        limit.rlim_cur = limit.rlim_max =
            static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (256 << 10);
        // 100 differs from the status expected below, so a set-up that failed is not mistaken for
        // the result.
        if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(100);
        pomuron_sound* sound = nullptr;
        // _exit leaves without running the exit handlers or flushing the buffers copied from the
        // parent. The status travels as the exit code, which keeps its low 8 bits.
        _exit(pomuron_render(&s, &sound));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the render crashed instead of reporting";
    EXPECT_EQ(WEXITSTATUS(status), POMURON_OUT_OF_MEMORY);
}

TEST(CApi, AWatchReportsProgressAndCancelsFromAnotherThread) {
    pomuron_watch* watch = nullptr;
    ASSERT_EQ(pomuron_watch_new(&watch), POMURON_OK);
    std::int32_t percent = -1;
    ASSERT_EQ(pomuron_watch_progress(watch, &percent), POMURON_OK);
    EXPECT_EQ(percent, 0);
    pomuron_settings s = Defaults("ぴゅーん");
    s.watch = watch;
    EXPECT_FALSE(Render(s).empty());
    ASSERT_EQ(pomuron_watch_progress(watch, &percent), POMURON_OK);
    EXPECT_EQ(percent, 100);
    pomuron_watch_free(watch);

    // A long sound, cancelled once it has begun. The render may still end first, between the
    // progress read and the cancel, on a busy machine: then again, with a new watch.
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "ざ";
    int result = -1;
    // Twenty tries at most, so a machine on which the render keeps finishing first ends in a
    // failure and not in an endless loop.
    for (int attempt = 0; attempt < 20 && result != POMURON_CANCELLED; ++attempt) {
        ASSERT_EQ(pomuron_watch_new(&watch), POMURON_OK);
        pomuron_settings longSound = Defaults(text.c_str());
        longSound.length_scale = 100;
        longSound.watch = watch;
        // -1 stands for a render still running, so the wait below also ends when the render does,
        // even if no progress was seen.
        std::atomic<int> rendered{-1};
        std::thread render([&] {
            pomuron_sound* sound = nullptr;
            rendered = pomuron_render(&longSound, &sound);
            pomuron_sound_free(sound);
        });
        while (rendered.load() == -1) {
            // percent still holds 100 from the render above until this call overwrites it, so the
            // read has to come before the test.
            pomuron_watch_progress(watch, &percent);
            if (percent > 0)
                break;
            std::this_thread::yield();
        }
        pomuron_watch_cancel(watch);
        // The thread uses longSound and rendered by reference and the watch through its settings,
        // so it has to end before they go out of scope or the watch is freed.
        render.join();
        result = rendered.load();
        // Either cancelled, or complete before the cancel came: nothing else.
        EXPECT_TRUE(result == POMURON_CANCELLED || result == POMURON_OK)
            << pomuron_status_message(static_cast<pomuron_status>(result));
        pomuron_watch_free(watch);
    }
    EXPECT_EQ(result, POMURON_CANCELLED) << "progress " << percent;
}

// Renders on several threads at once give each the bytes it gives alone.
TEST(CApi, ThreadsRenderAtOnceAsAlone) {
    const char* words[] = {"ぴゅーん", "ドカッ", "ガタンゴトン", "ざあっ", "にゃあ", "ピロリロリン"};
    // Filled before the threads start and only read by them, so it needs no lock.
    std::vector<std::string> alone;
    for (const char* w : words) {
        pomuron_settings s = Defaults(w);
        s.seed = 9;
        alone.push_back(Render(s));
    }
    std::vector<std::thread> threads;
    std::atomic<int> differences{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (std::size_t i = 0; i < std::size(words); ++i) {
                // Each thread starts at a different word: thread 2 at i = 5 takes (5 + 2) % 6 = 1.
                // Different sounds can thus be rendered at the same time.
                const std::size_t w = (i + static_cast<std::size_t>(t)) % std::size(words);
                pomuron_settings s = Defaults(words[w]);
                s.seed = 9;
                if (Render(s) != alone[w])
                    ++differences;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(differences.load(), 0);
}

// A caller built with a newer header passes a longer struct: the library fills and reads the part
// it knows, zeroes the rest, and renders the same sound.
TEST(CApi, ALongerSettingsStructFromANewerHeader) {
    struct Newer {
        // known comes first, so its address is that of the whole struct, and later is what lies
        // past the part the library knows.
        pomuron_settings known;
        std::int64_t later[4];
    } newer;
    // Garbage bytes beforehand, so zeros found afterwards must have been written by
    // pomuron_settings_init.
    std::memset(&newer, 0xAB, sizeof newer);
    ASSERT_EQ(pomuron_settings_init(&newer.known, sizeof newer), POMURON_OK);
    EXPECT_EQ(newer.known.struct_size, sizeof newer);
    for (std::int64_t v : newer.later)
        EXPECT_EQ(v, 0);
    newer.known.text = "ドカッ";
    // Render takes a reference, so the library gets an address with later still behind it, as
    // struct_size says; a copy of known would be shorter than it claims.
    EXPECT_TRUE(Render(newer.known) == Render(Defaults("ドカッ")));
}

TEST(CApi, TheVersionIsTheProjects) {
    int major = -1, minor = -1, patch = -1;
    EXPECT_EQ(pomuron_version(&major, &minor, &patch), POMURON_OK);
    EXPECT_EQ(major, POMURON_VERSION_MAJOR);
    EXPECT_EQ(minor, POMURON_VERSION_MINOR);
    EXPECT_EQ(patch, POMURON_VERSION_PATCH);
    // The string is the project's version with ".0" added, so the two are not equal as they stand.
    EXPECT_EQ(std::string(pomuron_version_string()), std::string(POMURON_VERSION) + ".0");
    EXPECT_EQ(pomuron_abi_version(), 0);
    EXPECT_EQ(pomuron_version(nullptr, nullptr, nullptr), POMURON_OK);
}

}  // namespace
