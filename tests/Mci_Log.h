// The MCI strings a memory world sent, read from its call log as one whole log to compare: each
// command string with the reply capacity it went with. The CD player's commands by name.
#pragma once
#include <ostream>
#include <string>
#include <vector>

#include "platform/memory/Call_Log.h"

namespace plinvar {

struct Mci_Line {
  std::string command;
  int capacity;
  friend bool operator==(const Mci_Line&, const Mci_Line&) = default;
};
inline void PrintTo(const Mci_Line& line, std::ostream* os) {
  *os << '"' << line.command << "\" [" << line.capacity << ']';
}

using Mci_Lines = std::vector<Mci_Line>;

inline Mci_Lines operator+(Mci_Lines first, const Mci_Lines& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}
inline Mci_Lines Times(int n, const Mci_Lines& lines) {
  Mci_Lines all;
  for (int i = 0; i < n; ++i) all = all + lines;
  return all;
}

inline Mci_Lines Mci_Log(const memory::Call_Log& log) {
  Mci_Lines lines;
  for (const auto& call : log.Named("mciSendString"))
    lines.push_back({call.text, static_cast<int>(call.args.at(0))});
  return lines;
}

// The replies, in order, to every sending of this exact command.
inline std::vector<std::string> Mci_Replies(const memory::Call_Log& log,
                                            const std::string& command) {
  std::vector<std::string> replies;
  for (const auto& call : log.Named("mciSendString"))
    if (call.text == command) replies.push_back(call.result);
  return replies;
}

// Every command with its code and reply, one a line: what a failed comparison prints.
inline std::string Mci_Dump(const memory::Call_Log& log) {
  std::string dump = "\nMCI log:\n";
  for (const auto& call : log.Named("mciSendString"))
    dump += "  \"" + call.text + "\" [" + std::to_string(static_cast<int>(call.args.at(0))) +
            "] -> " + std::to_string(static_cast<int>(call.args.at(1))) + " \"" + call.result +
            "\"\n";
  return dump;
}

// The CD player's command strings, written out here rather than taken from the player.
namespace cd {
inline const Mci_Line Open{"open cdaudio", 0};
inline const Mci_Line Tmsf{"set cdaudio time format tmsf", 0};
inline const Mci_Line Current{"status cdaudio current track", 512};
inline const Mci_Line Count{"status cdaudio number of tracks", 512};
inline const Mci_Line Mode{"status cdaudio mode", 255};
inline const Mci_Line Play{"play cdaudio", 512};
inline const Mci_Line Stop{"stop cdaudio", 0};
inline const Mci_Line Close{"close cdaudio", 0};
inline Mci_Line Position(int track) {
  return {"status cdaudio position track " + std::to_string(track), 512};
}
inline Mci_Line Play_From(const std::string& position) {
  return {"play cdaudio from " + position, 512};
}

// Cd_Start, and the three queries of every tick that gets past them.
inline const Mci_Lines Start = {Open, Tmsf};
inline const Mci_Lines Queries = {Current, Count, Mode};
}  // namespace cd

}  // namespace plinvar
