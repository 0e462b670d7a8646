// info's readable values, and the --json forms of decode, curves, info and random against their
// text forms.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>

#include "JsonReader.h"
#include "cli/CliSupport.h"
#include "document/DocumentFile.h"
#include "support/CliRun.h"
#include "support/KanaText.h"
#include "support/TempFolder.h"

namespace {

// "name: value" lines, in order.
std::vector<std::pair<std::string, std::string>> Fields(const std::string& out) {
    // Each line is cut at its first ": ", so a value that holds ": " itself stays whole. A line
    // without that separator becomes a name with an empty value, which the name checks of the
    // callers then show up.
    std::vector<std::pair<std::string, std::string>> fields;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        auto colon = line.find(": ");
        fields.emplace_back(line.substr(0, colon), colon == std::string::npos ? "" : line.substr(colon + 2));
    }
    return fields;
}

// The checks here are EXPECTs, which record a failure and carry on. Output that does not parse
// therefore comes back as a default JsonValue, of kind Null and with no members, and a caller that
// then looks up a name gets an exception from at().
JsonValue ReadJson(const CliRun& run) {
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(!run.out.empty() && run.out.back() == '\n');
    auto value = JsonReader::Read(run.out);
    EXPECT_TRUE(value) << "not one JSON document:\n" << run.out.substr(0, 2000);
    return value.value_or(JsonValue{});
}

// A hand-made document: the new document's values but for these.
struct Document {
    const char* name;
    std::string text;  // CP932 bytes
    // These go into the record unchecked, so that the cases can hold values past either end of the
    // lists.
    int lengthMs, bitsIndex, rateIndex;
    // The expected words of the sampleWidth, sampleRate and soundLength lines, in that order. The
    // length "none" also says that rendering the document must fail.
    const char *width, *rate, *length;  // what info says they make
};

// Both info tests walk this table. Most rows change one thing from the first row, so a failure
// points at the value that caused it. In the three-kana row the stored 500 is no multiple of
// three, and the length expected is 498, which is 3 times 166.
const Document kDocuments[] = {
    {"new values", Sjis("かか"), 500, 1, 2, "16 bits", "44100 Hz", "500 ms"},
    {"8 bits 11 kHz", Sjis("かか"), 500, 0, 0, "8 bits", "11025 Hz", "500 ms"},
    {"22 kHz", Sjis("かか"), 500, 1, 1, "16 bits", "22050 Hz", "500 ms"},
    // The window derives the length again from the kana count: three kana cannot last 500 ms.
    {"length between kana lengths", Sjis("かきく"), 500, 1, 2, "16 bits", "44100 Hz", "498 ms"},
    {"no length yet", Sjis("かか"), 0, 1, 2, "16 bits", "44100 Hz", "0 ms"},
    {"indices past the lists", Sjis("かか"), 500, 2, 3, "unknown", "unknown", "none"},
    {"negative indices", Sjis("かか"), 500, -1, -1, "unknown", "unknown", "none"},
    {"extreme indices", Sjis("かか"), 500, INT32_MIN, INT32_MAX, "unknown", "unknown", "none"},
    // An unknown rate still renders (at 11025 Hz); an unknown width does not.
    {"unknown rate only", Sjis("かか"), 500, 0, 7, "8 bits", "unknown", "500 ms"},
    {"negative length", Sjis("かか"), -5, 1, 2, "16 bits", "44100 Hz", "none"},
    {"longest length", Sjis("かか"), INT32_MAX, 1, 2, "16 bits", "44100 Hz", "none"},
    {"text that is no kana", "abc", 500, 1, 2, "16 bits", "44100 Hz", "none"},
    {"empty text", "", 500, 1, 2, "16 bits", "44100 Hz", "none"},
    {"control characters", Sjis("か") + "\x1b]0;\"x\"\\\x07", 500, 1, 2, "16 bits", "44100 Hz", "none"},
    {"bytes that are not CP932", "\x80\xa0", 500, 1, 2, "16 bits", "44100 Hz", "none"},
};

class CliInfoValues : public ::testing::Test {
protected:
    // Starts from the defaults of a new document and overwrites the text and three numbers. The
    // same path is written for every case, so each document replaces the one before it, and the
    // returned path is good until the next call.
    std::string Write(const Document& d) {
        SynthSettings s = NewDocumentSettings();
        // The extra byte is the terminating zero. Without it the tail of whatever text the
        // defaults hold could follow a shorter one. The text and its zero must fit the record's
        // fixed array, since nothing here checks the size.
        std::memcpy(s.text, d.text.c_str(), d.text.size() + 1);
        s.lengthMs = d.lengthMs, s.bitsIndex = d.bitsIndex, s.rateIndex = d.rateIndex;
        EXPECT_FALSE(WriteDocumentFile(path, s)) << d.name;
        return path;
    }

    // Members are initialised in the order they are declared, and path calls dir.File, so dir has
    // to stay first.
    TempFolder dir;
    std::string path = dir.File("doc.pmr");
};

