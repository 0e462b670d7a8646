#pragma once

// How long a kana text may be, in CP932 bytes (a kana takes 2). The text box takes at most
// kTextBoxLimitBytes, and the word generator makes no longer word; the settings record's text
// field holds kTextRecordBytes and the NUL, which a document file or a link may fill.
inline constexpr int kTextBoxLimitBytes = 80;
inline constexpr int kTextRecordBytes = 83;
