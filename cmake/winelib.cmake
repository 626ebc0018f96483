# The shell and the platform layer under it are Win32 code built with Wine's
# winelib compiler (wineg++), in a build of their own beside this one that links
# this build's engine and viewer core. Their tests run under Wine through
# tools/shell_tests.sh, registered here as one CTest test.

if(NOT VZ_SHELL)
  return()
endif()
if(CMAKE_CROSSCOMPILING)
  # Wine's compiler builds for this machine only.
  message(STATUS "shell: not built when cross-compiling")
  return()
endif()
if(VZ_SANITIZE)
  # The sanitizer run time cannot live inside a Wine process.
  message(STATUS "shell: not built in the sanitizer build")
  return()
endif()

find_program(VZ_WINEGXX NAMES wineg++-stable wineg++ PATHS /usr/lib/wine)
find_program(VZ_WINEGCC NAMES winegcc-stable winegcc PATHS /usr/lib/wine)
find_program(VZ_WRC NAMES wrc-stable wrc PATHS /usr/lib/wine)
find_program(VZ_WINE NAMES wine64-stable wine64 wine PATHS /usr/lib/wine)
if(NOT VZ_WINEGXX OR NOT VZ_WINEGCC OR NOT VZ_WRC OR NOT VZ_WINE)
  message(STATUS "shell: skipped, Wine's tools (wineg++, winegcc, wrc, wine64) are not installed")
  return()
endif()

include(ExternalProject)
set(VZ_WINELIB_DIR ${PROJECT_BINARY_DIR}/winelib)
# The shell's tests read the same corpus as the others (-DVZ_CORPUS_DIR names
# one kept elsewhere, such as beside a git worktree).
if(VZ_CORPUS_DIR)
  set(VZ_WINELIB_CORPUS ${VZ_CORPUS_DIR})
else()
  get_filename_component(VZ_WINELIB_CORPUS ${VZ_ROOT}/../shared/corpus ABSOLUTE)
endif()
ExternalProject_Add(winelib
  SOURCE_DIR ${VZ_ROOT}/cmake/winelib
  BINARY_DIR ${VZ_WINELIB_DIR}
  CMAKE_ARGS
    -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
    -DCMAKE_CXX_COMPILER=${VZ_WINEGXX}
    -DCMAKE_C_COMPILER=${VZ_WINEGCC}
    -DVZ_WRC=${VZ_WRC}
    -DVZ_ROOT=${VZ_ROOT}
    -DVZ_WERROR=${VZ_WERROR}
    -DVZ_TESTS=${VZ_TESTS}
    -DVZ_CORPUS_DIR=${VZ_WINELIB_CORPUS}
    -DVZ_VIEWER_LIB=$<TARGET_FILE:viewer>
    -DVZ_ENGINE_LIB=$<TARGET_FILE:engine>
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  DEPENDS viewer engine)

if(VZ_TESTS)
  add_test(NAME shell_under_wine
    COMMAND bash ${VZ_ROOT}/tools/shell_tests.sh ${VZ_WINELIB_DIR})
  set_tests_properties(shell_under_wine PROPERTIES TIMEOUT 300)
endif()
