#include "dictionary/slot_table.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Hash bits chosen to collide: many entries share each value, and the greatest value has
// its home in the last slot, so probes wrap around to the first.
std::uint32_t bits_of_entry(std::uint32_t entry) {
  const std::uint32_t values[] = {0, 1, 0x80000000u, 0xFFFFFFFFu, 0x12345678u};
  return values[entry % 5];
}

slot_table table_of(std::uint32_t entries) {
  slot_table table;
  for (std::uint32_t entry = 0; entry < entries; ++entry) {
    make_room(table, entry + 1);
    insert_entry(table, entry, bits_of_entry(entry));
  }
  return table;
}

TEST(SlotTable, FindsEveryEntryThroughCollisionsGrowthAndWrapAround) {
  for (std::uint32_t entries : {1u, 5u, 51u, 52u, 1000u}) {
    slot_table table = table_of(entries);
    for (std::uint32_t entry = 0; entry < entries; ++entry)
      EXPECT_EQ(find_entry(table, bits_of_entry(entry), [entry](std::uint32_t e) { return e == entry; }), entry)
          << "entries " << entries << ", entry " << entry;
    EXPECT_EQ(find_entry(table, bits_of_entry(entries), [entries](std::uint32_t e) { return e == entries; }), no_entry)
        << "entries " << entries << ", one not inserted";
    EXPECT_EQ(find_entry(table, 7, [](std::uint32_t) { return true; }), no_entry)
        << "entries " << entries << ", hash bits no entry has";
  }
}

TEST(SlotTable, AsksThePredicateOnlyAboutEntriesWithTheSameHashBits) {
  slot_table table = table_of(200);
  for (std::uint32_t bits : {0u, 1u, 0x80000000u, 0xFFFFFFFFu, 0x12345678u}) {
    std::set<std::uint32_t> asked;
    find_entry(table, bits, [&asked](std::uint32_t e) {
      asked.insert(e);
      return false;
    });
    std::set<std::uint32_t> expected;
    for (std::uint32_t entry = 0; entry < 200; ++entry)
      if (bits_of_entry(entry) == bits) expected.insert(entry);
    EXPECT_EQ(asked, expected) << "hash bits " << bits;
  }
}

TEST(SlotTable, StaysAtMostFourFifthsFull) {
  for (std::uint32_t entries : {1u, 51u, 52u, 1000u}) {
    slot_table table = table_of(entries);
    EXPECT_LE(std::size_t{entries} * 5, table.capacity * 4) << "entries " << entries;
  }
  slot_table empty;
  EXPECT_EQ(find_entry(empty, 0, [](std::uint32_t) { return true; }), no_entry);
}

}  // namespace
