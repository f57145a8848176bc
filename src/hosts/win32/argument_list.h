// A command line kept as texts, handed on as argc and argv: the machine
// and the host arguments' split read it that way.
#pragma once

#include <string>
#include <vector>

namespace spin {

class ArgumentList {
 public:
  explicit ArgumentList(std::vector<std::string> arguments) : texts_(std::move(arguments)) {
    for (std::string& text : texts_) pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
  }
  ArgumentList(const ArgumentList&) = delete;
  ArgumentList& operator=(const ArgumentList&) = delete;

  int count() const { return static_cast<int>(texts_.size()); }
  char** values() { return pointers_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<char*> pointers_;
};

}  // namespace spin
