// The memory backend's profile calls: parse, look up and rewrite ini text the way the platform's
// wide-character calls do (names without regard to ASCII case, blanks trimmed, a changed file
// written back whole with CRLF), in code page 932 or in the Unicode form, which the win32
// backend picks before a write. Left out: big-endian and UTF-8 marks, and best-fit conversions
// beyond Latin-1.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "base/Text.h"
#include "platform/memory/Memory_Profile.h"

namespace plinvar::memory {
namespace {

// --- code page 932 -------------------------------------------------------------------------

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv: no code page 932");
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // `fallback` is asked what stands for an input the converter refuses (it gets the rest of the
  // input and appends the replacement) and answers how many input bytes that replaces.
  template <class Fallback>
  std::string Run(std::string_view in, Fallback fallback) {
    std::string out;
    char buffer[256];
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    while (left > 0) {
      char* dst = buffer;
      std::size_t room = sizeof buffer;
      const std::size_t r = iconv(cd_, &src, &left, &dst, &room);
      out.append(buffer, static_cast<std::size_t>(dst - buffer));
      if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
        const std::size_t n = std::min(left, fallback(std::string_view(src, left), out));
        src += n;
        left -= n;
      }
    }
    return out;
  }

 private:
  iconv_t cd_;
};

// What the platform makes of U+0080..U+00FF in code page 932, best fits included (accented
// letters lose their accents), as observed; "?" where it has nothing.
constexpr std::uint16_t Latin_1_To_Cp932[128] = {
    0x0080, 0x003F, 0x003F, 0x003F, 0x003F, 0x003F, 0x003F, 0x003F,
    0x003F, 0x003F, 0x003F, 0x003F, 0x003F, 0x003F, 0x003F, 0x003F,
    0x003F, 0x003F, 0x003F, 0x003F, 0x003F, 0x003F, 0x003F, 0x003F,
    0x003F, 0x003F, 0x003F, 0x003F, 0x003F, 0x003F, 0x003F, 0x003F,
    0x003F, 0x0021, 0x8191, 0x8192, 0x003F, 0x005C, 0x007C, 0x8198,
    0x814E, 0x0063, 0x0061, 0x81E1, 0x81CA, 0x002D, 0x0052, 0x8150,
    0x818B, 0x817D, 0x0032, 0x0033, 0x814C, 0x83CA, 0x81F7, 0x8145,
    0x8143, 0x0031, 0x006F, 0x81E2, 0x003F, 0x003F, 0x003F, 0x003F,
    0x0041, 0x0041, 0x0041, 0x0041, 0x0041, 0x0041, 0x0041, 0x0043,
    0x0045, 0x0045, 0x0045, 0x0045, 0x0049, 0x0049, 0x0049, 0x0049,
    0x0044, 0x004E, 0x004F, 0x004F, 0x004F, 0x004F, 0x004F, 0x817E,
    0x004F, 0x0055, 0x0055, 0x0055, 0x0055, 0x0059, 0x0054, 0x0073,
    0x0061, 0x0061, 0x0061, 0x0061, 0x0061, 0x0061, 0x0061, 0x0063,
    0x0065, 0x0065, 0x0065, 0x0065, 0x0069, 0x0069, 0x0069, 0x0069,
    0x0064, 0x006E, 0x006F, 0x006F, 0x006F, 0x006F, 0x006F, 0x8180,
    0x006F, 0x0075, 0x0075, 0x0075, 0x0075, 0x0079, 0x0074, 0x0079,
};

void Cp932_Append(std::string& out, std::uint16_t code) {
  if (code > 0xFF) out += static_cast<char>(code >> 8);
  out += static_cast<char>(code & 0xFF);
}

bool Cp932_Lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// What the platform sees of a text the program hands it: its UTF-16 form, a malformed byte
// U+FFFD.
std::string Seen(std::string_view utf8) { return Utf8_Of(Utf16_Of(utf8)); }

