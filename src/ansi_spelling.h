// Windows only: how a wide-character text (a file name, a command-line argument) becomes
// the byte string the rest of the program works with, and the wide command line the
// program's arguments.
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

// An argv of `count` byte strings, each argument of the wide command line (as the runtime
// split it for wmain) spelled so, and a final null pointer, alive until the process ends.
// REQUIRES: wide_arguments holds count wide strings and a final null pointer.
char** ansi_arguments(int count, wchar_t** wide_arguments);

#endif
