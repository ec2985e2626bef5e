#pragma once

#include <string>
#include <string_view>

// `text` (UTF-8) as a JSON string literal, quotes included: quotation mark, backslash and the
// control characters below U+0020 escaped, everything else as it is.
std::string JsonString(std::string_view text);
