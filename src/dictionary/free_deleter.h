// Ownership of blocks that come from calloc or realloc (which a large block can grow
// without copying), so that a std::unique_ptr releases them with free.
#pragma once

#include <cstdlib>
#include <memory>

struct free_deleter {
  void operator()(void* block) const { std::free(block); }
};

template <typename T>
using malloc_block = std::unique_ptr<T, free_deleter>;
