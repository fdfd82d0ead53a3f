// The folder pick of the image panel: the folder browser, then a search of the chosen folder for
// the kinds switched on, pass by pass, with a running count and a message pump after each name
// read so that the dialog stays usable while it runs.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialog/Layout.h"
#include "module/Plinvar_B.h"
#include "platform/Platform.h"

namespace plinvar {

// What the folder pick shows in the dialog.
class Search_Window {
 public:
  virtual ~Search_Window() = default;
  // The dialog's window: the browser's owner.
  virtual Handle Owner() const = 0;
  // The text of Folder_Path.
  virtual void Folder_Show(std::string_view path) = 0;
  // The text of lbl_Kei.
  virtual void Count_Show(std::string_view count) = 0;
  // The rows of List_1, which keeps them in its own order.
  virtual void Rows_Clear() = 0;
  virtual void Row_Add(std::string_view name) = 0;
  virtual int Row_Count() const = 0;
  // The application-wide cursor: the wait cursor, or the default arrow.
  virtual void Wait_Cursor(bool on) = 0;
  // A modal message box with an OK button, captioned with the program's title.
  virtual void Message(std::string_view text) = 0;
};

class Image_Search {
 public:
  // The browser's prompt and the message of a pick that finds too many files are the texts'.
  Image_Search(Plinvar_B& module, Platform& platform, Search_Window& window,
               const Dialog_Texts& texts);

  // The Click of Folder. A cancelled browser, or an item without a file-system path, changes
  // nothing. A pick made while another search runs (from that search's pump) takes over: the
  // earlier search stops where it is and this one lists its own folder; a second pick that is
  // cancelled lets the running search go on.
  void Folder_Pick();

  // For a handler that changes what the list shows while a search runs (a kind switch, Clear):
  // the search ends here, listing the rows and the count it has found so far, and adds nothing
  // more. Does nothing when no search runs.
  void Search_Stop();
  // For the window's unload: the running search ends without touching the window again.
  void Search_Abandon() { running_ = 0; }
  bool Searching() const { return running_ != 0; }

  // The full paths the last pick found, at 0 to Found_Count - 1. The list never holds more.
  std::vector<std::string> Found_Path;
  std::int16_t Found_Count = 0;

 private:
  // Appends the matches of one pattern with exactly this attribute word to Found_Path. False
  // when the search is over: it failed (the message has been shown), or a handler run by the
  // pump stopped it or started another.
  bool List_Search(std::string_view pattern, std::uint32_t attribute, unsigned search);
  // The rows and the count of the found list, and the cursor back to the arrow.
  void Found_List();

  Plinvar_B& module_;
  Platform& platform_;
  Search_Window& window_;
  const Dialog_Texts& texts_;
  unsigned searches_ = 0;  // searches started
  unsigned running_ = 0;   // the number of the search that runs, 0 when none does
};

}  // namespace plinvar
