// An open-addressing hash table of fixed-size slots, the index's one way of finding things.
//
// A slot's key (key_of(slot), 64 bits) is 0 in an empty slot and never 0 in a used one;
// the table keeps nothing but its slots. The caller places every slot by a hash of it
// and says, in a lookup, which slot it looks for.
//
// Promises: linear probing over a table at most 80% full (make_room keeps it so); the
// slots come from calloc, so the pages of a table sized for more than it gets are never
// touched and cost no memory; a slot stays where it was put until the table grows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "dictionary/free_deleter.h"

template <typename Slot>
struct slot_table {
  malloc_block<Slot> slots;
  std::size_t capacity = 0;
  std::size_t size = 0;  // slots in use
};

inline std::uint64_t key_of(std::uint64_t slot) { return slot; }

// Where a probe for this hash starts, of capacity slots.
inline std::size_t home_slot(std::uint64_t hash, std::size_t capacity) {
  return static_cast<std::size_t>(((hash >> 32) * capacity) >> 32);
}

// The first slot from the hash's home on that is empty or for which matches(slot) holds.
// REQUIRES: the table has an empty slot.
template <typename Slot, typename Match>
Slot& find_slot(const slot_table<Slot>& table, std::uint64_t hash, Match matches) {
  for (std::size_t i = home_slot(hash, table.capacity);; i = i + 1 == table.capacity ? 0 : i + 1) {
    Slot& slot = table.slots.get()[i];
    if (key_of(slot) == 0 || matches(slot)) return slot;
  }
}

// Asks for the memory of a hash's home slot ahead of a find_slot, so that the fetches of
// a batch of lookups overlap.
template <typename Slot>
void prefetch_home_slot(const slot_table<Slot>& table, std::uint64_t hash) {
  if (table.capacity != 0) __builtin_prefetch(table.slots.get() + home_slot(hash, table.capacity));
}

// Makes room for `entries` slots in use in all, growing the table by half at least and
// placing each slot again by hash_of(slot).
template <typename Slot, typename Hash>
void make_room(slot_table<Slot>& table, std::size_t entries, Hash hash_of) {
  if (entries < table.capacity && entries * 5 <= table.capacity * 4) return;
  slot_table<Slot> grown;
  grown.capacity = std::max({std::size_t{16}, table.capacity + table.capacity / 2, entries * 5 / 4 + 1});
  grown.slots.reset(static_cast<Slot*>(std::calloc(grown.capacity, sizeof(Slot))));
  if (!grown.slots) throw std::bad_alloc();
  grown.size = table.size;
  for (std::size_t i = 0; i < table.capacity; ++i) {
    const Slot& slot = table.slots.get()[i];
    if (key_of(slot) != 0) find_slot(grown, hash_of(slot), [](const Slot&) { return false; }) = slot;
  }
  table = std::move(grown);
}
