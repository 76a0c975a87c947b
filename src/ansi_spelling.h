// Windows only: how a wide-character text (a file name, a command-line argument) becomes
// the byte string the rest of the program works with.
//
// Promise: the text is spelled in the ANSI code page without best-fit mapping, so a
// character the code page lacks becomes '?' and never a look-alike ("ł" is not "l",
// "\uFF4C" is not "l", a fullwidth digit is not a digit). A text the code page
// represents comes out as exactly the bytes the system's ANSI calls give for it.
#pragma once

#if defined(_WIN32)

#include <string>
#include <string_view>

// REQUIRES: text is shorter than 2^31 characters.
std::string ansi_spelling(std::wstring_view text);

#endif
