// The play order: name order, or a random permutation drawn one index at a time with a reseed
// from the clock before every draw.
#include "catalogue/Play_Order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace plinvar {
namespace {

// Eight 8-bit lanes in a word.
constexpr std::uint64_t Byte_Ones = 0x0101010101010101ull, Byte_Highs = 0x8080808080808080ull;
constexpr std::uint64_t Top_Bit = std::uint64_t{1} << 63;

// A node of the tree: in lane i, the count of free indexes in its parts 0 to i.
struct alignas(16) Node {
  std::array<std::uint16_t, 8> totals;
};

// The part of a node that holds its k-th free index: the first whose running total reaches k.
// k becomes the rank within that part, and the part gives up one free index. The node holds at
// least k, so some part does; totals and k stay below 32768.
inline std::uint32_t Part_Take(Node& node, std::uint32_t& k) {
#if defined(__SSE2__) || defined(_M_X64)
  // All eight totals at once. The parts whose totals fall short of k come first, as the
  // totals only grow from lane to lane; each of them keeps its count, every other gives one.
  const auto lanes = reinterpret_cast<__m128i*>(node.totals.data());
  const __m128i totals = _mm_load_si128(lanes);
  const __m128i short_of_k = _mm_cmpgt_epi16(_mm_set1_epi16(static_cast<short>(k)), totals);
  const auto bits = static_cast<unsigned>(_mm_movemask_epi8(short_of_k));  // two per lane
  const auto part = static_cast<std::uint32_t>(std::countr_zero(bits ^ 0x1FFFFu)) / 2;
  // The total before the part, without a branch: which part it is, is a toss of the draw.
  k -= node.totals[(part + 7) % 8] & (0u - (part != 0));
  _mm_store_si128(lanes, _mm_sub_epi16(_mm_sub_epi16(totals, _mm_set1_epi16(1)), short_of_k));
  return part;
#else
  std::uint32_t part = 0;
  for (const std::uint16_t total : node.totals) part += total < k;
  k -= node.totals[(part + 7) % 8] & (0u - (part != 0));
  for (std::uint32_t lane = part; lane < 8; ++lane) --node.totals[lane];
  return part;
#endif
}

// Select_In_Byte[b][r]: the place of the set bit of rank r (from 0) in the byte b.
constexpr auto Select_In_Byte = [] {
  std::array<std::array<std::uint8_t, 8>, 256> table{};
  for (int b = 0; b < 256; ++b) {
    int rank = 0;
    for (int place = 0; place < 8; ++place) {
      if (b & (1 << place)) table[b][rank++] = static_cast<std::uint8_t>(place);
    }
  }
  return table;
}();

// The indexes not yet placed, 1 to n (n at most 32767), and the k-th of them in ascending order
// found in a few steps instead of a walk from the start; the picks are the walk's. The indexes
// are bits of 512 words under a tree of nodes with eight parts each: the root's parts hold 4096
// places, the next level's 512, the last level's 64, a word each. In a word, the running totals
// of free bits by byte lead to the byte, and a table to the bit.
class Free_Index_Tree {
 public:
  explicit Free_Index_Tree(std::size_t n) {
    auto free_in = [n](std::size_t first, std::size_t count) {
      return static_cast<std::uint16_t>(first >= n ? 0 : std::min(count, n - first));
    };
    std::size_t part = 4096;  // places in each part of the root
    for (std::size_t level = 0; level < Levels; ++level, part /= 8) {
      for (std::size_t node = 0; node < Level_First[level + 1] - Level_First[level]; ++node) {
        for (std::size_t lane = 0; lane < 8; ++lane) {
          nodes_[Level_First[level] + node].totals[lane] =
              free_in(node * 8 * part, (lane + 1) * part);
        }
      }
    }
    for (std::size_t w = 0; w < Words; ++w) {
      const std::size_t bits = free_in(w * 64, 64);
      words_[w] = bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
      bytes_[w] = 0;
      for (std::size_t byte = 0; byte < 8; ++byte) {
        bytes_[w] |= std::uint64_t{free_in(w * 64, (byte + 1) * 8)} << (8 * byte);
      }
    }
  }

  // Places the k-th free index for each k of `ranks` in turn (1 <= k <= the count still free)
  // at out[0], out[1], ...
  void Take_All(const std::uint16_t* ranks, std::size_t count, std::int16_t* out) {
    // A pick needs on each level only what the picks before it changed there. So the picks go
    // down the levels one behind the other, one pick on each level, and the work of the levels
    // overlaps instead of every pick waiting for the whole of the one before.
    std::array<Flight, Levels + 1> flight{};  // flight[l]: the pick that comes to level l next
    const std::size_t filling = std::min(count, Levels);
    std::size_t step = 0;
    for (; step < filling; ++step) Advance<true>(flight, step, ranks, count, out);
    for (; step < count; ++step) Advance<false>(flight, step, ranks, count, out);
    for (; step < count + Levels; ++step) Advance<true>(flight, step, ranks, count, out);
  }

