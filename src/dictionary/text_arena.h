// The text of every stored word in one block: each word followed by a zero byte, in the
// order stored, and named by the offset where it starts. One block instead of a string
// per word keeps a large dictionary small and its words close together.
//
// Promises: an offset stays valid for the arena's life (the block may move as it grows,
// so pointers into it last only until the next store_text); offsets fit in 32 bits, and
// a store that would pass 4 GiB throws std::bad_alloc.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dictionary/free_deleter.h"

struct text_arena {
  // Grown with realloc, which moves large blocks without copying them.
  malloc_block<char> bytes;
  std::size_t size = 0;
  std::size_t capacity = 0;
};

// Copies word and its terminating zero into the arena; returns where it starts.
std::uint32_t store_text(text_arena& arena, std::string_view word);

inline const char* text_at(const text_arena& arena, std::uint32_t offset) { return arena.bytes.get() + offset; }

// Makes room for `bytes` bytes of text in all, so that the arena grows at most once.
void reserve_text(text_arena& arena, std::size_t bytes);
