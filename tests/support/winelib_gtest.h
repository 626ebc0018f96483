#ifndef VZ_TESTS_SUPPORT_WINELIB_GTEST_H
#define VZ_TESTS_SUPPORT_WINELIB_GTEST_H

// GoogleTest for test programs built with winelib. The GoogleTest library is
// the system's Linux build, but winelib's compiler defines the Windows macros,
// which would make its headers describe a Windows build: they are hidden
// while the headers are read. (No wide-text assertions: the library's wide
// strings have 4-byte units, the program's 2.)

#pragma push_macro("_WIN32")
#pragma push_macro("WIN32")
#pragma push_macro("_WIN64")
#pragma push_macro("WIN64")
#pragma push_macro("__WIN32__")
#pragma push_macro("__WIN64")
#pragma push_macro("__WIN64__")
#undef _WIN32
#undef WIN32
#undef _WIN64
#undef WIN64
#undef __WIN32__
#undef __WIN64
#undef __WIN64__
#include <gtest/gtest.h>
#pragma pop_macro("__WIN64__")
#pragma pop_macro("__WIN64")
#pragma pop_macro("__WIN32__")
#pragma pop_macro("WIN64")
#pragma pop_macro("_WIN64")
#pragma pop_macro("WIN32")
#pragma pop_macro("_WIN32")

#endif