// Pins the order and the wording of info's lines for every document of the table: nine stored
// fields, then three derived from them. It then renders the same file, so that the derived length
// is checked against what the renderer really does.
TEST_F(CliInfoValues, TheNineFieldsStayAndWhatTheyMakeFollows) {
    for (const Document& d : kDocuments) {
        CliRun r = RunTool({"info", Write(d)});
        ASSERT_EQ(r.code, 0) << d.name << ": " << r.err;
        auto fields = Fields(r.out);
        // Has to stop the test on a mismatch, because the checks below index fields up to 11.
        ASSERT_EQ(fields.size(), 12u) << d.name << ":\n" << r.out;
        const char* names[] = {"lengthScale", "lengthMs",    "lengthManual", "intonation",
                               "pitch",       "volume",      "bitsIndex",    "rateIndex",
                               "text",        "sampleWidth", "sampleRate",   "soundLength"};
        for (std::size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ(fields[i].first, names[i]) << d.name;
        // The stored number is shown even when it makes no sense as a length: -5 prints as -5
        // while soundLength says "none".
        EXPECT_EQ(fields[1].second, std::to_string(d.lengthMs)) << d.name;  // as stored
        EXPECT_EQ(fields[6].second, std::to_string(d.bitsIndex)) << d.name;
        EXPECT_EQ(fields[7].second, std::to_string(d.rateIndex)) << d.name;
        EXPECT_EQ(fields[9].second, d.width) << d.name;
        EXPECT_EQ(fields[10].second, d.rate) << d.name;
        EXPECT_EQ(fields[11].second, d.length) << d.name;

        // "none" exactly when the render makes no sound of the document.
        CliRun render = RunTool({"render", "--doc", path, "--seed", "1", "-o", dir.File("out.wav")});
        // Compares two truths, so it fails in both directions: a render that succeeds where info
        // says "none", and one that fails where info gives a length. "0 ms" counts as a length, so
        // the document whose length is not yet derived must render. The std::string makes this a
        // comparison of characters and not of pointers.
        EXPECT_EQ(render.code == 0, std::string(d.length) != "none") << d.name << ": " << render.err;
    }
}

// Reads the same file in both forms and walks the text lines, looking up each name in the JSON
// object. The values are compared as written, without a conversion to numbers that could hide a
// difference in the digits.
TEST_F(CliInfoValues, JsonCarriesTheSameValuesAsTheLines) {
    for (const Document& d : kDocuments) {
        Write(d);
        auto fields = Fields(RunTool({"info", path}).out);
        JsonValue json = ReadJson(RunTool({"info", path, "--json"}));
        ASSERT_EQ(json.kind, JsonValue::Kind::Object) << d.name;
        // The loop below finds names that JSON lacks; the equal counts find names that it has in
        // excess.
        EXPECT_EQ(json.members.size(), fields.size()) << d.name;
        for (const auto& [name, shown] : fields) {
            ASSERT_TRUE(json.Has(name)) << d.name << ": " << name;
            const JsonValue& value = json[name];
            if (name == "text") {
                // JSON holds the raw characters behind its escapes, so they must go through the
                // same conversion as the text line before the two can match.
                ASSERT_EQ(value.kind, JsonValue::Kind::String) << d.name;
                // The text itself, which the line shows with its control characters as codes.
                EXPECT_EQ(cli::ShowControlCharacters(value.text), shown) << d.name;
            } else if (value.kind == JsonValue::Kind::Null) {
                // JSON has one null for both words: "unknown" for a width or rate, "none" for a
                // length.
                EXPECT_TRUE(shown == "unknown" || shown == "none") << d.name << ": " << name << " " << shown;
            } else {
                ASSERT_EQ(value.kind, JsonValue::Kind::Number) << d.name << ": " << name;
                // Drops the unit from the text line: "44100 Hz" becomes "44100". A plain number
                // such as "-5" has no space, so find gives npos and the whole of it is compared.
                EXPECT_EQ(shown.substr(0, shown.find(' ')), value.text) << d.name << ": " << name;
            }
        }
    }
}

// Runs each command twice, with and without --json, and rebuilds the text output from the JSON
// values. Since the reader keeps numbers as written, equal strings mean that both forms print the
// same digits.
TEST(CliJson, DecodeCurvesAndRandomCarryWhatTheirTextFormsPrint) {
    // The first list names its type because the element type of the outer list is deduced from it;
    // a bare inner brace list would give nothing to deduce from.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"decode", "ぎゅうにゅう"}, {"decode", "dokka-n", "--romaji"}}) {
        std::vector<std::string> withJson = args;
        withJson.push_back("--json");
        JsonValue json = ReadJson(RunTool(withJson));
        std::string codes;
        // Rebuilds the line that decode prints: the codes with one space between them, and the
        // newline added in the comparison below.
        for (const JsonValue& code : json["codes"].items)
            codes += (codes.empty() ? "" : " ") + code.text;
        EXPECT_EQ(codes + "\n", RunTool(args).out);
        // Three arguments mark the --romaji case. There "kana" must hold the kana the romaji were
        // read as, not the romaji that were typed.
        EXPECT_EQ(json["kana"].text, args.size() == 3 ? "どっかーん" : "ぎゅうにゅう");
    }

    JsonValue curves =
        ReadJson(RunTool({"curves", "ぴゅーん", "--pitch", "70", "--intonation", "20", "--json"}));
    EXPECT_EQ(curves["pitch"].text, "70");
    EXPECT_EQ(curves["intonation"].text, "20");
    auto rows = Lines(RunTool({"curves", "ぴゅーん", "--pitch", "70", "--intonation", "20"}).out);
    // The header row and 10000 points. It must stop the test on a mismatch, since rows is indexed
    // by point below.
    ASSERT_EQ(rows.size(), 10001u);
    // In the order of the CSV columns after index, because the loop below joins them in this order
    // to form a row.
    const char* columns[] = {"pitch", "amplitude", "waveform", "onset"};
    for (const char* column : columns)
        ASSERT_EQ(curves["curves"][column].items.size(), 10000u) << column;
    // Taking every 37th point checks 271 rows, from 0 to 9990, spread over the whole curve.
    for (std::size_t i = 0; i < 10000; i += 37) {
        std::string row = std::to_string(i);
        for (const char* column : columns)
            row += "," + curves["curves"][column].items[i].text;
        // Row 0 is the header, so point i stands in row i + 1.
        EXPECT_EQ(row, rows[i + 1]);
    }

    JsonValue random = ReadJson(RunTool({"random", "--seed", "42", "--count", "50", "--json"}));
    EXPECT_EQ(random["seed"].text, "42");
    std::vector<std::string> words;
    for (const JsonValue& word : random["words"].items)
        words.push_back(word.text);
    EXPECT_EQ(words, Lines(RunTool({"random", "--seed", "42", "--count", "50"}).out));
    // Without --seed the seed used is told, and gives the same words again.
    JsonValue timed = ReadJson(RunTool({"random", "--count", "5", "--json"}));
    // The seed goes back as the very text that the JSON gave, so a seed printed in a form that
    // --seed does not take would fail here.
    JsonValue again = ReadJson(RunTool({"random", "--count", "5", "--json", "--seed", timed["seed"].text}));
    EXPECT_EQ(timed["words"].items.size(), 5u);
    // at() throws if either list is shorter than five, so a short list ends as a test failure and
    // not as a read past its end.
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(again["words"].items.at(i).text, timed["words"].items.at(i).text);
}

