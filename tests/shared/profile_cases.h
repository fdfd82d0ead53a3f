// One table of private-profile cases that both backends must pass: the memory engine natively
// and the system's own calls under Wine, so that the engine cannot drift from the real thing.
// File bytes are code page 932 or the Unicode form; texts handed to the calls are UTF-8. The
// expectations are what Wine 8 does with its ANSI code page set to 932, the win32 backend
// choosing the file's form.
#pragma once
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/Text.h"
#include "platform/profile.h"

namespace plinvar::test {

struct Profile_Step {
  enum class Kind { Read, Write } kind;
  std::string section, key;
  std::string text;    // the default of a read, the value of a write
  std::string expect;  // what a read returns
  bool ok = true;      // whether a write succeeds
  int buffer_size = 256;
  std::string file;  // another name for the case's file (its case changed, say); empty: the name
};

inline Profile_Step Read(std::string section, std::string key, std::string expect,
                         std::string default_text = "", int buffer_size = 256) {
  return {Profile_Step::Kind::Read, std::move(section), std::move(key), std::move(default_text),
          std::move(expect), true, buffer_size, {}};
}

inline Profile_Step Write(std::string section, std::string key, std::string value, bool ok = true) {
  return {Profile_Step::Kind::Write, std::move(section), std::move(key), std::move(value), {}, ok,
          256, {}};
}

inline Profile_Step Via(std::string file, Profile_Step step) {
  step.file = std::move(file);
  return step;
}

struct Profile_Case {
  std::string name;
  std::optional<std::string> initial;  // the file's bytes before the calls; nothing: no file
  std::vector<Profile_Step> steps;
  std::optional<std::string> final;  // the file's bytes after them; nothing: as before
  bool unwritable = false;           // the file lies in a folder that cannot be written
};

inline void PrintTo(const Profile_Case& c, std::ostream* os) { *os << c.name; }

inline std::string Times(int n, const std::string& text) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

// The profile calls' Unicode form of a text: UTF-16LE after its byte-order mark.
inline std::string Unicode_Form(std::string_view text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : Utf16_Of(text)) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// Code page 932 bytes of the Japanese texts below.
namespace sjis {
inline const std::string Image_Setting = "\x89\xe6\x91\x9c\x82\xcc\x90\xdd\x92\xe8";  // 画像の設定
inline const std::string Image_Folder = "\x89\xe6\x91\x9c\x82\xcc\xcc\xab\xd9\xc0\xde";  // 画像のﾌｫﾙﾀﾞ
inline const std::string Photo_Path = "C:\\\x8e\xca\x90\x5e\\\xb6\xc0\xb6\xc5";  // C:\写真\ｶﾀｶﾅ
inline const std::string Table_So = "\x95\x5c\x83\x5c";                         // 表ソ
inline const std::string Zone = "\x83\x5d\x81\x5b\x83\x93";                     // ゾーン
inline const std::string Old = "\x8c\xc3\x82\xa2";                              // 古い
inline const std::string New = "\x90\x56\x82\xb5\x82\xa2";                      // 新しい
}  // namespace sjis

// The file's form for one value, written to a new file and to an ANSI one: the ANSI bytes of
// today when code page 932 holds the value exactly, the Unicode form when it holds only a
// best-fit look-alike or nothing at all.
struct Form_Case {
  std::string name, value;
  std::optional<std::string> ansi;  // the value's bytes in the ANSI form; nothing: Unicode
};

inline const std::vector<Form_Case> Form_Cases = {
    {"Ascii", "C:\\Pictures", "C:\\Pictures"},
    {"Kanji_And_Half_Width_Kana", "C:\\写真\\ｶﾀｶﾅ", sjis::Photo_Path},
    {"Fullwidth_Tilde", "～", "\x81\x60"},
    {"Single_Byte_Outside_The_Jis_Tables", "\uf8f0", "\xa0"},
    {"Accent_Best_Fit_Only", "C:\\Jürgen", std::nullopt},
    {"Yen_Sign_Best_Fit_Only", "¥100", std::nullopt},
    {"Wave_Dash_Of_Names_Made_On_Macos", "〜", std::nullopt},
    {"Euro_Sign_Unrepresentable", "€", std::nullopt},
    {"Hangul_Unrepresentable", "사진", std::nullopt},
    {"Emoji_Beyond_U_FFFF_Unrepresentable", "🌊", std::nullopt},
};

// Each form case as two profile cases: into no file, and into an ANSI file of today.
inline std::vector<Profile_Case> Form_Profile_Cases() {
  std::vector<Profile_Case> cases;
  for (const Form_Case& f : Form_Cases) {
    const std::vector<Profile_Step> steps = {Write("S", "k", f.value), Read("S", "k", f.value)};
    const std::string line = "k=" + f.value + "\r\n";
    const std::string ansi_line = f.ansi ? "k=" + *f.ansi + "\r\n" : std::string();
    cases.push_back({"Form_" + f.name + "_New_File", std::nullopt, steps,
                     f.ansi ? "[S]\r\n" + ansi_line : Unicode_Form("[S]\r\n" + line)});
    cases.push_back({"Form_" + f.name + "_Ansi_File", "[S]\r\nold=" + sjis::Old + "\r\n", steps,
                     f.ansi ? "[S]\r\nold=" + sjis::Old + "\r\n" + ansi_line
                            : Unicode_Form("[S]\r\nold=古い\r\n" + line)});
  }
  return cases;
}

inline const std::vector<Profile_Case>& Profile_Cases() {
  static const std::vector<Profile_Case> cases = {
      {"Section_And_Key_Match_Without_Regard_To_Case",
       "[Section]\r\nImage_Key=v\r\n",
       {Read("SECTION", "image_key", "v"), Read("section", "IMAGE_KEY", "v"),
        Write("sEcTiOn", "IMAGE_key", "w")},
       "[Section]\r\nImage_Key=w\r\n"},
      // Fullwidth, Greek and Cyrillic capitals are letters too, but only ASCII ones fold.
      {"Only_Ascii_Letters_Fold",
       "[\x82\x60]\r\n\x83\x9f=x\r\n",
       {Read("Ａ", "Α", "x"), Read("ａ", "Α", "none", "none"), Read("Ａ", "α", "none", "none")},
       "[\x82\x60]\r\n\x83\x9f=x\r\n"},
      {"Blanks_Around_Names_And_Values_Removed",
       "  [ S ]  \r\n  key \t=  spaced  value \t\x1a\r\nv=\x0b"
       "1\x0c\r\n",
       {Read("S", "key", "spaced  value"), Read(" S ", " key ", "spaced  value"),
        Read("S", "v", "1")},
       "  [ S ]  \r\n  key \t=  spaced  value \t\x1a\r\nv=\x0b"
       "1\x0c\r\n"},
      // The ideographic space is no blank to the profile calls.
      {"Ideographic_Space_Kept",
       "[S]\r\nk=\x81\x40v\x81\x40\r\n",
       {Read("S", "k", "　v　")},
       "[S]\r\nk=\x81\x40v\x81\x40\r\n"},
      {"Matching_Quotes_Around_A_Value_Dropped",
       "[S]\r\ndq=\"q v\"\r\nsq='s'\r\nopen=\"abc\r\nmixed=\"a'\r\ninner= \" a \" \r\nlone=\"\r\n"
       "pair=\"\"\r\n",
       {Read("S", "dq", "q v"), Read("S", "sq", "s"), Read("S", "open", "\"abc"),
        Read("S", "mixed", "\"a'"), Read("S", "inner", " a "), Read("S", "lone", "\""),
        Read("S", "pair", "")},
       std::nullopt},
      // A buffer just too small for the closing quote loses a letter instead of the quote.
      {"Quoted_Value_In_A_Small_Buffer",
       "[S]\r\nq=\"abcdef\"\r\n",
       {Read("S", "q", "abcdef", "", 8), Read("S", "q", "abcde", "", 7),
        Read("S", "q", "abcde", "", 6), Read("S", "q", "abc", "", 4)},
       std::nullopt},
      {"Missing_Key_Or_Section_Gives_The_Default",
       "[S]\r\nk=v\r\n[T]\r\n",
       {Read("S", "other", "dflt", "dflt"), Read("U", "k", "dflt", "dflt"), Read("T", "k", "", ""),
        Read("S", "other", "d e", "d e   "), Read("S", "other", "  d", "  d  "),
        Read("S", "other", " ", "   "), Read("S", "other", "0123", "0123456789", 5)},
       "[S]\r\nk=v\r\n[T]\r\n"},
      {"Missing_File_Gives_The_Default",
       std::nullopt,
       {Read("Section", "k", "dflt", "dflt"), Read("Section", "k", "")},
       std::nullopt},
      // An empty value is a value; a line without "=" is none.
      {"Empty_Value_Read_As_Empty",
       "[S]\r\nempty=\r\nblank=   \r\nnoeq\r\n",
       {Read("S", "empty", "", "dflt"), Read("S", "blank", "", "dflt"),
        Read("S", "noeq", "dflt", "dflt")},
       std::nullopt},
      // The file is written back whole: other lines keep their order and text, but lose their
      // spacing, and blank lines go.
      {"Key_Replaced_In_Place_Other_Lines_Kept",
       "; top comment\r\n[Section]\r\nA = 1\r\n\r\n; note\r\nb=2\r\nc=3\r\n[Other]\r\nB=o\r\n\r\n",
       {Write("Section", "B", "9"), Read("Section", "b", "9"), Read("Other", "b", "o")},
       "; top comment\r\n[Section]\r\nA=1\r\n; note\r\nb=9\r\nc=3\r\n[Other]\r\nB=o\r\n"},
      {"Unchanged_Value_Leaves_The_File_Alone",
       "[ Section ]\r\nk =  1\r\n\r\nj=x\r\n",
       {Write("Section", "K", " 1"), Write(" section ", "k", "1")},
       "[ Section ]\r\nk =  1\r\n\r\nj=x\r\n"},
      {"Value_Differing_In_Case_Is_Written",
       "[S]\r\n\r\nk=abc\r\n",
       {Write("S", "k", "ABC")},
       "[S]\r\nk=ABC\r\n"},
      {"Line_Without_Value_Takes_One",
       "[S]\r\nnoeq\r\nz=1\r\n",
       {Write("S", "NOEQ", "v")},
       "[S]\r\nnoeq=v\r\nz=1\r\n"},
      {"New_Key_At_The_End_Of_Its_Section",
       "[S]\r\na=1\r\n; trailing comment\r\n\r\n[T]\r\nx=1\r\n",
       {Write("s", "B", "2"), Read("S", "b", "2"), Read("T", "b", "none", "none")},
       "[S]\r\na=1\r\n; trailing comment\r\nB=2\r\n[T]\r\nx=1\r\n"},
      {"New_Section_At_The_End_Of_The_File",
       "[S]\r\na=1\r\n[T]\r\nx=1",
       {Write("U", "k", "-1"), Read("u", "K", "-1")},
       "[S]\r\na=1\r\n[T]\r\nx=1\r\n[U]\r\nk=-1\r\n"},
      // The leading blank of a number is not kept.
      {"File_Created_From_Nothing",
       std::nullopt,
       {Write("Section", "one", " 1"), Write("Section", "minus", "-1"),
        Write("Section", "empty", ""), Read("Section", "one", "1"),
        Read("Section", "empty", "", "x")},
       "[Section]\r\none=1\r\nminus=-1\r\nempty=\r\n"},
      // Trailing blanks of a written text reach the file, new names' included; reads trim them.
      {"Written_Text_Loses_Only_Its_Leading_Blanks",
       std::nullopt,
       {Write(" Other ", " k ", "  a b  "), Read("Other", "k", "a b")},
       "[Other ]\r\nk =a b  \r\n"},
      {"Trailing_Blanks_Go_When_The_File_Is_Rewritten",
       "[S ]\r\nk =a  \r\n",
       {Write("S", "j", "b  ")},
       "[S]\r\nk=a\r\nj=b  \r\n"},
      {"Value_Gaining_A_Trailing_Blank_Is_Written",
       "[S]\r\nk=1\r\n",
       {Write("S", "k", "1 ")},
       "[S]\r\nk=1 \r\n"},
      {"Empty_File_Gains_Its_First_Section",
       "",
       {Write("Section", "k", "v")},
       "[Section]\r\nk=v\r\n"},
      {"Line_Feeds_Become_Crlf_On_Rewrite",
       "[S]\nk=lf\nj=2\n",
       {Write("S", "k", "new")},
       "[S]\r\nk=new\r\nj=2\r\n"},
      {"Japanese_Keys_And_Values_On_Disk_In_Shift_Jis",
       std::nullopt,
       {Write("Section", "画像の設定", " 0"), Write("Section", "画像のﾌｫﾙﾀﾞ", "C:\\写真\\ｶﾀｶﾅ"),
        Read("Section", "画像の設定", "0"), Read("Section", "画像のﾌｫﾙﾀﾞ", "C:\\写真\\ｶﾀｶﾅ")},
       "[Section]\r\n" + sjis::Image_Setting + "=0\r\n" + sjis::Image_Folder + "=" +
           sjis::Photo_Path + "\r\n"},
      // Trail bytes 0x5C ("\"), 0x5D ("]") and 0x5B ("[") must not read as ini punctuation.
      {"Double_Byte_Names_With_Punctuation_Trail_Bytes",
       "[" + sjis::Zone + "]\r\n" + sjis::Table_So + "=" + sjis::Old + "=b\r\n",
       {Read("ゾーン", "表ソ", "古い=b"), Write("ゾーン", "表ソ", "新しい"),
        Read("ゾーン", "表ソ", "新しい")},
       "[" + sjis::Zone + "]\r\n" + sjis::Table_So + "=" + sjis::New + "\r\n"},
      // The cut counts bytes in code page 932 (a half-width kana is one), and a double-byte
      // character that would straddle the 255th byte is left out whole.
      {"Long_Value_Cut_To_255_Bytes",
       std::nullopt,
       {Write("S", "ascii", Times(300, "a")), Read("S", "ascii", Times(255, "a")),
        Write("S", "kana", Times(300, "ｱ")), Read("S", "kana", Times(255, "ｱ")),
        Write("S", "fits", Times(253, "a") + "画zz"), Read("S", "fits", Times(253, "a") + "画"),
        Write("S", "straddles", Times(254, "a") + "画zz"), Read("S", "straddles", Times(254, "a")),
        Write("S", "kanji", Times(150, "画")), Read("S", "kanji", Times(127, "画")),
        Read("S", "kanji", Times(4, "画"), "", 10)},
       "[S]\r\nascii=" + Times(300, "a") + "\r\nkana=" + Times(300, "\xb1") +
           "\r\nfits=" + Times(253, "a") + "\x89\xe6zz\r\nstraddles=" + Times(254, "a") +
           "\x89\xe6zz\r\nkanji=" + Times(150, "\x89\xe6") + "\r\n"},
      {"Odd_Lines_Read_As_The_Platform_Reads_Them",
       "top=1\r\n[S]\r\nk=first\r\nk=second\r\n; c=d\r\n[T] junk\r\nt=1\r\n[a]b]\r\nx=2\r\n"
       "[S]\r\nlate=1\r\n[Open\r\n",
       {Read("", "top", "1"), Read("S", "k", "first"), Read("S", "; c", "d"), Read("T", "t", "1"),
        Read("a]b", "x", "2"), Read("S", "late", "none", "none"),
        Read("a]b", "[Open", "none", "none"), Write("S", "late", "2")},
       "top=1\r\n[S]\r\nk=first\r\nk=second\r\n; c=d\r\nlate=2\r\n[T]\r\nt=1\r\n[a]b]\r\nx=2\r\n"
       "[S]\r\nlate=1\r\n[Open\r\n"},
      // The file's form, chosen at each write: ANSI while the code page holds every text exactly,
      // the Unicode form once one would lose a character there, to a best fit (accents dropped,
      // the yen sign a backslash) or to the default character.
      {"Best_Fit_Only_Takes_The_Unicode_Form",
       std::nullopt,
       {Write("S", "k", "aéb¥"), Read("S", "k", "aéb¥")},
       Unicode_Form("[S]\r\nk=aéb¥\r\n")},
      {"Character_Outside_The_Code_Page_Takes_The_Unicode_Form",
       std::nullopt,
       {Write("S", "k", "a€c😀d사진"), Read("S", "k", "a€c😀d사진")},
       Unicode_Form("[S]\r\nk=a€c😀d사진\r\n")},
      {"Names_Outside_The_Code_Page_Take_The_Unicode_Form",
       std::nullopt,
       {Write("섹션", "키 🌊", "1"), Read("섹션", "키 🌊", "1")},
       Unicode_Form("[섹션]\r\n키 🌊=1\r\n")},
      // A malformed byte of a text handed over is U+FFFD, which the code page lacks.
      {"Malformed_Byte_Handed_Over_Is_U_FFFD",
       std::nullopt,
       {Write("S", "k",
              "a\xFF"
              "b\xE3\x81"
              "c"),
        Read("S", "k", "a\uFFFDb\uFFFD\uFFFDc")},
       Unicode_Form("[S]\r\nk=a\uFFFDb\uFFFD\uFFFDc\r\n")},
      // The old text is read in the code page and kept, then the write rewrites the file as
      // every write does; what was read of the old file before does not linger.
      {"Ansi_File_Rewritten_Whole_In_The_Unicode_Form",
       "; note\r\n[Section]\r\n" + sjis::Image_Setting + " = 1\r\n\r\n[T]\r\nx=" + sjis::Old +
           "\r\n",
       {Read("T", "x", "古い"), Write("Section", "画像のﾌｫﾙﾀﾞ", "C:\\사진"),
        Read("Section", "画像の設定", "1"),
        Read("T", "x", "古い"), Read("Section", "画像のﾌｫﾙﾀﾞ", "C:\\사진"),
        Write("T", "y", "2")},
       Unicode_Form("; note\r\n[Section]\r\n画像の設定=1\r\n画像のﾌｫﾙﾀﾞ=C:\\사진\r\n[T]\r\nx=古い\r\n"
                    "y=2\r\n")},
      {"Unicode_File_Stays_Unicode",
       Unicode_Form("[S]\r\nk=写真 🌊\r\n"),
       {Read("S", "k", "写真 🌊"), Write("S", "j", "1"), Write("S", "k", "C:\\写真")},
       Unicode_Form("[S]\r\nk=C:\\写真\r\nj=1\r\n")},
      // In the Unicode form the cut counts UTF-16 units, and a surrogate pair that would
      // straddle the 255th is left out whole.
      {"Long_Value_In_A_Unicode_File_Cut_To_255_Units",
       Unicode_Form("[S]\r\nkanji=" + Times(300, "画") + "\r\nfits=" + Times(253, "a") +
                    "🌊z\r\nstraddles=" + Times(254, "a") + "🌊z\r\n"),
       {Read("S", "kanji", Times(255, "画")), Read("S", "fits", Times(253, "a") + "🌊"),
        Read("S", "straddles", Times(254, "a")), Read("S", "kanji", Times(9, "画"), "", 10),
        Read("S", "fits", Times(8, "a"), "", 9)},
       std::nullopt},
      // Bytes the JIS tables leave out, and a pair they do not know, as the platform reads them.
      {"Bytes_Outside_The_Jis_Tables",
       "[S]\r\nk=a\x80\xa0\x85\x40\xfd"
       "b\xeb\x40\r\nz=\x81",
       {Read("S", "k", "a\u0080\uf8f0\u30fb\uf8f1b\u30fb"), Read("S", "z", "\u30fb"),
        Write("S", "j", "\uf8f0\uf8f3\u0080")},
       "[S]\r\nk=a\x80\xa0\x81\x45\xfd"
       "b\x81\x45\r\nz=\x81\x45\r\nj=\xa0\xff\x80\r\n"},
      {"File_Path_Without_Regard_To_Case",
       std::nullopt,
       {Via("CASE.INI", Write("S", "k", "v")), Via("Case.Ini", Read("S", "k", "v"))},
       "[S]\r\nk=v\r\n"},
      {"Write_To_An_Unwritable_Folder_Fails",
       std::nullopt,
       {Write("Section", "k", "v", false), Write("Section", "k", "写真 🌊", false),
        Read("Section", "k", "none", "none")},
       std::nullopt,
       true},
  };
  return cases;
}

// What a backend's test supplies: folders and the raw bytes of files.
class Profile_Disk {
 public:
  virtual ~Profile_Disk() = default;
  // A writable folder of its own for the case, without a trailing separator.
  virtual std::string Folder(const Profile_Case& c) = 0;
  // A folder in which nothing can be written.
  virtual std::string Unwritable_Folder(const Profile_Case& c) = 0;
  virtual void Put(const std::string& path, const std::string& bytes) = 0;
  virtual std::optional<std::string> Bytes(const std::string& path) = 0;
};

constexpr const char* Profile_Case_File = "case.ini";

inline void Profile_Case_Run(const Profile_Case& c, Profile& profile, Profile_Disk& disk) {
  const std::string folder = c.unwritable ? disk.Unwritable_Folder(c) : disk.Folder(c);
  const std::string path = folder + "\\" + Profile_Case_File;
  if (c.initial) disk.Put(path, *c.initial);
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const Profile_Step& s = c.steps[i];
    SCOPED_TRACE("step " + std::to_string(i + 1) + ": [" + s.section + "] " + s.key);
    const std::string file = s.file.empty() ? path : folder + "\\" + s.file;
    if (s.kind == Profile_Step::Kind::Read)
      EXPECT_EQ(profile.Get_String(s.section, s.key, s.text, s.buffer_size, file), s.expect);
    else
      EXPECT_EQ(profile.Write_String(s.section, s.key, s.text, file) != 0, s.ok);
  }
  const std::optional<std::string> expected = c.final ? c.final : c.initial;
  EXPECT_EQ(disk.Bytes(path), expected);
}

}  // namespace plinvar::test