 private:
  static constexpr std::size_t Levels = 3, Words = 512;
  // Where each level's nodes start: 1, 8 and 64 of them.
  static constexpr std::array<std::size_t, Levels + 1> Level_First = {0, 1, 9, 73};

  struct Flight {
    std::uint32_t k = 0, node = 0;  // the rank still to find, within the node it is in
  };

  // One step of the pipeline: the pick `step - l` takes level l, from the bottom up, so that
  // each pick moves on before the one behind it takes its place. Checked: while the pipeline
  // fills and drains, some levels have no pick.
  template <bool Checked>
  void Advance(std::array<Flight, Levels + 1>& flight, std::size_t step, const std::uint16_t* ranks,
               std::size_t count, std::int16_t* out) {
    auto carries = [step, count](std::size_t level) {
      return !Checked || (step >= level && step - level < count);
    };
    if (step < count) flight[0] = {ranks[step], 0};
    if (carries(Levels)) out[step - Levels] = Word_Take(flight[Levels]);
    for (std::size_t level = Levels; level-- > 0;) {
      if (!carries(level)) continue;
      Flight pick = flight[level];
      pick.node = pick.node * 8 + Part_Take(nodes_[Level_First[level] + pick.node], pick.k);
      flight[level + 1] = pick;
    }
  }

  std::int16_t Word_Take(const Flight& pick) {
    std::uint32_t k = pick.k;
    const std::uint64_t t = bytes_[pick.node];
    // As in Part_Take, with eight lanes of 8 bits compared at once: a lane keeps its high bit
    // where its total reaches k (a word holds at most 64, so no lane borrows from the next).
    const std::uint64_t reached = ((t | Byte_Highs) - k * Byte_Ones) & Byte_Highs;
    const unsigned shift = static_cast<unsigned>(std::countr_zero(reached | Top_Bit)) & ~7u;
    k -= static_cast<std::uint32_t>(((t << 8) >> shift) & 0xFF);
    bytes_[pick.node] = t - (reached >> 7);
    const std::uint64_t word = words_[pick.node];
    const unsigned bit = shift + Select_In_Byte[(word >> shift) & 0xFF][k - 1];
    words_[pick.node] = word & ~(std::uint64_t{1} << bit);
    return static_cast<std::int16_t>(pick.node * 64 + bit + 1);
  }

  std::array<Node, Level_First[Levels]> nodes_{};  // level by level
  std::array<std::uint64_t, Words> bytes_{};       // running totals of free bits by byte
  std::array<std::uint64_t, Words> words_{};       // a set bit: a free index
};

}  // namespace

void Order_Make(Plinvar_B& module, Random& random) {
  const std::int32_t n = module.File_Count;
  auto& order = module.Play_Order;

  if (module.Order_Mode == 0) {
    // The list was sized by the caller; a position it lacks is skipped, never grown into.
    for (std::int32_t i = 1; i <= n && static_cast<std::size_t>(i) < order.size(); ++i) {
      order[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
    }
    return;
  }
  if (n <= 0) return;

  // The reseeds and draws do not depend on which indexes they pick, so all of them come first,
  // each as the rank among the indexes still free: k = floor(r * count still to place) + 1.
  std::vector<std::uint16_t> ranks(static_cast<std::size_t>(n));
  std::size_t picks = 0;
  for (std::int32_t remaining = n; remaining > 0; --remaining) {
    // Reseeding mixes the clock into the state, so a clock that has not moved since the last
    // draw still leaves the next draw fresh.
    random.Reseed_From_Clock();
    const double r = random.Next();
    // A draw outside [0, 1) would name no free index; like the walk it replaces, it places
    // nothing. Inside, r * remaining is exact in double and its floor is below remaining.
    if (!(r >= 0.0 && r < 1.0)) continue;
    ranks[picks++] = static_cast<std::uint16_t>(static_cast<std::int32_t>(r * remaining) + 1);
  }
  ranks.resize(picks);

  Free_Index_Tree free_indexes(static_cast<std::size_t>(n));
  if (order.size() > ranks.size()) {
    free_indexes.Take_All(ranks.data(), ranks.size(), order.data() + 1);
  } else {
    // Fewer positions than picks: only those that fit are written.
    std::vector<std::int16_t> placed(ranks.size());
    free_indexes.Take_All(ranks.data(), ranks.size(), placed.data());
    std::copy_n(placed.begin(), order.size() > 0 ? order.size() - 1 : 0, order.begin() + 1);
  }
}

}  // namespace plinvar
