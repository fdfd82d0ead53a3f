// What every child of a memory form shares and a test reads: its name, element number, the
// picture box it sits in, enabled and shown flags, its pointer, and whether a user can reach it.
#pragma once
#include <string>

#include "platform/controls.h"
#include "platform/memory/Call_Log.h"

namespace plinvar::memory {

class Memory_Form;

class Memory_Element {
 public:
  virtual ~Memory_Element() = default;
  std::string name;  // as the program named it, e.g. "Pic_G(1)"
  int element = 0;
  Memory_Element* parent = nullptr;  // the picture box around it; none: the form itself
  Memory_Form* form = nullptr;
  Handle handle = 0;
  bool enabled = true;
  bool visible = true;
  Resource_Id pointer = 0;
  // A user can reach it: the form is open and shown, and it and every box around it are shown
  // and enabled.
  bool Reachable() const;

 protected:
  void Log(const char* call, std::vector<double> args = {}, std::string text = {}) const;
  Call_Log* call_log_ = nullptr;
  friend class Memory_Form;
};

// The seam's Control part, the same for every kind.
template <class Seam>
class Memory_Child : public Seam, public Memory_Element {
 public:
  Handle Window_Handle() const override { return handle; }
  void Set_Enabled(bool on) override {
    enabled = on;
    Log("Set_Enabled", {on ? 1.0 : 0.0});
  }
  bool Enabled() const override { return enabled; }
  void Set_Visible(bool on) override {
    visible = on;
    Log("Set_Visible", {on ? 1.0 : 0.0});
  }
  bool Visible() const override { return visible; }
  void Set_Pointer(Resource_Id cursor) override {
    pointer = cursor;
    Log("Set_Pointer", {static_cast<double>(cursor)});
  }
};

}  // namespace plinvar::memory
