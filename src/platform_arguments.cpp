/*
 * Windows only: builds a narrow argv from the wide command line, held in function-static vectors.
 */
#include "platform_arguments.h"

#if defined(_WIN32)
#include <string>
#include <vector>

#include "ansi_spelling.h"

char** ansi_arguments(int count, wchar_t** wide_arguments) {
  static std::vector<std::string> spelled;
  static std::vector<char*> arguments;
  spelled.clear();
  arguments.clear();
  for (int i = 0; i < count; ++i) spelled.push_back(ansi_spelling(wide_arguments[i]));
  // Pointers are taken only once spelled is complete, so no later growth of it moves them.
  for (std::string& argument : spelled) arguments.push_back(&argument[0]);
  arguments.push_back(nullptr);
  return arguments.data();
}
#endif
