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

set(VZ_EXTERNAL_LIBS ZLIB::ZLIB JPEG::JPEG Freetype::Freetype PkgConfig::AGG)
