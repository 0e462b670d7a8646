#pragma once

#include <string>

// True when a CP932 text makes a sound all the way through: it is not empty, it decodes, the
// reading machine reads it to its end (no ー at the start or after っ), and somewhere it is not
// silent (っ alone, for one, is). The words the program suggests and varies always pass.
bool IsSoundWord(const std::string& cp932);
