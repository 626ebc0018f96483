// The entry point of test programs built with winelib: Wine hands the arguments
// over as UTF-16, GoogleTest wants bytes.
#include "tests/support/winelib_gtest.h"
#include <windows.h>

#include <string>
#include <vector>

// The start-up code calls it by its C name.
extern "C" int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) {
    char buffer[1024];
    int n = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, buffer, sizeof(buffer), nullptr, nullptr);
    args.emplace_back(n > 0 ? buffer : "");
  }
  std::vector<char*> pointers;
  for (auto& a : args) pointers.push_back(&a[0]);
  pointers.push_back(nullptr);
  int count = argc;
  testing::InitGoogleTest(&count, pointers.data());
  return RUN_ALL_TESTS();
}
