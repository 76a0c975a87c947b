#include "dictionary/slot_table.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Hashes chosen to collide: many keys share each, and the greatest has its home in the
// last slot, so probes wrap around to the first.
std::uint64_t colliding_hash(std::uint64_t key) {
  const std::uint64_t hashes[] = {0, 1, 0x8000000000000000u, 0xFFFFFFFFFFFFFFFFu, 0x1234567800000000u};
  return hashes[key % 5];
}

std::uint64_t& slot_of(const slot_table<std::uint64_t>& table, std::uint64_t key) {
  return find_slot(table, colliding_hash(key), [key](std::uint64_t stored) { return stored == key; });
}

slot_table<std::uint64_t> table_of(std::uint64_t keys) {
  slot_table<std::uint64_t> table;
  for (std::uint64_t key = 1; key <= keys; ++key) {
    make_room(table, table.size + 1, colliding_hash);
    std::uint64_t& slot = slot_of(table, key);
    EXPECT_EQ(slot, 0u) << "key " << key << " found before it was put in";
    slot = key;
    ++table.size;
  }
  return table;
}

TEST(SlotTable, FindsEveryKeyThroughCollisionsGrowthAndWrapAround) {
  for (std::uint64_t keys : {1u, 12u, 13u, 100u, 1000u}) {
    slot_table<std::uint64_t> table = table_of(keys);
    for (std::uint64_t key = 1; key <= keys; ++key)
      EXPECT_EQ(slot_of(table, key), key) << "keys " << keys << ", key " << key;
    EXPECT_EQ(slot_of(table, keys + 1), 0u) << "keys " << keys << ", a key not put in";
    EXPECT_LT(table.size, table.capacity) << "keys " << keys << ": no empty slot left to end a probe";
  }
}

// Growing places every slot again, each once, by the hash the caller gives.
TEST(SlotTable, GrowingKeepsEveryKeyOnce) {
  slot_table<std::uint64_t> table = table_of(500);
  std::size_t capacity = table.capacity;
  make_room(table, 5000, colliding_hash);
  EXPECT_GT(table.capacity, capacity);
  std::map<std::uint64_t, int> seen;
  for (std::size_t i = 0; i < table.capacity; ++i)
    if (table.slots.get()[i] != 0) ++seen[table.slots.get()[i]];
  EXPECT_EQ(seen.size(), 500u);
  for (const auto& [key, times] : seen) EXPECT_EQ(times, 1) << "key " << key;
  for (std::uint64_t key = 1; key <= 500; ++key) EXPECT_EQ(slot_of(table, key), key) << "key " << key;
}

}  // namespace
