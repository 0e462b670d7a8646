/*
 * Checks how the settings model keeps text, kana count, length scale and length in step, and which
 * changes mark the document as modified. Typing sets the text, which updates the count, and then
 * sets the scale again, which works the length out anew as (4 * scale + 50) ms for each kana.
 * Setting a length goes the other way, to a whole scale, and then back to the length which that
 * scale gives. Tests clear the modified flag after preparing the model, so that only the step in
 * question can set it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "document/SettingsModel.h"
#include "support/KanaText.h"

namespace {

// The document's model as the window drives it, minus the window.
class Model : public SettingsModel {
public:
    Model() { ResetToNew(); }
    // Setting the scale to its present value looks idle but makes the length follow the new kana
    // count: 3 kana at scale 50 give 250 * 3 = 750 ms.
    void TypeText(const std::string& utf8) {
        SetText(Sjis(utf8).c_str());
        SetLengthScale(GetLengthScale());
    }
    using SettingsModel::ReplaceSettings;
};

TEST(SettingsModel, NewDocumentValues) {
    Model m;
    EXPECT_EQ(m.GetLengthScale(), 50);
    EXPECT_EQ(m.GetLengthMs(), 0);
    EXPECT_EQ(m.GetLengthManual(), 0);
    EXPECT_EQ(m.GetIntonation(), 50);
    EXPECT_EQ(m.GetPitch(), 50);
    EXPECT_EQ(m.GetVolume(), 100);
    EXPECT_EQ(m.GetBitsIndex(), 1);
    EXPECT_EQ(m.GetRateIndex(), 2);
    EXPECT_STREQ(m.GetText(), "");
    EXPECT_EQ(m.GetKanaCount(), 0);
    EXPECT_FALSE(m.IsTextValid());
    EXPECT_FALSE(m.IsModified());
    SynthSettings zero = NewDocumentSettings();
    // Starts at 1 because the empty-string check above covers the first byte; the rest of the
    // field must be zero as well.
    for (int i = 1; i < kTextFieldSize; ++i)
        EXPECT_EQ(zero.text[i], 0);
}

TEST(SettingsModel, TextSetsTheKanaCountAndTheLengthFollows) {
    Model m;
    m.TypeText("かきく");
    EXPECT_EQ(m.GetKanaCount(), 3);
    EXPECT_TRUE(m.IsTextValid());
    EXPECT_EQ(m.GetLengthMs(), 750);
    EXPECT_EQ(m.GetLengthManual(), 0);
    EXPECT_TRUE(m.IsModified());
    // Six characters but four kana, since a small ゅ joins the one before it: 4 * 250 = 1000 ms.
    m.TypeText("ぎゅうにゅう");
    EXPECT_EQ(m.GetKanaCount(), 4);
    EXPECT_EQ(m.GetLengthMs(), 1000);
}

TEST(SettingsModel, UndecodableTextKeepsTheCountAndEmptyTextClearsIt) {
    Model m;
    m.TypeText("かか");
    // One character that is not kana makes the whole text invalid, and the count stays at 2 from
    // the text before.
    m.TypeText("か漢");
    EXPECT_FALSE(m.IsTextValid());
    EXPECT_EQ(m.GetKanaCount(), 2);
    m.TypeText("");
    EXPECT_FALSE(m.IsTextValid());
    EXPECT_EQ(m.GetKanaCount(), 0);
    m.TypeText("ーか");  // decodes, although the sound made from it is silent
    EXPECT_TRUE(m.IsTextValid());
    EXPECT_EQ(m.GetKanaCount(), 2);
}

// A kana count and a requested length, then the scale, length and manual flag that must result.
struct LengthCase {
    int kana;
    int ms;
    int scale, lengthMs, manual;
};

TEST(SettingsModel, SetLengthMsDerivesAWholeScale) {
    // For 3 kana and 500 ms, each kana gets 166.67 ms, the scale (166.67 - 50) / 4 is cut to 29,
    // and the length becomes 166 * 3 = 498. Without kana no scale can be worked out, so the length
    // is kept as given and flagged as manual. Scales below 0 are not clamped: 10 ms for one kana
    // gives -10.
    const LengthCase cases[] = {
        {3, 500, 29, 498, 0}, {3, 150, 0, 150, 0}, {3, 1350, 100, 1350, 0},    {0, 500, 50, 500, 1},
        {1, 49, 0, 50, 0},    {1, 10, -10, 10, 0}, {40, 18000, 100, 18000, 0},
    };
    for (const LengthCase& c : cases) {
        Model m;
        std::string text;
        for (int i = 0; i < c.kana; ++i)
            text += "か";
        m.TypeText(text);
        m.SetModifiedFlag(false);
        m.SetLengthMs(c.ms);
        EXPECT_EQ(m.GetLengthScale(), c.scale) << c.kana << " kana, " << c.ms << " ms";
        EXPECT_EQ(m.GetLengthMs(), c.lengthMs) << c.kana << " kana, " << c.ms << " ms";
        EXPECT_EQ(m.GetLengthManual(), c.manual) << c.kana << " kana, " << c.ms << " ms";
    }
}

TEST(SettingsModel, SetLengthMsMarksOnlyAChange) {
    Model m;
    m.TypeText("かかか");
    m.SetModifiedFlag(false);
    // 750 ms is already the length of 3 kana at scale 50, so nothing changes.
    m.SetLengthMs(750);
    EXPECT_FALSE(m.IsModified());
    m.SetLengthMs(500);
    EXPECT_TRUE(m.IsModified());
    m.SetModifiedFlag(false);
    m.SetLengthScale(10);  // never marks
    EXPECT_FALSE(m.IsModified());
    EXPECT_EQ(m.GetLengthMs(), 270);
}

// 750 gives 187500 - 12500 = 175000, so 175; 0 gives -12.5, cut to -12. From 2147484 on, ms * 1000
// no longer fits 32 bits, so the product needs a wider type.
TEST(SettingsModel, SetLengthMsIsDefinedForEveryThirtyTwoBitLength) {
    // One kana: the scale is (ms * 1000 / 4 - 12500) / 1000, each step truncated toward zero.
    const std::pair<int, int> cases[] = {
        {INT_MAX, 536870899}, {INT_MIN, -536870924}, {2147484, 536858}, {-1, -12}, {0, -12}, {750, 175}};
    for (auto [ms, scale] : cases) {
        Model m;
        m.TypeText("か");
        m.SetLengthMs(ms);
        EXPECT_EQ(m.GetLengthScale(), scale) << ms;
    }
}

TEST(SettingsModel, EachParameterSetterMarksOnlyAChange) {
    using Setter = void (SettingsModel::*)(int);
    const std::pair<Setter, int> setters[] = {{&SettingsModel::SetIntonation, 50},
                                              {&SettingsModel::SetPitch, 50},
                                              {&SettingsModel::SetVolume, 100},
                                              {&SettingsModel::SetBitsIndex, 1},
                                              {&SettingsModel::SetRateIndex, 2}};
    // Each setter gets a new model, or a mark left by one would hide that the next sets none.
    for (auto [set, current] : setters) {
        Model m;
        (m.*set)(current);
        EXPECT_FALSE(m.IsModified());
        (m.*set)(current - 1);
        EXPECT_TRUE(m.IsModified());
    }
}

TEST(SettingsModel, SameTextDoesNotMarkButKatakanaFormDoes) {
    Model m;
    m.TypeText("かか");
    m.SetModifiedFlag(false);
    m.TypeText("かか");
    EXPECT_FALSE(m.IsModified());
    // The count is the same in both forms, but the bytes differ, and the stored text is what
    // counts as changed.
    m.TypeText("カカ");
    EXPECT_TRUE(m.IsModified());
    EXPECT_EQ(m.GetKanaCount(), 2);
}

TEST(SettingsModel, ALongTextIsCutAtTheFieldInsteadOfOverrunningIt) {
    Model m;
    std::string text(200, '\0');
    for (std::size_t i = 0; i < text.size(); i += 2)
        std::memcpy(&text[i], "\x82\xa9", 2);
    m.SetText(text.c_str());
    // 200 bytes of two-byte characters are cut to 83, leaving room for the NUL: 41 whole
    // characters and one odd byte.
    EXPECT_EQ(std::strlen(m.GetText()), 83u);
    EXPECT_FALSE(m.IsTextValid());  // the cut leaves a lone lead byte
}

TEST(SettingsModel, LoadingKeepsTheCountUntilDecodedAndDropsValidity) {
    Model m;
    m.TypeText("かかか");
    SynthSettings loaded = NewDocumentSettings();
    std::strcpy(loaded.text, Sjis("か").c_str());
    m.ReplaceSettings(loaded);
    EXPECT_FALSE(m.IsTextValid());
    // The count still belongs to the old text here; code that loads settings has to call
    // DecodeText before relying on it.
    EXPECT_EQ(m.GetKanaCount(), 3);
    m.DecodeText();
    EXPECT_EQ(m.GetKanaCount(), 1);
}

TEST(SynthSettings, SameSettingsComparesUpToTheNul) {
    SynthSettings a = NewDocumentSettings(), b = NewDocumentSettings();
    std::strcpy(a.text, "ab");
    std::strcpy(b.text, "ab");
    // The NUL is at index 2, so this byte must not count, whereas the change to lengthManual below
    // must.
    b.text[5] = 'x';  // after the NUL
    EXPECT_TRUE(SameSettings(a, b));
    b.lengthManual = 1;
    EXPECT_FALSE(SameSettings(a, b));
}

}  // namespace
