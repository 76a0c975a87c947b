#include "dictionary/slot_table.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

void place(slot_table& table, table_slot slot) {
  std::size_t i = home_slot(slot.hash_bits, table.capacity);
  while (table.slots.get()[i].entry != 0) i = next_slot(i, table.capacity);
  table.slots.get()[i] = slot;
}

}  // namespace

// Each slot keeps the hash bits that place it, so growing re-places the slots in one
// pass without reading a key again.
void make_room(slot_table& table, std::size_t entries) {
  if (entries * 5 <= table.capacity * 4) return;
  std::size_t capacity = std::max({std::size_t{64}, table.capacity + table.capacity / 2, entries * 5 / 4 + 1});
  slot_table grown;
  grown.slots.reset(static_cast<table_slot*>(std::calloc(capacity, sizeof(table_slot))));
  if (!grown.slots) throw std::bad_alloc();
  grown.capacity = capacity;
  for (std::size_t i = 0; i < table.capacity; ++i)
    if (table.slots.get()[i].entry != 0) place(grown, table.slots.get()[i]);
  table = std::move(grown);
}

void insert_entry(slot_table& table, std::uint32_t entry, std::uint32_t hash_bits) {
  place(table, {entry + 1, hash_bits});
}
