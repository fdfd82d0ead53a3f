// One table of MCI cases for a machine without a CD device, which both backends must pass: the
// simulated device natively and winmm under Wine, which has no CD drive, so that the simulation
// cannot drift from the real thing. The expectations are what Wine 8 gives.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/multimedia.h"

namespace plinvar::test {

struct Mci_Case {
  std::string command;
  int capacity;
  std::int32_t code;  // the reply is empty in every case
};

// Every command of the CD player, then the empty command and an unknown one. Without a device,
// each command tries to open it and fails to load its driver; a close finds nothing open.
inline const std::vector<Mci_Case> No_Device_Cases = {
    {"open cdaudio", 0, 266},
    {"set cdaudio time format tmsf", 0, 266},
    {"status cdaudio current track", 512, 266},
    {"status cdaudio number of tracks", 512, 266},
    {"status cdaudio mode", 255, 266},
    {"status cdaudio position track 1", 512, 266},
    {"play cdaudio", 512, 266},
    {"play cdaudio from Error:266", 512, 266},
    {"stop cdaudio", 0, 266},
    {"close cdaudio", 0, 263},
    {"", 512, 267},
    {"rewind cdaudio", 512, 261},
};

// Codes the player meets have a description; 0 and unknown codes have none.
struct Description_Case {
  std::int32_t code;
  bool known;
};
inline const std::vector<Description_Case> Description_Cases = {
    {266, true}, {263, true}, {267, true}, {261, true}, {0, false}, {9999, false},
};

inline void No_Device_Cases_Run(Multimedia& multimedia) {
  for (const Mci_Case& c : No_Device_Cases) {
    SCOPED_TRACE('"' + c.command + '"');
    const Mci_Reply reply = multimedia.Mci_Send_String(c.command, c.capacity);
    EXPECT_EQ(reply.code, c.code);
    EXPECT_EQ(reply.text, "");
  }
  for (const Description_Case& c : Description_Cases) {
    SCOPED_TRACE(c.code);
    std::string text = "left over";
    EXPECT_EQ(multimedia.Mci_Get_Error_String(c.code, text, 256), c.known);
    EXPECT_EQ(text.empty(), !c.known);
    EXPECT_LT(text.size(), 256u);
  }
}

}  // namespace plinvar::test
