// The play order: name order, or a random permutation drawn one index at a time with a reseed
// from the clock before every draw.
#include "catalogue/Play_Order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plinvar {
namespace {

// The indexes not yet placed, as a bitmap of 64-bit words with a Fenwick tree over the words'
// counts, so that the k-th free index in ascending order is found in about log2(n / 64) steps
// and one select within a word, instead of a walk from the start; the picks are the same.
class Free_Index_Set {
 public:
  explicit Free_Index_Set(std::size_t n) {
    const std::size_t words = (n + 63) / 64;
    tree_size_ = 1;
    while (tree_size_ < words) tree_size_ *= 2;
    words_.assign(tree_size_, 0);
    for (std::size_t w = 0; w < words; ++w) {
      const std::size_t bits = std::min<std::size_t>(64, n - w * 64);
      words_[w] = bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
    }
    // A node covering words (i - lowbit(i), i] holds their count; the padding words hold none,
    // so a search never ends in them.
    tree_.assign(tree_size_ + 1, 0);
    for (std::size_t i = 1; i <= tree_size_; ++i) {
      tree_[i] += static_cast<std::int32_t>(std::popcount(words_[i - 1]));
      const std::size_t parent = i + (i & (~i + 1));
      if (parent <= tree_size_) tree_[parent] += tree_[i];
    }
  }

  // Takes the k-th free index (1 <= k <= the count still free) and answers it, from 1.
  std::size_t Take(std::int32_t k) {
    std::size_t at = 0;
    for (std::size_t step = tree_size_ / 2; step > 0; step /= 2) {
      // Masks instead of a branch: which way the search goes is a coin toss, and a branch
      // mispredicted at every other step costs more than the whole step.
      const std::int32_t count = tree_[at + step];
      const auto beyond = static_cast<std::size_t>(0) - static_cast<std::size_t>(count < k);
      at += step & beyond;
      k -= count & static_cast<std::int32_t>(beyond);
    }
    const std::size_t bit = Select(words_[at], k - 1);
    words_[at] &= ~(std::uint64_t{1} << bit);
    for (std::size_t i = at + 1; i <= tree_size_; i += i & (~i + 1)) --tree_[i];
    return at * 64 + bit + 1;
  }

 private:
  // The place of the set bit of rank r (from 0) in the word: byte counts summed into running
  // totals, the byte found by comparing all eight totals at once, then a table within it.
  static std::size_t Select(std::uint64_t x, std::int32_t r) {
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    std::uint64_t s = x - ((x >> 1) & 0x5555555555555555ull);
    s = (s & 0x3333333333333333ull) + ((s >> 2) & 0x3333333333333333ull);
    s = (s + (s >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    const std::uint64_t totals = s * ones;  // byte i: the set bits in bytes 0..i
    // Totals stay below 128, so each byte's high bit tells whether its total exceeds r.
    const std::uint64_t exceeds =
        ((totals | highs) - (static_cast<std::uint64_t>(r + 1) * ones)) & highs;
    const int byte = std::countr_zero(exceeds) / 8;
    const int before = byte ? static_cast<int>((totals >> (8 * byte - 8)) & 0xFF) : 0;
    const auto value = static_cast<std::uint8_t>(x >> (8 * byte));
    return static_cast<std::size_t>(8 * byte + Select_In_Byte[value][r - before]);
  }

  // Select_In_Byte[b][r]: the place of the set bit of rank r in the byte b.
  static constexpr auto Select_In_Byte = [] {
    std::array<std::array<std::uint8_t, 8>, 256> table{};
    for (int b = 0; b < 256; ++b) {
      int rank = 0;
      for (int place = 0; place < 8; ++place) {
        if (b & (1 << place)) table[b][rank++] = static_cast<std::uint8_t>(place);
      }
    }
    return table;
  }();

  std::size_t tree_size_ = 1;  // words, padded to a power of two
  std::vector<std::uint64_t> words_;
  std::vector<std::int32_t> tree_;
};

}  // namespace

void Order_Make(Plinvar_B& module, Random& random) {
  const std::int32_t n = module.File_Count;
  auto& order = module.Play_Order;
  // The list was sized by the caller; a position it lacks is skipped, never grown into.
  auto place = [&order](std::size_t position, std::int32_t index) {
    if (position < order.size()) order[position] = static_cast<std::int16_t>(index);
  };

  if (module.Order_Mode == 0) {
    for (std::int32_t i = 1; i <= n; ++i) place(static_cast<std::size_t>(i), i);
    return;
  }

  Free_Index_Set free_indexes(static_cast<std::size_t>(n > 0 ? n : 0));
  std::size_t position = 0;
  for (std::int32_t remaining = n; remaining > 0; --remaining) {
    // Reseeding mixes the clock into the state, so a clock that has not moved since the last
    // draw still leaves the next draw fresh.
    random.Reseed_From_Clock();
    const double r = random.Next();
    const auto k = static_cast<std::int32_t>(std::floor(r * remaining)) + 1;
    // A draw outside [0, 1) would name no free index; like the walk it replaces, it places
    // nothing.
    if (k < 1 || k > remaining) continue;
    place(++position, static_cast<std::int32_t>(free_indexes.Take(k)));
  }
}

}  // namespace plinvar
