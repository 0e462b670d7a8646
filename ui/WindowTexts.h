#pragma once

#include <QCoreApplication>
#include <QString>
#include <string_view>

#include "PomuronVersion.h"
#include "base/Failure.h"
#include "base/WindowMessages.h"
#include "platform/SoundOutput.h"

// The window's own strings, in Japanese, the program's own language; Tr gives them in the
// window's language. The messages that the tool also names (a text that is no sound, a WAVE file
// that cannot be written, a document that cannot be opened or saved) are those of Failure.h,
// written out here so that the translation tools see them.
namespace text {
inline constexpr char AppTitle[] = "Pomuron";
inline constexpr char IdleMessage[] = " ";
inline constexpr char CannotMakeSound[] = QT_TRANSLATE_NOOP("text", "擬音を作成できない文字列です");
inline constexpr char CannotRenderSettings[] = QT_TRANSLATE_NOOP("text", "この設定では擬音を作成できません");
inline constexpr char CannotUseCharacter[] = QT_TRANSLATE_NOOP("text", "この文字は使えません");
inline constexpr char TextTooLong[] = QT_TRANSLATE_NOOP("text", "これ以上入力できません");
// Over the message while the text is romaji letters only and romaji input is off, beside a
// button that turns it on.
inline constexpr char RomajiOffer[] = QT_TRANSLATE_NOOP("text", "Pomuron →「ローマ字入力」でかなに");
inline constexpr char TurnRomajiOn[] = QT_TRANSLATE_NOOP("text", "オンにする");
// ゆらす's prompt while it is disabled: there is no sound to vary.
inline constexpr char CannotVary[] = QT_TRANSLATE_NOOP("text", "擬音を作成できない文字列はゆらせません");
// A text that decodes but that the reading stops part-way: the rest of the sound is silent.
inline constexpr char ReadStopsAtStart[] = QT_TRANSLATE_NOOP("text", "先頭の「%1」から先は読まれません");
inline constexpr char ReadStopsAfter[] = QT_TRANSLATE_NOOP("text", "「%1」の後の「%2」から先は読まれません");
inline constexpr char Untitled[] = QT_TRANSLATE_NOOP("text", "無題");
inline constexpr char SaveChanges[] = QT_TRANSLATE_NOOP("text", "%1 への変更を保存しますか?");
inline constexpr char UnexpectedFileFormat[] = QT_TRANSLATE_NOOP("text", "予期しないﾌｧｲﾙ形式です。");
inline constexpr char DocumentFilter[] = QT_TRANSLATE_NOOP("text", "pomu ﾌｧｲﾙ (*.pmr)");
inline constexpr char AllFilesFilter[] = QT_TRANSLATE_NOOP("text", "すべてのﾌｧｲﾙ (*.*)");
inline constexpr char DocumentExtension[] = "pmr";
inline constexpr char OpenTitle[] = QT_TRANSLATE_NOOP("text", "開く");
inline constexpr char SaveAsTitle[] = QT_TRANSLATE_NOOP("text", "名前を付けて保存");
inline constexpr char VariationCount[] = QT_TRANSLATE_NOOP("text", "いくつ作りますか?");
inline constexpr char CannotOpenFile[] = QT_TRANSLATE_NOOP("text", "ﾌｧｲﾙ %1 を開けません。");
inline constexpr char CannotSaveFile[] = QT_TRANSLATE_NOOP("text", "ﾌｧｲﾙ %1 を保存できません。");
inline constexpr char ErrorCaption[] = QT_TRANSLATE_NOOP("text", "エラー");
inline constexpr char ManualNotFound[] = QT_TRANSLATE_NOOP("text", "説明書ファイルが見つかりませんでした");
inline constexpr char ManualPathNotFound[] =
    QT_TRANSLATE_NOOP("text", "説明書ファイルのあるパスが見つかりませんでした");
inline constexpr char ManualCannotOpen[] = QT_TRANSLATE_NOOP("text", "説明書を開けません");
inline constexpr char WaveTitle[] = QT_TRANSLATE_NOOP("text", "Waveファイルに変換する");
inline constexpr char WaveFilter[] = QT_TRANSLATE_NOOP("text", "Waveファイル(*.wav)");
inline constexpr char WaveAllFilter[] = QT_TRANSLATE_NOOP("text", "すべてのファイル(*.*)");
inline constexpr char WaveFailed[] = QT_TRANSLATE_NOOP("text", "Waveファイルを作成できません");
inline constexpr char SoundUnavailable[] =
    QT_TRANSLATE_NOOP("text", "サウンドデバイスを開けません。音は鳴りません");
inline constexpr char OpenLinkTitle[] = QT_TRANSLATE_NOOP("text", "リンクを開く");
inline constexpr char OpenLinkLabel[] =
    QT_TRANSLATE_NOOP("text", "リンク (ぴゅーん.1P30S7 のような文字列) かそのアドレス:");
inline constexpr char LinkUnreadable[] = QT_TRANSLATE_NOOP("text", "リンクの「%1」が読めません。");
inline constexpr char LinkNotMade[] = QT_TRANSLATE_NOOP("text", "この設定はリンクにできません: %1");
inline constexpr char AboutCaption[] = QT_TRANSLATE_NOOP("text", "Pomuronのﾊﾞｰｼﾞｮﾝ情報");
inline constexpr char AboutVersion[] = "Pomuron Version " POMURON_VERSION;
inline constexpr char AboutSecondLine[] =
    QT_TRANSLATE_NOOP("text", "かなで書いた擬音を効果音にするプログラム");
// The license's own words, the same in every language.
inline constexpr char AboutCopyright[] =
    "Copyright © The Pomuron developers. MIT License.";  // not translated

static_assert(std::string_view(CannotMakeSound) == kCannotMakeSound);
static_assert(std::string_view(CannotRenderSettings) == kCannotRenderSettings);
static_assert(std::string_view(UnexpectedFileFormat) == kUnexpectedFileFormat);
static_assert(std::string_view(CannotOpenFile) == kCannotOpenFile);
static_assert(std::string_view(CannotSaveFile) == kCannotSaveFile);
static_assert(std::string_view(WaveFailed) == kWaveFailed);
static_assert(std::string_view(SoundUnavailable) == kSoundUnavailable);

// A text of this file in the window's language.
inline QString Tr(const char* japanese) {
    return QCoreApplication::translate("text", japanese);
}
}  // namespace text
