// The simulated CD audio device: command strings split into words (keywords without regard to
// case), answered from the disc's track table at the clock's present time. Codes are the MCI
// error codes a real device gives; the descriptions are this backend's own.
#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/memory/Memory_Multimedia.h"

namespace plinvar::memory {
namespace {

// MCI error codes.
constexpr std::int32_t Unrecognized_Keyword = 259;
constexpr std::int32_t Unrecognized_Command = 261;
constexpr std::int32_t Invalid_Device_Name = 263;
constexpr std::int32_t Device_Open = 265;
constexpr std::int32_t Cannot_Load_Driver = 266;
constexpr std::int32_t Missing_Command_String = 267;
constexpr std::int32_t Bad_Integer = 270;
constexpr std::int32_t Missing_Parameter = 273;
constexpr std::int32_t Device_Not_Ready = 276;
constexpr std::int32_t Out_Of_Range = 282;
constexpr std::int32_t Missing_Device_Name = 292;
constexpr std::int32_t Bad_Time_Format = 293;

struct Description {
  std::int32_t code;
  const char* text;
};
// The size must equal the number of rows. A spare row would have code 0 and a null text, and
// Mci_Get_Error_String, asked about code 0, would build a string from that null.
constexpr std::array<Description, 12> Descriptions = {{
    {Unrecognized_Keyword, "The device does not know a keyword of the command."},
    {Unrecognized_Command, "The device does not know the command."},
    {Invalid_Device_Name, "The device is not open, or MCI does not know it."},
    {Device_Open, "The device is already open."},
    {Cannot_Load_Driver, "The device driver could not be loaded."},
    {Missing_Command_String, "No command was given."},
    {Bad_Integer, "A number in the command is not valid."},
    {Missing_Parameter, "The command lacks a parameter."},
    {Device_Not_Ready, "The device is not ready."},
    {Out_Of_Range, "A parameter of the command is out of range."},
    {Missing_Device_Name, "The command names no device."},
    {Bad_Time_Format, "The time format is not valid."},
}};

constexpr std::int64_t Minute_Ms = 60000, Second_Ms = 1000, Frames_Per_Second = 75;

// Folds ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::vector<std::string> Words_Of(std::string_view command) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < command.size()) {
    while (i < command.size() && (command[i] == ' ' || command[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < command.size() && command[i] != ' ' && command[i] != '\t') ++i;
    // Trailing blanks end the first inner loop at the end of the command with nothing left to
    // take. Without this test they would add an empty word and upset the word counts Reply_To
    // checks.
    if (i > start) words.emplace_back(command.substr(start, i - start));
  }
  return words;
}

// Words from `from` on, lower-cased and joined by one blank.
std::string Phrase(const std::vector<std::string>& words, std::size_t from) {
  std::string phrase;
  for (std::size_t i = from; i < words.size(); ++i) {
    if (i > from) phrase += ' ';
    phrase += Lower(words[i]);
  }
  return phrase;
}

// A whole number of decimal digits, or -1.
std::int64_t Digits_Of(const std::string& text) {
  // Nine digits at most keep the sum far from overflow. Leading zeros count too, so ten digits are
  // refused even when their value is small.
  if (text.empty() || text.size() > 9) return -1;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Two digits are the least, not the most: 7 gives "07" and 100 gives "100". The buffer holds the
// longest long long with its sign.
std::string Two_Digits(std::int64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(value));
  return text;
}

// Minutes, seconds and frames of a span, "MM:SS:FF".
std::string Msf_Of(std::int64_t ms) {
  // Each part is cut down, not rounded: 61500 ms is 1 minute, 1 second and 500 * 75 / 1000 = 37
  // frames, "01:01:37".
  return Two_Digits(ms / Minute_Ms) + ":" + Two_Digits(ms % Minute_Ms / Second_Ms) + ":" +
         Two_Digits(ms % Second_Ms * Frames_Per_Second / Second_Ms);
}

Mci_Reply Ok(std::string text = {}) { return {0, std::move(text)}; }
Mci_Reply Refused(std::int32_t code) { return {code, {}}; }

}  // namespace

// Takes the length of each track in milliseconds. The new disc lies stopped at its start, while
// the open state and time format of the device stay as they were.
void Memory_Multimedia::Disc_Insert(std::vector<std::int64_t> track_ms) {
  drive_ = Drive::Disc;
  tracks_ = std::move(track_ms);
  position_ = 0;
  playing_ = false;
}

// The device itself remains, so an open one still answers "status cdaudio mode", with "not ready".
void Memory_Multimedia::Disc_Remove() {
  drive_ = Drive::No_Disc;
  tracks_.clear();
  position_ = 0;
  playing_ = false;
}

// A forced reply is found by the command's whole text before any parsing, so the command then
// changes nothing in the device. A later Refuse or Answer for the same text replaces it.
void Memory_Multimedia::Refuse(std::string command, std::int32_t code) {
  forced_[std::move(command)] = Refused(code);
}

void Memory_Multimedia::Answer(std::string command, std::string reply) {
  forced_[std::move(command)] = Ok(std::move(reply));
}

std::int64_t Memory_Multimedia::Disc_Length() const {
  std::int64_t length = 0;
  for (const std::int64_t track : tracks_) length += track;
  return length;
}

// Tracks count from 1, and a start is the sum of the lengths before it: with tracks of 1000, 2000
// and 3000 ms, track 3 starts at 3000.
std::int64_t Memory_Multimedia::Track_Start(int track) const {
  std::int64_t start = 0;
  for (int t = 1; t < track; ++t) start += tracks_[static_cast<std::size_t>(t - 1)];
  return start;
}

// While playing_ is set, position_ is where play began and play_since_ the clock at that moment.
// Nothing clears playing_ when play runs out, so the flag alone does not tell whether the disc
// still plays.
bool Memory_Multimedia::Playing() const {
  return playing_ && clock_ - play_since_ < play_to_ - position_;
}

// Worked out from the clock at each call: play from 1000 begun at clock 200 stands at 2000 when
// the clock reads 1200. Once play has run out, the position is its end point, or 0 if that was the
// end of the disc.
std::int64_t Memory_Multimedia::Position() const {
  if (!playing_) return position_;
  if (Playing()) return position_ + (clock_ - play_since_);
  return play_to_ == Disc_Length() ? 0 : play_to_;
}

int Memory_Multimedia::Track() const { return Track_At(Position()); }

// Finds the last track that starts at or before the position, so a position on a boundary belongs
// to the later track. Without tracks the answer is 1.
int Memory_Multimedia::Track_At(std::int64_t position) const {
  int track = 1;
  while (track < static_cast<int>(tracks_.size()) && Track_Start(track + 1) <= position) ++track;
  return track;
}

// In tmsf the time counts from the start of the track: with a first track of 60000 ms, position
// 61000 reads "02:00:01:00", but "01:01:00" in msf.
std::string Memory_Multimedia::Position_Text(std::int64_t position) const {
  if (!tmsf_) return Msf_Of(position);
  const int track = Track_At(position);
  return Two_Digits(track) + ":" + Msf_Of(position - Track_Start(track));
}

// Gives milliseconds from the start of the disc, -1 for malformed text or -2 for a value out of
// range; Play turns these into different error codes. Fields left off at the end count as zero, so
// "2" in tmsf is the start of track 2 and "1:30" in msf is 90000.
std::int64_t Memory_Multimedia::Position_Parse(const std::string& text) const {
  std::vector<std::int64_t> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = text.find(':', start);
    // For the last field colon is npos and the count is huge, which substr cuts to the rest of the
    // text. An empty field, as in "1::2", fails in Digits_Of.
    const std::int64_t field = Digits_Of(text.substr(start, colon - start));
    if (field < 0) return -1;
    fields.push_back(field);
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  std::int64_t position = 0;
  if (tmsf_) {
    if (fields.size() > 4) return -1;
    fields.resize(4, 0);
    if (fields[0] < 1 || fields[0] > static_cast<std::int64_t>(tracks_.size())) return -2;
    position = Track_Start(static_cast<int>(fields[0]));
    // With the track gone, minutes, seconds and frames stand at the same indexes as in msf, so one
    // calculation serves both formats.
    fields.erase(fields.begin());
  } else if (fields.size() > 3) {
    return -1;
  }
  fields.resize(3, 0);
  // Minutes are bounded only by the disc length below. Frame 1 becomes (1000 + 74) / 75 = 14 ms,
  // which Msf_Of reads as frame 1 again; 13 ms would read as frame 0.
  if (fields[1] >= 60 || fields[2] >= Frames_Per_Second) return -2;
  // A frame is 40/3 ms: rounding up keeps a position written back the same.
  position += fields[0] * Minute_Ms + fields[1] * Second_Ms +
              (fields[2] * Second_Ms + Frames_Per_Second - 1) / Frames_Per_Second;
  return position > Disc_Length() ? -2 : position;
}

Mci_Reply Memory_Multimedia::Mci_Send_String(std::string_view command, int return_size) {
  Mci_Reply reply;
  if (const auto forced = forced_.find(command); forced != forced_.end()) {
    // A copy, so the cut below does not shorten the stored reply for later calls.
    reply = forced->second;
  } else {
    reply = Reply_To(Words_Of(command));
  }
  // The caller sees what a C string buffer of that capacity would hold.
  reply.text.resize(std::min({reply.text.size(), reply.text.find('\0'),
                              static_cast<std::size_t>(std::max(return_size - 1, 0))}));
  // Logs the text after the cut, as the caller gets it: a return_size of 4 leaves "pla" of
  // "playing", and 0 or less leaves nothing. The code is unaffected.
  log_.Add("mciSendString", {}, {double(return_size), double(reply.code)}, std::string(command),
           reply.text);
  return reply;
}

// The order of the checks decides which error wins: an unknown verb comes before a missing device
// name, and that before a wrong one.
Mci_Reply Memory_Multimedia::Reply_To(const std::vector<std::string>& words) {
  if (words.empty()) return Refused(Missing_Command_String);
  const std::string verb = Lower(words[0]);
  constexpr std::array<const char*, 6> Verbs = {"open", "set", "status", "play", "stop", "close"};
  if (std::find(Verbs.begin(), Verbs.end(), verb) == Verbs.end())
    return Refused(Unrecognized_Command);
  if (words.size() < 2) return Refused(Missing_Device_Name);
  if (Lower(words[1]) != "cdaudio") return Refused(Invalid_Device_Name);
  if (drive_ == Drive::No_Device)
    return Refused(verb == "close" ? Invalid_Device_Name : Cannot_Load_Driver);

  if (verb == "open") {
    if (open_) return Refused(Device_Open);
    if (words.size() > 2) return Refused(Unrecognized_Keyword);
    open_ = true;
    // Each open starts in msf again, whatever format was set before the device was closed.
    tmsf_ = false;
    return Ok();
  }
  if (!open_) return Refused(Invalid_Device_Name);
  if (verb == "close" || verb == "stop") {
    if (words.size() > 2) return Refused(Unrecognized_Keyword);
    // A drive plays on when its device is closed; only stop stops it.
    if (verb == "close") {
      open_ = false;
    } else {
      // Must come before playing_ is cleared: Position would otherwise give the old starting point
      // instead of the place reached.
      position_ = Position();
      playing_ = false;
    }
    return Ok();
  }
  if (verb == "set") {
    if (words.size() < 5) return Refused(Missing_Parameter);
    if (Lower(words[2]) != "time" || Lower(words[3]) != "format" || words.size() > 5)
      return Refused(Unrecognized_Keyword);
    const std::string format = Lower(words[4]);
    if (format != "tmsf" && format != "msf") return Refused(Bad_Time_Format);
    tmsf_ = format == "tmsf";
    return Ok();
  }
  if (verb == "status") return Status(words);
  return Play(words);
}

Mci_Reply Memory_Multimedia::Status(const std::vector<std::string>& words) {
  const std::string item = Phrase(words, 2);
  if (item.empty()) return Refused(Missing_Parameter);
  if (item == "mode")
    return Ok(drive_ == Drive::No_Disc ? "not ready" : Playing() ? "playing" : "stopped");
  const bool of_track =
      words.size() >= 4 && Lower(words[2]) == "position" && Lower(words[3]) == "track";
  const bool known =
      item == "current track" || item == "number of tracks" || item == "position" || of_track;
  // Tested before the disc, so an unknown item gets the keyword error even from an empty drive.
  if (!known) return Refused(Unrecognized_Keyword);
  if (drive_ == Drive::No_Disc) return Refused(Device_Not_Ready);
  if (item == "current track") return Ok(std::to_string(Track()));
  if (item == "number of tracks") return Ok(std::to_string(tracks_.size()));
  if (item == "position") return Ok(Position_Text(Position()));
  if (words.size() != 5)
    return Refused(words.size() < 5 ? Missing_Parameter : Unrecognized_Keyword);
  // A number with a sign is a number, though no track has it.
  const std::string& number = words[4];
  // The sign is taken off only to check the digits: "-1" is out of range, while "-x" and a lone
  // "-" are bad integers.
  const std::int64_t track = Digits_Of(number[0] == '-' ? number.substr(1) : number);
  if (track < 0) return Refused(Bad_Integer);
  if (number[0] == '-' || track < 1 || track > static_cast<std::int64_t>(tracks_.size()))
    return Refused(Out_Of_Range);
  return Ok(Position_Text(Track_Start(static_cast<int>(track))));
}

// Without "from" play goes on from the present position, and without "to" it runs to the end of
// the disc. The pairs may come in either order, and state changes only after every check, so a
// refused command leaves current play alone.
Mci_Reply Memory_Multimedia::Play(const std::vector<std::string>& words) {
  if (drive_ == Drive::No_Disc) return Refused(Device_Not_Ready);
  std::int64_t from = Position(), to = Disc_Length();
  for (std::size_t i = 2; i < words.size(); i += 2) {
    const std::string keyword = Lower(words[i]);
    if (keyword != "from" && keyword != "to") return Refused(Unrecognized_Keyword);
    if (i + 1 >= words.size()) return Refused(Missing_Parameter);
    const std::int64_t position = Position_Parse(words[i + 1]);
    if (position == -1) return Refused(Bad_Integer);
    if (position == -2) return Refused(Out_Of_Range);
    (keyword == "from" ? from : to) = position;
  }
  // Also refuses a disc of no length, and a start at the very end of the disc, which
  // Position_Parse lets through so that "to" can name it.
  if (from >= to) return Refused(Out_Of_Range);
  position_ = from;
  play_to_ = to;
  play_since_ = clock_;
  playing_ = true;
  return Ok();
}

bool Memory_Multimedia::Mci_Get_Error_String(std::int32_t code, std::string& text,
                                             int buffer_size) {
  const auto found = std::find_if(Descriptions.begin(), Descriptions.end(),
                                  [code](const Description& d) { return d.code == code; });
  // The size test also keeps buffer_size - 1 from going negative and turning into a huge count. A
  // size of 1 succeeds with an empty text.
  const bool known = found != Descriptions.end() && buffer_size > 0;
  text = known ? std::string(found->text).substr(0, static_cast<std::size_t>(buffer_size - 1))
               : std::string();
  log_.Add("mciGetErrorString", {}, {double(code), double(buffer_size), known ? 1.0 : 0.0}, {},
           text);
  return known;
}

}  // namespace plinvar::memory