// A value given to the flag is a usage error with code 2, whatever the value is. A text that
// cannot be decoded is code 1. In both cases standard output stays empty, so a program that reads
// it never gets half a document.
TEST(CliJson, TheFlagTakesNoValueAndErrorsStayOnStandardError) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"decode", "か", "--json=1"},
                                                 {"curves", "か", "--json=yes"},
                                                 {"info", "x.pmr", "--json=1"},
                                                 {"random", "--json=1"}}) {
        CliRun r = RunTool(args);
        EXPECT_EQ(r.code, 2) << args[0];
        EXPECT_EQ(r.out, "") << args[0];
    }
    CliRun refused = RunTool({"decode", "かヴ", "--json"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("ヴ"), std::string::npos);
}

// Compares the exact literal, quotes included, and then parses it, so that an expectation in the
// table that is not itself valid JSON also fails.
TEST(CliJson, StringsEscapeWhatJsonAndATerminalCannotTakeRaw) {
    const std::pair<std::string, std::string> cases[] = {
        {"ぽん", "\"ぽん\""},
        {"a\"b\\c/", "\"a\\\"b\\\\c/\""},
        {"\x1b[2J\x07\n\t\x7f", "\"\\u001b[2J\\u0007\\u000a\\u0009\\u007f\""},
        {"\xc2\x85\xc2\x9f\xc2\xa0", "\"\\u0085\\u009f\xc2\xa0\""},  // C1 controls; NBSP stays
        {"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
        // Not well-formed: a lone continuation byte, a cut sequence, an overlong form, a surrogate,
        // a value past U+10FFFF.
        {"\x80x", "\"\\ufffdx\""},
        {"\xe3\x81", "\"\\ufffd\\ufffd\""},
        {"\xc0\xaf", "\"\\ufffd\\ufffd\""},
        {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},
        {"\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},
    };
    for (const auto& [text, literal] : cases) {
        EXPECT_EQ(cli::JsonString(text), literal) << literal;
        EXPECT_TRUE(JsonReader::Read(cli::JsonString(text))) << literal;
    }
    // Seventeen significant digits are enough for any double to be read back as the same value.
    // Infinity has no form in JSON, so null stands for it.
    EXPECT_EQ(cli::JsonNumber(0.1), "0.10000000000000001");
    EXPECT_EQ(cli::JsonNumber(std::numeric_limits<double>::infinity()), "null");
}

}  // namespace
