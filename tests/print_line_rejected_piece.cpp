// Not built with the tests: each case of print_line_rejects_* compiles it with
// REJECTED_PIECE set to a type that print_line must refuse, and expects the compiler to
// stop at print_line's own message. A count or a size converted silently to int, or a
// pointer printed as its address, would misprint without a word.
#include <cstddef>
#include <vector>

#include "output.h"

using rejected_piece = REJECTED_PIECE;

void print_rejected(const rejected_piece& piece) { print_line("value : ", piece); }
