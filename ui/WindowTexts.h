#pragma once

#include "Failure.h"

// The window's own strings. The messages that the tool also names (a text that is no sound, a
// WAVE file that cannot be written, a document that cannot be opened or saved) are the shared
// ones of Failure.h.
namespace text {
inline constexpr char AppTitle[] = "Pomuron";
inline constexpr char IdleMessage[] = " ";
inline constexpr const char* CannotMakeSound = kCannotMakeSound;
inline constexpr const char* CannotRenderSettings = kCannotRenderSettings;
inline constexpr char CannotUseCharacter[] = "この文字は使えません";
inline constexpr char TextTooLong[] = "これ以上入力できません";
inline constexpr char Untitled[] = "無題";
inline constexpr char SaveChanges[] = "%1 への変更を保存しますか?";
inline constexpr const char* UnexpectedFileFormat = kUnexpectedFileFormat;
inline constexpr char DocumentFilter[] = "pomu ﾌｧｲﾙ (*.pmr)";
inline constexpr char AllFilesFilter[] = "すべてのﾌｧｲﾙ (*.*)";
inline constexpr char DocumentExtension[] = "pmr";
inline constexpr char OpenTitle[] = "開く";
inline constexpr char SaveAsTitle[] = "名前を付けて保存";
inline constexpr const char* CannotOpenFile = kCannotOpenFile;
inline constexpr const char* CannotSaveFile = kCannotSaveFile;
inline constexpr char RecentFilesPlaceholder[] = "最近使ったﾌｧｲﾙ";
inline constexpr char ErrorCaption[] = "エラー";
inline constexpr char ManualNotFound[] = "説明書ファイルが見つかりませんでした";
inline constexpr char ManualPathNotFound[] = "説明書ファイルのあるパスが見つかりませんでした";
inline constexpr char ManualCannotOpen[] = "説明書を開けません";
inline constexpr char WaveTitle[] = "Waveファイルに変換する";
inline constexpr char WaveFilter[] = "Waveファイル(*.wav)";
inline constexpr char WaveAllFilter[] = "すべてのファイル(*.*)";
inline constexpr const char* WaveFailed = kWaveFailed;
inline constexpr char AboutCaption[] = "Pomuronのﾊﾞｰｼﾞｮﾝ情報";
inline constexpr char AboutVersion[] = "Pomuron Version 0.12";
inline constexpr char AboutSecondLine[] = "かなで書いた擬音を効果音にするプログラム";
}  // namespace text
