#pragma once

// Shift-JIS (code page 932) one byte at a time: whether a byte begins a double-byte character.
// The kana decoder walks its text with it, and the window and the tool use it to cut or take a
// text between characters. The CP932 layer in platform/ converts whole texts through iconv; this
// needs no conversion, and lives here so that the decoder below platform/ can use it too.
inline constexpr bool IsShiftJisLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