// Whether code page 932 holds the text exactly: neither a best fit nor a "?" in its place.
bool Cp932_Holds(std::string_view utf8) { return Utf8_Of_Cp932(Cp932_Of_Utf8(utf8)) == utf8; }

std::size_t Cp932_Width(std::u16string_view character) {
  return Cp932_Of_Utf8(Utf8_Of(character)).size();
}

// --- the two forms of a file ---------------------------------------------------------------

constexpr std::string_view Unicode_Mark = "\xFF\xFE";

Profile_Form Form_Of(std::string_view bytes) {
  return bytes.substr(0, 2) == Unicode_Mark ? Profile_Form::Unicode : Profile_Form::Ansi;
}

std::string Text_Of_Bytes(std::string_view bytes) {
  if (Form_Of(bytes) == Profile_Form::Ansi) return Utf8_Of_Cp932(bytes);
  std::u16string units;
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
    units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          static_cast<unsigned char>(bytes[i + 1]) << 8));
  return Utf8_Of(units);
}

std::string Bytes_Of_Text(std::string_view text, Profile_Form form) {
  if (form == Profile_Form::Ansi) return Cp932_Of_Utf8(text);
  std::string bytes(Unicode_Mark);
  for (const char16_t unit : Utf16_Of(text)) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// --- ini text -----------------------------------------------------------------------------

// The blanks the platform trims from names, values and lines; 0x1A is the old end-of-file mark.
bool Blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\x1a';
}

std::string_view Trim_Front(std::string_view text) {
  while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view Trim(std::string_view text) {
  text = Trim_Front(text);
  while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
  return text;
}

// Only ASCII letters fold: fullwidth, Greek and Cyrillic capitals stay distinct, as observed.
bool Same_Name(std::string_view a, std::string_view b) {
  auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return fold(x) == fold(y); });
}

// A line without "=" (a comment, say) is an entry without a value: never read, kept as it is.
struct Entry {
  std::string name;
  std::optional<std::string> value;
};

struct Section {
  std::string name;
  std::vector<Entry> entries;
};

// Section 0 holds whatever stands before the first header and has no name.
using Document = std::vector<Section>;

Document Parse(std::string_view text) {
  Document doc(1);
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty()) continue;  // blank lines do not survive a rewrite
    if (line.front() == '[') {
      const std::size_t close = line.rfind(']');
      if (close != std::string_view::npos && close > 0) {
        doc.push_back({std::string(Trim(line.substr(1, close - 1))), {}});
        continue;
      }
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos)
      doc.back().entries.push_back({std::string(line), std::nullopt});
    else
      doc.back().entries.push_back(
          {std::string(Trim(line.substr(0, eq))), std::string(Trim(line.substr(eq + 1)))});
  }
  return doc;
}

std::string Text_Of(const Document& doc) {
  std::string text;
  for (const auto& section : doc) {
    if (!section.name.empty()) text += "[" + section.name + "]\r\n";
    for (const auto& entry : section.entries) {
      text += entry.name;
      if (entry.value) text += "=" + *entry.value;
      text += "\r\n";
    }
  }
  return text;
}

// Only the first section of a name counts, and within it only the first entry of a name.
Section* Section_Find(Document& doc, std::string_view name) {
  for (auto& section : doc)
    if (Same_Name(section.name, name)) return &section;
  return nullptr;
}

Entry* Entry_Find(Section& section, std::string_view name) {
  for (auto& entry : section.entries)
    if (Same_Name(entry.name, name)) return &entry;
  return nullptr;
}

