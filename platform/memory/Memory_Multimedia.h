// The memory backend's multimedia group: a simulated CD audio device "cdaudio" that answers the
// MCI strings of the CD player and plays its disc in virtual time on the toolkit's clock. It
// knows open, set time format (tmsf, msf), status, play, stop and close; no other device.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/memory/Call_Log.h"
#include "platform/multimedia.h"

namespace plinvar::memory {

class Memory_Multimedia final : public Multimedia {
 public:
  // `clock_ms` is the virtual time the disc plays on (the toolkit's clock).
  Memory_Multimedia(Call_Log& log, const std::int64_t& clock_ms) : log_(log), clock_(clock_ms) {}
  Mci_Reply Mci_Send_String(std::string_view command, int return_size) override;
  bool Mci_Get_Error_String(std::int32_t code, std::string& text, int buffer_size) override;

  // What the machine has. Most machines have no CD device, and so has a fresh world.
  enum class Drive { No_Device, No_Disc, Disc };
  // A disc of one or more tracks of these lengths in milliseconds, resting at the start of
  // track 1.
  void Disc_Insert(std::vector<std::int64_t> track_ms);
  // The drive stays, empty.
  void Disc_Remove();
  // This exact command string is refused with the code, or answered with the reply, whatever
  // the device's state; the device itself does nothing.
  void Refuse(std::string command, std::int32_t code);
  void Answer(std::string command, std::string reply);

  // What a test reads, at the clock's present time.
  Drive drive() const { return drive_; }
  bool Open() const { return open_; }
  bool Playing() const;
  // Milliseconds from the start of the disc.
  std::int64_t Position() const;
  // The track at the position, from 1.
  int Track() const;

 private:
  Mci_Reply Reply_To(const std::vector<std::string>& words);
  Mci_Reply Status(const std::vector<std::string>& words);
  Mci_Reply Play(const std::vector<std::string>& words);
  std::int64_t Disc_Length() const;
  std::int64_t Track_Start(int track) const;
  int Track_At(std::int64_t position) const;
  std::string Position_Text(std::int64_t position) const;
  // A position of the present time format; -1 when it is no number, -2 when out of range.
  std::int64_t Position_Parse(const std::string& text) const;

  Call_Log& log_;
  const std::int64_t& clock_;
  std::map<std::string, Mci_Reply, std::less<>> forced_;
  Drive drive_ = Drive::No_Device;
  std::vector<std::int64_t> tracks_;
  bool open_ = false;
  bool tmsf_ = false;  // the time format: tmsf, or msf as after open
  // At rest: where the head is. After a play: from where, up to where, and since when; once its
  // time is up the drive rests at its end, or at the start of the disc after the last track.
  std::int64_t position_ = 0, play_to_ = 0, play_since_ = 0;
  bool playing_ = false;
};

}  // namespace plinvar::memory
