// The CD player: its command table and the four operations that read it.
#include "cdaudio/Cd_Player.h"

#include <array>

#include "base/Numeric.h"

namespace plinvar {

enum Cd_Player::Command : int {
  Open,
  Time_Format,
  Current_Track,
  Track_Count,
  Mode,
  Position_Track,
  Stop,
  Close,
};

namespace {

// Straight to the device, or through the layer's status query.
enum class Route { Direct, Status };

struct Command_Entry {
  std::string_view text;
  Route route;
  int capacity;  // a direct command's reply capacity (0: no reply buffer); the layer has its own
};

// In the order of Cd_Player::Command.
constexpr std::array<Command_Entry, 8> Commands = {{
    {"open cdaudio", Route::Direct, 0},
    {"set cdaudio time format tmsf", Route::Direct, 0},
    {"status cdaudio current track", Route::Status, 0},
    {"status cdaudio number of tracks", Route::Status, 0},
    {"status cdaudio mode", Route::Direct, 255},
    {"status cdaudio position track ", Route::Status, 0},  // + the track number
    {"stop cdaudio", Route::Direct, 0},
    {"close cdaudio", Route::Direct, 0},
}};

constexpr std::string_view Device = "cdaudio";
constexpr std::string_view Stopped = "stopped";

// How a failed status query shows: its text, upper-cased, holds "ERR".
bool Failed(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text.find("ERR") != std::string::npos;
}

}  // namespace

Cd_Player::Cd_Player(Plinvar_B& module, Multimedia& multimedia)
    : mci(module, multimedia), module_(module), multimedia_(multimedia) {}

std::string Cd_Player::Send(Command command, std::string_view tail) {
  const Command_Entry& entry = Commands[command];
  std::string text(entry.text);
  text += tail;
  if (entry.route == Route::Status) return mci.Mci_Status(text);
  Mci_Reply reply = multimedia_.Mci_Send_String(text, entry.capacity);
  module_.Api_Result = reply.code;
  return std::move(reply.text);
}

void Cd_Player::Cd_Start() {
  Send(Open);
  Send(Time_Format);
}

void Cd_Player::Cd_Tick(Timer& timer2) {
  const std::string current = Send(Current_Track);
  if (Failed(current) || Failed(Send(Track_Count))) {
    timer2.Set_Enabled(false);
    return;
  }
  Cd_Mode = Send(Mode);
  const bool stopped = Cd_Mode.substr(0, Stopped.size()) == Stopped;
  if (module_.Repeat_Track == 0) {
    if (stopped) mci.Mci_Play(Device, "", "");
    return;
  }
  const std::optional<double> track = Number_Parse(current);
  if (!track) {
    timer2.Set_Enabled(false);
    return;
  }
  if (*track != module_.Repeat_Track || stopped)
    mci.Mci_Play(Device, Send(Position_Track, std::to_string(module_.Repeat_Track)), "");
}

void Cd_Player::Cd_Skip(int step) {
  // A failure text, or a track beyond 16 bits, counts as track 0.
  const int track = Int16_Of(Round_Even(Number_Lead(Send(Current_Track)))).value_or(0);
  mci.Mci_Play(Device, Send(Position_Track, std::to_string(track + step)), "");
}

void Cd_Player::Cd_Stop() {
  Send(Stop);
  Send(Close);
}

}  // namespace plinvar