// The value as the wide-character call copies it into a buffer of `size` units: one pair of
// matching quotes dropped, and - faithfully - the last unit lost instead of the quote when the
// buffer is just too small for the closing quote.
std::u16string Value_Copy(std::string_view value, std::size_t size) {
  std::u16string units = Utf16_Of(value);
  bool quoted = false;
  if (units.size() > 1 && (units[0] == u'"' || units[0] == u'\'') && units.back() == units[0]) {
    quoted = true;
    units.erase(0, 1);
  }
  const std::size_t whole = units.size();
  units.resize(std::min(size - 1, whole));
  if (quoted && size >= whole && !units.empty()) units.pop_back();
  return units;
}

// The default loses its trailing spaces (all but a first character) and is cut like a value.
std::u16string Default_Copy(std::string_view default_text, std::size_t size) {
  std::u16string units = Utf16_Of(default_text);
  while (units.size() > 1 && units.back() == u' ') units.pop_back();
  units.resize(std::min(size - 1, units.size()));
  return units;
}

std::string Path_Key(std::string_view path) {
  std::string key(path);
  for (char& c : key) {
    if (c == '/') c = '\\';
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return key;
}

std::string Folder_Key(std::string_view path) {
  std::string key = Path_Key(path);
  while (!key.empty() && key.back() == '\\') key.pop_back();
  return key;
}

}  // namespace

std::string Cp932_Of_Utf8(std::string_view utf8) {
  thread_local Converter converter("CP932", "UTF-8");
  std::string out;
  // A character the code page lacks is one "?" per UTF-16 unit, two beyond the BMP.
  auto convert = [&out](std::string_view run) {
    out += converter.Run(run, [](std::string_view rest, std::string& o) {
      // U+F8F0..U+F8F3 carry the single bytes 0xA0 and 0xFD..0xFF back.
      if (rest.size() >= 3 && rest.substr(0, 2) == "\xef\xa3" &&
          static_cast<unsigned char>(rest[2]) >= 0xB0 &&
          static_cast<unsigned char>(rest[2]) <= 0xB3) {
        const int k = static_cast<unsigned char>(rest[2]) - 0xB0;
        o += static_cast<char>(k == 0 ? 0xA0 : 0xFC + k);
        return std::size_t{3};
      }
      const Code_Point c = Utf8_Next(rest, 0);
      o += Utf16_Width(c.value) == 2 ? "??" : "?";
      return c.bytes;
    });
  };
  // Well-formed runs go through iconv; Latin-1 characters go by the table, and a malformed byte,
  // U+FFFD to the system, is a "?" of its own.
  std::size_t run = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const Code_Point c = Utf8_Next(utf8, i);
    const bool malformed = c.value == Replacement_Character && c.bytes == 1;
    if (!malformed && (c.value < 0x80 || c.value > 0xFF)) {
      i += c.bytes;
      continue;
    }
    convert(utf8.substr(run, i - run));
    if (malformed)
      out += '?';
    else
      Cp932_Append(out, Latin_1_To_Cp932[c.value - 0x80]);
    i += c.bytes;
    run = i;
  }
  convert(utf8.substr(run));
  return out;
}

std::string Utf8_Of_Cp932(std::string_view bytes) {
  thread_local Converter converter("UTF-8", "CP932");
  return converter.Run(bytes, [](std::string_view rest, std::string& out) -> std::size_t {
    const auto b = static_cast<unsigned char>(rest.front());
    // The bytes the platform maps outside the JIS tables, and its mark for an unknown pair.
    if (b == 0x80) return Utf8_Append(out, 0x0080), 1;
    if (b == 0xA0) return Utf8_Append(out, 0xF8F0), 1;
    if (b >= 0xFD) return Utf8_Append(out, 0xF8F1 + (b - 0xFD)), 1;
    // A lead byte takes the next byte with it, whatever it is; at the very end it stands alone.
    if (Cp932_Lead(b)) return Utf8_Append(out, 0x30FB), std::min<std::size_t>(2, rest.size());
    out += '?';
    return 1;
  });
}

