#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class File;

// Words and strings of the network file: 16-bit little-endian words; a string is a length word
// counting the characters and the NUL, then the characters and the NUL.
// The reading side lives in the file constructor's buffered reader (network_file.cpp).
uint16_t ReadWord(File& file);
void WriteWord(File& file, uint16_t value);
std::string ReadString(File& file);
void WriteString(File& file, std::string_view text);
