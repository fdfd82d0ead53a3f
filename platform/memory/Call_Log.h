// The memory backend's record of every platform call with its arguments, for tests that pin
// down the order and the arguments of what the core does. Every group of one Memory_Platform
// writes to the same log, so a test reads what happened across the groups in one sequence.
// Benchmarks switch it off; a group checks `on` before it builds an entry, so that a call made
// with the log off costs no allocation.
#pragma once
#include <string>
#include <vector>

namespace plinvar::memory {

struct Call {
  std::string name;          // the platform operation, e.g. "BitBlt"
  std::string target;        // the window or surface it acts on, when there is one
  std::vector<double> args;  // its numeric arguments in order
  std::string text;          // its text argument, when there is one
  std::string result;        // the text it gave back, when there is one
  std::vector<std::string> texts;  // all its text arguments in order, when it takes several
};

class Call_Log {
 public:
  bool on = true;
  std::vector<Call> calls;

  void Add(std::string name, std::string target = {}, std::vector<double> args = {},
           std::string text = {}, std::string result = {}) {
    if (on)
      calls.push_back({std::move(name), std::move(target), std::move(args), std::move(text),
                       std::move(result)});
  }
  // Calls with this name, in order.
  std::vector<Call> Named(const std::string& name) const {
    std::vector<Call> found;
    for (const auto& c : calls)
      if (c.name == name) found.push_back(c);
    return found;
  }
  // Position of the first call with this name (and target, when given) at or after `from`;
  // -1 when there is none.
  long Index_Of(const std::string& name, const std::string& target = {}, long from = 0) const {
    for (long i = from; i < static_cast<long>(calls.size()); ++i)
      if (calls[i].name == name && (target.empty() || calls[i].target == target)) return i;
    return -1;
  }
  // A call with several text arguments.
  void Add_Texts(std::string name, std::vector<std::string> texts, std::vector<double> args = {}) {
    if (on) calls.push_back({std::move(name), {}, std::move(args), {}, {}, std::move(texts)});
  }
};

// A group's hold on the log: the platform's when the group is part of a Memory_Platform, or,
// for a group built on its own, a log of its own that is off.
class Log_Holder {
 protected:
  Log_Holder() : log_(own_) {}
  explicit Log_Holder(Call_Log& log) : log_(log) {}
  Log_Holder(const Log_Holder&) = delete;
  Log_Holder& operator=(const Log_Holder&) = delete;
  Call_Log& log_;

 private:
  Call_Log own_{false, {}};
};

}  // namespace plinvar::memory
