// Windows only: the program's arguments as the rest of the program takes them, byte
// strings.
//
// Promise: ansi_arguments spells each argument of the wide command line (as the runtime
// split it for wmain) with ansi_spelling: the bytes main's narrow arguments would hold,
// but a '?' where those would hold a best-fit look-alike.
#pragma once

#if defined(_WIN32)

// An argv of `count` byte strings and a final null pointer, alive until the process
// ends.
// REQUIRES: wide_arguments holds count wide strings and a final null pointer.
char** ansi_arguments(int count, wchar_t** wide_arguments);

#endif
