// An open-addressing hash table of entry numbers, the index's one way of finding things.
//
// A slot holds an entry number (a 32-bit number the caller gives meaning to: a
// signature, a word) and 32 bits of that entry's hash. The table keeps no keys: a lookup
// walks the slots from the hash's home slot, and the caller's predicate says whether an
// entry with matching hash bits is the one it looks for. The hash bits settle most
// mismatches without the predicate, and let the table grow without hashing any key again.
//
// Promises: linear probing over a table at most 80% full (make_room keeps it so); the
// slots come from calloc, so the pages of a table sized for more than it gets are never
// touched and cost no memory; an entry stays where it was put until the table grows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dictionary/free_deleter.h"

struct table_slot {
  std::uint32_t entry;  // plus one: an empty slot is all zero bytes
  std::uint32_t hash_bits;
};

struct slot_table {
  malloc_block<table_slot> slots;
  std::size_t capacity = 0;
};

// What find_entry gives when no entry matches.
constexpr std::uint32_t no_entry = 0xFFFFFFFFu;

// The 32 bits of a 64-bit hash that the table keeps and places by.
inline std::uint32_t hash_bits_of(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }

// Where a probe for these hash bits starts, of capacity slots.
inline std::size_t home_slot(std::uint32_t hash_bits, std::size_t capacity) {
  return static_cast<std::size_t>((std::uint64_t{hash_bits} * capacity) >> 32);
}

inline std::size_t next_slot(std::size_t i, std::size_t capacity) { return i + 1 == capacity ? 0 : i + 1; }

// The first entry with these hash bits for which matches(entry) holds, or no_entry.
template <typename Predicate>
std::uint32_t find_entry(const slot_table& table, std::uint32_t hash_bits, Predicate matches) {
  if (table.capacity == 0) return no_entry;
  for (std::size_t i = home_slot(hash_bits, table.capacity);; i = next_slot(i, table.capacity)) {
    const table_slot& slot = table.slots.get()[i];
    if (slot.entry == 0) return no_entry;
    if (slot.hash_bits == hash_bits && matches(slot.entry - 1)) return slot.entry - 1;
  }
}

// Asks for the memory of the home slot of these hash bits ahead of a find_entry, so that
// the fetches of a batch of lookups overlap.
inline void prefetch_home_slot(const slot_table& table, std::uint32_t hash_bits) {
#if defined(__GNUC__)
  if (table.capacity != 0) __builtin_prefetch(table.slots.get() + home_slot(hash_bits, table.capacity));
#else
  (void)table;
  (void)hash_bits;
#endif
}

// Makes room for `entries` entries in all, growing the table by half at least.
void make_room(slot_table& table, std::size_t entries);

// Puts an entry in the table; a repeat is not noticed.
// REQUIRES: entry < no_entry; make_room was called for every entry the table then holds.
void insert_entry(slot_table& table, std::uint32_t entry, std::uint32_t hash_bits);
