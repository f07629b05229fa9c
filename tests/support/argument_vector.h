#pragma once
// A command line held as strings, as main and the exec calls take it: pointers into the
// strings, which must outlive the vector, and a null pointer after the last (argc is one less
// than its size).

#include <string>
#include <vector>

namespace qa98::test {

inline std::vector<char*> argumentVector(std::vector<std::string>& arguments) {
  std::vector<char*> pointers;
  pointers.reserve(arguments.size() + 1);
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  return pointers;
}

inline int argumentCount(const std::vector<char*>& pointers) {
  return static_cast<int>(pointers.size()) - 1;
}

}  // namespace qa98::test
