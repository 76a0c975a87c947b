/*
 * Appends each word and a zero byte to one realloc-grown block and returns its start offset;
 * growth takes the largest of the need, capacity plus half, or 64 KiB.
 */
#include "dictionary/text_arena.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

void reserve_text(text_arena& arena, std::size_t bytes) {
  if (bytes <= arena.capacity) return;
  std::size_t capacity = std::max({bytes, arena.capacity + arena.capacity / 2, std::size_t{1} << 16});
  void* grown = std::realloc(arena.bytes.get(), capacity);
  if (!grown) throw std::bad_alloc();
  // realloc has already freed or kept the old block, so release drops it without freeing before
  // reset takes the new one.
  arena.bytes.release();
  arena.bytes.reset(static_cast<char*>(grown));
  arena.capacity = capacity;
}

std::uint32_t store_text(text_arena& arena, std::string_view word) {
  std::size_t needed = arena.size + word.size() + 1;
  if (needed > 0xFFFFFFFFu) throw std::bad_alloc();
  reserve_text(arena, needed);
  auto offset = static_cast<std::uint32_t>(arena.size);
  char* stored = arena.bytes.get() + arena.size;
  std::memcpy(stored, word.data(), word.size());
  stored[word.size()] = '\0';
  arena.size = needed;
  return offset;
}
