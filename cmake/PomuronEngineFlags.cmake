# The flags of every target whose code the library runs (kana/, engine/, the settings rules and
# lib/): the same bytes for the same sound whatever flags a packager adds.
#
# -ffp-contract=off comes after CMAKE_CXX_FLAGS on the command line, so it holds even when
# CXXFLAGS allow contraction (-O3 -march=native fuses multiply-adds and changes renders). Fast
# math reorders the signal arithmetic outright: such flags are refused, not overridden.
foreach(flags_var CMAKE_CXX_FLAGS CMAKE_CXX_FLAGS_${CMAKE_BUILD_TYPE})
  string(TOUPPER "${flags_var}" flags_var)
  if("${${flags_var}}" MATCHES "(^| )(-ffast-math|-Ofast|-funsafe-math-optimizations)( |$)")
    message(FATAL_ERROR "${flags_var} holds ${CMAKE_MATCH_2}: the sound's bytes depend on exact "
      "floating-point arithmetic; build without it")
  endif()
endforeach()

# Position-independent and hidden by default, so that the shared library can take these static
# libraries in and export only its own pomuron_* functions.
function(pomuron_engine_target target)
  set_target_properties(${target} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  # -fPIC again after the directory's options: a hardening -fPIE given there would otherwise win
  # and make objects that no shared library can take.
  target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math -fPIC)
endfunction()
