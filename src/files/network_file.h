#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class File;

// Words and strings of the network file: 16-bit little-endian words; a string is a length word
// counting the characters and the NUL, then the characters and the NUL. These work straight on
// the file, a few bytes per call; the file constructor and SaveToFile use their own buffered
// reader and writer (network_file.cpp), which give the same bytes.

// A word; 0 when the file ends before both of its bytes.
uint16_t ReadWord(File& file);
// Throws std::runtime_error when the write fails.
void WriteWord(File& file, uint16_t value);
// A stored name, cut at its first NUL. Throws InputError (without a position) when the length
// word is 0 or above 100, the last stored byte is not NUL, or the file ends inside the string.
std::string ReadString(File& file);
// Throws std::runtime_error for a text of more than 99 characters or with a NUL in it (the
// format cannot hold it; nothing is written), and when the write fails.
void WriteString(File& file, std::string_view text);
