# Every source folder of the engine and the viewer is one object library made of
# the .cpp files in it, so that work in one folder never stops another from building.
# Executables name the components they need; the umbrella library "engine" holds them all.

set(VZ_ROOT ${PROJECT_SOURCE_DIR})

#
#   vz_component(name dir [DEPENDS component...])
#
# DEPENDS names the components of the layers directly beneath this one (see the
# README's layer order); tests/layout checks every #include against that order.
function(vz_component name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "DEPENDS")
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  if(sources)
    add_library(${name} OBJECT ${sources})
    target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fno-rtti>)
  else()
    add_library(${name} INTERFACE)
  endif()
  if(sources)
    target_include_directories(${name} PUBLIC ${VZ_ROOT})
    target_link_libraries(${name} PUBLIC ${arg_DEPENDS})
  else()
    target_include_directories(${name} INTERFACE ${VZ_ROOT})
    target_link_libraries(${name} INTERFACE ${arg_DEPENDS})
  endif()
  set_property(GLOBAL APPEND PROPERTY VZ_COMPONENTS ${name})
endfunction()

# Gives a component what it needs of a library (its include path first of all,
# which a cross build cannot take from the host's).
function(vz_component_uses name)
  get_target_property(kind ${name} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# Links the components (and anything else) into an executable target.
function(vz_link target)
  target_include_directories(${target} PRIVATE ${VZ_ROOT})
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()

# The libraries' archives, for programs that link them statically (see
# vz_link_static); empty when the host lacks any of them, or in builds whose
# libraries are static already (cross builds) or must stay shared (sanitizers).
set(VZ_STATIC_ARCHIVES "")
if(NOT CMAKE_CROSSCOMPILING AND NOT VZ_SANITIZE)
  # In link order: FreeType uses libpng and brotli, libpng uses zlib.
  foreach(lib freetype png16 brotlidec brotlicommon z jpeg)
    find_library(VZ_ARCHIVE_${lib} NAMES lib${lib}.a)
    if(NOT VZ_ARCHIVE_${lib})
      set(VZ_STATIC_ARCHIVES "")
      break()
    endif()
    list(APPEND VZ_STATIC_ARCHIVES ${VZ_ARCHIVE_${lib}})
  endforeach()
endif()

# The libraries as the program being linked wants them: their archives for one
# marked by vz_link_static, else as their packages give them.
set(vz_static_program $<BOOL:$<TARGET_PROPERTY:VZ_STATIC_LIBRARIES>>)
set(VZ_EXTERNAL_LIBS "$<$<NOT:${vz_static_program}>:ZLIB::ZLIB;JPEG::JPEG;Freetype::Freetype>"
    "$<${vz_static_program}:${VZ_STATIC_ARCHIVES}>" PkgConfig::AGG)
set(VZ_PNG_LIB "$<$<NOT:${vz_static_program}>:PNG::PNG>")

# A program started once per file (pdfprobe in the benchmarks, one process per
# document) links the libraries and the C++ run-time statically when it can:
# loading and relocating eight shared libraries took most of its start-up, more
# than opening a small file. The C library stays shared.
function(vz_link_static target)
  if(VZ_STATIC_ARCHIVES)
    set_property(TARGET ${target} PROPERTY VZ_STATIC_LIBRARIES ON)
    # The headers, which the shared libraries' targets would have brought.
    foreach(lib ZLIB::ZLIB JPEG::JPEG Freetype::Freetype PNG::PNG)
      if(TARGET ${lib})
        target_include_directories(${target} PRIVATE
                                   $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
      endif()
    endforeach()
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc -Wl,-O1 -Wl,--as-needed)
  endif()
endfunction()
