#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Reads one colour written as text: "#RRGGBB", "RRGGBB", "rgb(r, g, b)" or
// "r,g,b" (decimal 0..255), with blanks and line ends allowed around the parts
// and any case. On success color is red | green << 8 | blue << 16 and the
// answer is true; anything else leaves color alone.
bool ParseColorText(const std::string& text, uint32_t& color);
// The colour as "#RRGGBB", from red | green << 8 | blue << 16.
std::string FormatColorText(uint32_t color);
// A piece of outside text for a message: at most 24 characters in quotes,
// anything not printable shown as '?', so a binary file cannot garble the
// message.
std::string QuotedExcerpt(std::string_view text);
