/*
 * Checks the text arena: each stored word reads back at the offset store_text gave, offsets are
 * packed one after another, and reserving space keeps stored text.
 */
#include "dictionary/text_arena.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextArena, EveryWordStaysReadableAtItsOffsetWhileTheBlockGrows) {
  text_arena arena;
  std::vector<std::string> words;
  std::vector<std::uint32_t> offsets;
  for (int i = 0; i < 20000; ++i) {
    words.push_back(std::string(static_cast<std::size_t>(i % 13), static_cast<char>('a' + i % 26)));
    offsets.push_back(store_text(arena, words.back()));
  }
  std::size_t expected_offset = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    EXPECT_EQ(offsets[i], expected_offset) << "word " << i;
    EXPECT_EQ(std::string(text_at(arena, offsets[i])), words[i]) << "word " << i;
    // Each word takes its length plus one byte, so lengths 0, 1, 2 get offsets 0, 1, 3 and the
    // next word starts at 6.
    expected_offset += words[i].size() + 1;
  }
  EXPECT_EQ(arena.size, expected_offset);
}

TEST(TextArena, ReservingKeepsWhatIsStored) {
  text_arena arena;
  std::uint32_t at = store_text(arena, "listen");
  reserve_text(arena, std::size_t{1} << 20);
  EXPECT_GE(arena.capacity, std::size_t{1} << 20);
  EXPECT_STREQ(text_at(arena, at), "listen");
  // Six letters and one more byte.
  EXPECT_EQ(arena.size, 7u);
}

}  // namespace