std::string Memory_Profile::Get_String(std::string_view section, std::string_view key,
                                       std::string_view default_text, int buffer_size,
                                       std::string_view file) {
  if (log_.on)
    log_.Add_Texts(
        "GetPrivateProfileString",
        {std::string(section), std::string(key), std::string(default_text), std::string(file)},
        {static_cast<double>(buffer_size)});
  if (buffer_size <= 0) return {};
  const auto size = static_cast<std::size_t>(buffer_size);
  const auto found = files_.find(Path_Key(file));
  const std::string bytes = found == files_.end() ? std::string() : found->second;
  Document doc = Parse(Text_Of_Bytes(bytes));
  const std::string section_name = Seen(section), key_name = Seen(key);
  std::u16string copied = Default_Copy(Seen(default_text), size);
  if (Section* s = Section_Find(doc, Trim(section_name)))
    if (Entry* e = Entry_Find(*s, Trim(key_name)); e && e->value)
      copied = Value_Copy(*e->value, size);
  return Utf8_Of(Profile_Value_Cut(copied, buffer_size, Form_Of(bytes), Cp932_Width));
}

std::int32_t Memory_Profile::Write_String(std::string_view section, std::string_view key,
                                          std::string_view value, std::string_view file) {
  if (log_.on)
    log_.Add_Texts("WritePrivateProfileString",
                   {std::string(section), std::string(key), std::string(value), std::string(file)});
  const std::string path = Path_Key(file);
  if (read_only_folders_.count(path.substr(0, std::min(path.rfind('\\'), path.size()))) ||
      failing_keys_.count(std::string(key)))
    return 0;

  const std::string section_seen = Seen(section), key_seen = Seen(key), value_seen = Seen(value);
  const auto found = files_.find(path);
  Profile_Form form = found == files_.end() ? Profile_Form::Ansi : Form_Of(found->second);
  // The win32 backend's choice: an ANSI file that cannot hold a text is rewritten whole in the
  // Unicode form before the write, a missing one made as the mark alone.
  if (form == Profile_Form::Ansi &&
      !(Cp932_Holds(section_seen) && Cp932_Holds(key_seen) && Cp932_Holds(value_seen))) {
    form = Profile_Form::Unicode;
    files_[path] = Bytes_Of_Text(
        found == files_.end() ? std::string() : Utf8_Of_Cp932(found->second), form);
  }
  const auto now = files_.find(path);
  Document doc = Parse(now == files_.end() ? std::string() : Text_Of_Bytes(now->second));
  // Names are looked up trimmed, but new ones - and every value - lose only their leading
  // blanks; the trailing ones go when the file is next read.
  const std::string new_value(Trim_Front(value_seen));

  Section* s = Section_Find(doc, Trim(section_seen));
  if (!s) s = &doc.emplace_back(Section{std::string(Trim_Front(section_seen)), {}});
  if (Entry* e = Entry_Find(*s, Trim(key_seen))) {
    // An unchanged value leaves the file untouched, blank lines and odd spacing included.
    if (e->value == new_value) return 1;
    e->value = new_value;
  } else {
    s->entries.push_back({std::string(Trim_Front(key_seen)), new_value});
  }
  files_[path] = Bytes_Of_Text(Text_Of(doc), form);
  return 1;
}

std::optional<std::string> Memory_Profile::File_Bytes(std::string_view path) const {
  const auto found = files_.find(Path_Key(path));
  if (found == files_.end()) return std::nullopt;
  return found->second;
}

void Memory_Profile::Set_File_Bytes(std::string_view path, std::string bytes) {
  files_[Path_Key(path)] = std::move(bytes);
}

void Memory_Profile::Remove_File(std::string_view path) { files_.erase(Path_Key(path)); }

void Memory_Profile::Set_Folder_Writable(std::string_view folder, bool writable) {
  if (writable)
    read_only_folders_.erase(Folder_Key(folder));
  else
    read_only_folders_.insert(Folder_Key(folder));
}

}  // namespace plinvar::memory
