// MCI on the system's own winmm: the shared no-device table, and the CD player over it with a
// real window timer, as the saver runs it on a machine without a CD drive (Wine has none).
#include <gtest/gtest.h>
#include <windows.h>

#include "cdaudio/Cd_Player.h"
#include "platform/win32/Win32_Multimedia.h"
#include "platform/win32/Win32_Toolkit.h"
#include "shared/mci_cases.h"
#include "support/wait.h"

namespace plinvar::test {
namespace {

// The cases are for a machine without a CD device; one that has a drive cannot run them.
bool Cd_Device_Present(Multimedia& multimedia) {
  if (multimedia.Mci_Send_String("open cdaudio", 0).code != 0) return false;
  multimedia.Mci_Send_String("close cdaudio", 0);
  return true;
}

TEST(Win32_Multimedia, Without_A_Cd_Device_Answers_As_The_Shared_Table_Says) {
  win32::Win32_Multimedia multimedia;
  if (Cd_Device_Present(multimedia)) GTEST_SKIP() << "this machine has a CD device";
  No_Device_Cases_Run(multimedia);
}

TEST(Win32_Multimedia, Descriptions_Come_Back_In_The_Systems_Own_Words) {
  win32::Win32_Multimedia multimedia;
  std::string text;
  ASSERT_TRUE(multimedia.Mci_Get_Error_String(263, text, 256));
  // The system's own words in its language, as UTF-8: the length in UTF-16 is at most 255.
  const int wide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                       static_cast<int>(text.size()), nullptr, 0);
  EXPECT_GT(wide, 0) << "not UTF-8";
  EXPECT_LT(wide, 256);
}

// A form with one 200 ms timer whose ticks go to the player, as the saver's Timer2 does.
class Timer_Form final : public Form_Events {
  std::unique_ptr<Form> form_;

 public:
  Timer_Form(win32::Win32_Toolkit& toolkit, Cd_Player& player)
      : form_(toolkit.Create_Form({"Plinvar CD test", Border::None, false, false, 0, 0, 16, 16},
                                  *this)),
        timer2(form_->Add_Timer(200)),
        player_(player) {}
  void Timer_Tick(int timer) override {
    if (timer != 1) return;
    ++ticks;
    player_.Cd_Tick(timer2);
  }
  Timer& timer2;
  int ticks = 0;

 private:
  Cd_Player& player_;
};

TEST(Win32_Cd_Player, Without_A_Cd_Device_The_First_Tick_Halts_The_Player) {
  win32::Win32_Toolkit toolkit;
  win32::Win32_Multimedia multimedia;
  if (Cd_Device_Present(multimedia)) GTEST_SKIP() << "this machine has a CD device";
  Plinvar_B module;
  Cd_Player player(module, multimedia);
  Timer_Form form(toolkit, player);

  player.Cd_Start();
  EXPECT_EQ(module.Api_Result, 266);
  form.timer2.Set_Enabled(true);
  // The first tick halts it: no second one comes in the timer's next periods.
  EXPECT_TRUE(plinvar::testing::Wait_Until([&] { return form.ticks >= 1; }));
  plinvar::testing::Pump_For(1000);
  EXPECT_EQ(form.ticks, 1);
  EXPECT_FALSE(form.timer2.Enabled());
  EXPECT_EQ(module.Api_Result, 266);  // the current-track query's code

  // A halted player still skips, and every command fails quietly.
  module.Api_Result = 0;
  player.Cd_Skip(+1);
  EXPECT_EQ(module.Api_Result, 266);
  EXPECT_FALSE(player.mci.Mci_Text.empty());  // the play command's failure description
}

}  // namespace
}  // namespace plinvar::test
