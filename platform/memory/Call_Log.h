// The memory backend's record of every platform call with its arguments, for tests that pin
// down the order and the arguments of what the core does. Benchmarks switch it off.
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
};

}  // namespace plinvar::memory
