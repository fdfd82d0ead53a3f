// The folder pick: browse, then three attribute passes over the kinds switched on, each file
// found counted on screen at once. Any failure is shown once and ends the search with what it
// found; a handler run by the pump may stop it or take it over, and it then leaves the window
// to that handler.
#include "dialog/Image_Search.h"

#include <string>

#include "catalogue/File_List.h"

namespace plinvar {

Image_Search::Image_Search(Plinvar_B& module, Platform& platform, Search_Window& window,
                           const Dialog_Texts& texts)
    : module_(module), platform_(platform), window_(window), texts_(texts) {}

void Image_Search::Folder_Pick() {
  window_.Wait_Cursor(true);
  const Browse_Record record{.owner = window_.Owner(),
                             .root = 0,
                             .display_name_length = 260,
                             .title = texts_.browse_title,
                             .flags = 0};
  std::string path;
  module_.Api_Result = platform_.shell.Browse_For_Folder(record, path);
  // The user only looked: the folder, the list, the count and the found paths stay, so that
  // a save afterwards keeps the folder.
  if (path.empty()) {
    if (!Searching()) window_.Wait_Cursor(false);
    return;
  }

  const unsigned search = running_ = ++searches_;
  window_.Folder_Show(path);
  Found_Path.clear();
  Found_Count = 0;
  bool going = true;
  for (const std::uint32_t attribute : Attribute_Pass) {
    for (std::size_t kind = 0; going && kind < Kind_Pattern.size(); ++kind) {
      // The pattern goes on the path unchanged: a drive root C:\ gives C:\\*.bmp.
      if (module_.Kind_On[kind] == 1) {
        going = List_Search(path + std::string(Kind_Pattern[kind]), attribute, search);
      }
    }
  }
  // A search that was stopped or taken over has left the window to whoever did it.
  if (running_ == search) Found_List();
}

bool Image_Search::List_Search(std::string_view pattern, std::uint32_t attribute, unsigned search) {
  const std::string prefix = Path_Dir(pattern) + "\\";
  const auto listing = platform_.files.List(pattern, attribute);
  std::string name;
  std::optional<std::uint32_t> word;
  for (;;) {
    const Listing_Status status = listing->Next(name, word);
    if (status == Listing_Status::End) return true;
    // A failing drive or folder would fail again for every pattern left, so one message is
    // enough, and the search ends with the files it has.
    if (status == Listing_Status::Error || !word) {
      window_.Message(listing->Error_Text());
      return false;
    }
    // A name passed over is pumped after too: a folder of many other files, or a slow one,
    // keeps the dialog answering while it is read.
    if (*word != attribute) {
      platform_.toolkit.Pump();
      if (running_ != search) return false;
      continue;
    }
    if (static_cast<std::size_t>(Found_Count) == File_Limit) {
      window_.Message(texts_.too_many_files);
      return false;
    }
    Found_Path.push_back(prefix + name);
    ++Found_Count;
    window_.Count_Show(std::to_string(Found_Count));
    platform_.toolkit.Pump();
    if (running_ != search) return false;
  }
}

void Image_Search::Search_Stop() {
  if (Searching()) Found_List();
}

void Image_Search::Found_List() {
  running_ = 0;
  window_.Rows_Clear();
  for (const std::string& path : Found_Path) window_.Row_Add(Path_Name(path));
  window_.Count_Show(std::to_string(window_.Row_Count()));
  window_.Wait_Cursor(false);
}

}  // namespace plinvar
