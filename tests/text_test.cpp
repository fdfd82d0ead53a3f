// The codec's one table: what each text decodes to, code point by code point, with its UTF-16
// units, and the treatment of every kind of malformed byte; then the cut and the UTF-16 order.
#include "base/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plinvar {
namespace {

constexpr char32_t R = Replacement_Character;

struct Decode_Case {
  const char* what;
  std::string text;
  std::vector<Code_Point> points;  // in order, each with the bytes it took
};

const std::vector<Decode_Case> Decode_Cases = {
    {"ASCII", "aZ~", {{'a', 1}, {'Z', 1}, {'~', 1}}},
    {"two bytes", "é\u07FF", {{0xE9, 2}, {0x7FF, 2}}},
    {"three bytes", "画\uFF71\uFFFD", {{0x753B, 3}, {0xFF71, 3}, {0xFFFD, 3}}},
    {"four bytes", "𠮷\U0010FFFF", {{0x20BB7, 4}, {0x10FFFF, 4}}},
    {"lowest of each length",
     std::string("\0\u0080\u0800\U00010000", 10),
     {{0, 1}, {0x80, 2}, {0x800, 3}, {0x10000, 4}}},
    {"stray continuation bytes",
     "\x80\xBF"
     "a",
     {{R, 1}, {R, 1}, {'a', 1}}},
    {"C0 and C1 never lead", "\xC0\x80\xC1\xBF", {{R, 1}, {R, 1}, {R, 1}, {R, 1}}},
    {"F5 to FF never lead",
     "\xF5\xFF"
     "b",
     {{R, 1}, {R, 1}, {'b', 1}}},
    {"overlong three bytes", "\xE0\x9F\xBF", {{R, 1}, {R, 1}, {R, 1}}},
    {"overlong four bytes", "\xF0\x8F\xBF\xBF", {{R, 1}, {R, 1}, {R, 1}, {R, 1}}},
    {"a surrogate", "\xED\xA0\x80", {{R, 1}, {R, 1}, {R, 1}}},
    {"above U+10FFFF", "\xF4\x90\x80\x80", {{R, 1}, {R, 1}, {R, 1}, {R, 1}}},
    {"cut short by the end", "a\xE3\x81", {{'a', 1}, {R, 1}, {R, 1}}},
    {"cut short by a letter",
     "\xE3\x81"
     "A",
     {{R, 1}, {R, 1}, {'A', 1}}},
    {"four bytes cut short",
     "\xF0\x9F\x98"
     "x",
     {{R, 1}, {R, 1}, {R, 1}, {'x', 1}}},
    {"a lead byte after a lead byte", "\xC3\xC3\xA9", {{R, 1}, {0xE9, 2}}},
};

TEST(Text_Codec, Decodes_Each_Text_As_The_Table_Says) {
  for (const auto& c : Decode_Cases) {
    std::vector<Code_Point> got;
    std::size_t units = 0;
    for (std::size_t i = 0; i < c.text.size(); i += got.back().bytes)
      got.push_back(Utf8_Next(c.text, i));
    for (const auto& p : c.points) units += p.value > 0xFFFF ? 2 : 1;
    EXPECT_EQ(got, c.points) << c.what;
    EXPECT_EQ(Utf16_Units(c.text), units) << c.what;
    bool malformed = false;
    for (const auto& p : c.points) malformed = malformed || (p.value == R && p.bytes == 1);
    EXPECT_EQ(Utf8_Well_Formed(c.text), !malformed) << c.what;
    // UTF-16 and back: the malformed bytes come back as U+FFFD, everything else as it was.
    std::string expected;
    for (const auto& p : c.points) Utf8_Append(expected, p.value);
    const std::u16string wide = Utf16_Of(c.text);
    EXPECT_EQ(wide.size(), units) << c.what;
    EXPECT_EQ(Utf8_Of(wide), expected) << c.what;
    if (!malformed) {
      EXPECT_EQ(expected, c.text) << c.what;
    }
  }
}

TEST(Text_Codec, Well_Formed_Check_Reads_Past_Long_Ascii_Runs) {
  // The ASCII runs are checked eight bytes at a time: a bad byte in any place is still found.
  for (std::size_t at = 0; at < 20; ++at) {
    std::string text(20, 'a');
    EXPECT_TRUE(Utf8_Well_Formed(text));
    text[at] = '\x80';
    EXPECT_FALSE(Utf8_Well_Formed(text)) << at;
  }
}

TEST(Text_Codec, Utf16_Pairs_And_Unpaired_Surrogates) {
  EXPECT_EQ(Utf16_Of("a𠮷"), (std::u16string{u'a', 0xD842, 0xDFB7}));
  const struct {
    std::u16string wide;
    std::string utf8;
  } cases[] = {
      {{0xD842, 0xDFB7}, "𠮷"},           {{0xD842}, "\uFFFD"},  // a lead surrogate at the end
      {{0xD842, u'a'}, "\uFFFDa"},                               // a lead surrogate before no trail
      {{0xDFB7, 0xD842}, "\uFFFD\uFFFD"},                        // a trail before its lead
      {{u'x', 0xDC00, u'y'}, "x\uFFFDy"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8_Of(c.wide), c.utf8);
  std::string room = "left over";
  Utf8_Assign(room, std::u16string_view(u"新"));
  EXPECT_EQ(room, "新");
}

TEST(Text_Codec, Cut_Keeps_Whole_Characters_Within_The_Units) {
  const struct {
    std::string text;
    std::size_t limit;
    std::string kept;
  } cases[] = {
      {"abc", 2, "ab"},
      {"abc", 5, "abc"},
      {"画像", 1, "画"},  // three bytes, one unit
      {"a𠮷b", 2, "a"},   // the pair would not fit whole
      {"a𠮷b", 3, "a𠮷"},
      {"a𠮷b", 4, "a𠮷b"},
      {"\x80\x80x", 2, "\x80\x80"},  // a malformed byte is one unit, kept as it stands
      {"", 3, ""},
      {"x", 0, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utf16_Cut(c.text, c.limit), c.kept) << c.text << " " << c.limit;
}

TEST(Text_Codec, Width_Folding_Writes_Full_Width_Ascii_As_Ascii) {
  const struct {
    std::string text, folded;
  } cases[] = {
      {"１２", "12"},
      {"－３．５", "-3.5"},
      {"！～", "!~"},          // the first and the last of the full-width forms
      {"\xEF\xBC\x80", "\xEF\xBC\x80"},  // U+FF00 lies before them
      {"｟", "｟"},            // U+FF5F after them
      {"　７　", " 7 "},      // the ideographic space
      {"ｱ全12", "ｱ全12"},    // half-width katakana, kanji and ASCII stay
      {"\x80１", "\x80" "1"},  // a malformed byte stays as it stands
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Width_Folded(c.text), c.folded) << c.text;
}

TEST(Text_Codec, Compares_In_Utf16_Order) {
  // Each row in ascending order.
  const std::vector<std::string> ascending = {
      "",
      "A",
      "B",
      "a",
      "a\x01",
      "ab",
      "é",
      "\uD7FF",
      "𝔸",
      "𠮷",
      "𠮷a",
      "\uE000",
      "\uFF5E",
      "\uFFFD"
      "a",
  };
  for (std::size_t i = 0; i < ascending.size(); ++i) {
    for (std::size_t j = 0; j < ascending.size(); ++j) {
      const int expect = i < j ? -1 : i > j ? 1 : 0;
      const int got = Utf16_Compare(ascending[i], ascending[j]);
      EXPECT_EQ((got > 0) - (got < 0), expect) << ascending[i] << " vs " << ascending[j];
      // Well-formed texts compare byte by byte in rank the same way.
      const std::string& a = ascending[i];
      const std::string& b = ascending[j];
      std::size_t k = 0;
      while (k < a.size() && k < b.size() && a[k] == b[k]) ++k;
      const int by_rank = k == a.size() || k == b.size()
                              ? (a.size() > b.size()) - (a.size() < b.size())
                              : (Utf16_Byte_Rank(static_cast<unsigned char>(a[k])) >
                                 Utf16_Byte_Rank(static_cast<unsigned char>(b[k]))) -
                                    (Utf16_Byte_Rank(static_cast<unsigned char>(a[k])) <
                                     Utf16_Byte_Rank(static_cast<unsigned char>(b[k])));
      EXPECT_EQ(by_rank, expect) << ascending[i] << " vs " << ascending[j];
    }
  }
}

TEST(Text_Codec, Malformed_Bytes_Compare_As_The_Replacement_Character) {
  const struct {
    std::string a, b;
    int sign;
  } cases[] = {
      {"\xFF", "\uFFFD", 0},
      {"x\x80y", "x\uFFFDy", 0},
      {"\x80", "\uE000", 1},  // U+FFFD comes after U+E000
      {"\x80", "𠮷", 1},      // and after every surrogate pair
      {"\xC3", "é", 1},       // a lone lead byte is U+FFFD, not the start of é
      {"\xC3"
       "a",
       "\xC3\xA9", 1},
      {"a\xE3\x81", "a\uFFFD\uFFFD", 0},
      {"a\xE3\x81", "a\uFFFD", 1},  // two units against one
      {"\xE3\x81\x81",
       "\xE3\x81"
       "A",
       -1},  // ぁ against U+FFFD U+FFFD A
  };
  for (const auto& c : cases) {
    const int got = Utf16_Compare(c.a, c.b);
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
    const int back = Utf16_Compare(c.b, c.a);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
  }
}

}  // namespace
}  // namespace plinvar
