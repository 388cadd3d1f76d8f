# A library built twice from one source, as two targets: PREFIX_A and PREFIX_B for VARIANTS A B.
#
# Each program needs its own behaviour from a few shared sources (the emitters, the cloth, the
# cloth scene's application), fixed when it is built rather than chosen at run time, so that the
# state it computes does not depend on a flag read in the hot loop. DEFINITION is set to 1 in the
# variant named by ON_IN and to 0 in the other; the library's public header refuses to compile
# without it, so whoever uses the library has to link one of the two targets, and a program picks
# its behaviour by the target it links.
#
#   add_variant_libraries(PREFIX VARIANTS A B DEFINITION NAME ON_IN A|B SOURCES ... LIBS ...)
function(add_variant_libraries prefix)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "DEFINITION;ON_IN" "VARIANTS;SOURCES;LIBS")
  list(LENGTH arg_VARIANTS count)
  if(NOT count EQUAL 2 OR NOT arg_ON_IN IN_LIST arg_VARIANTS OR NOT arg_DEFINITION)
    message(FATAL_ERROR "add_variant_libraries(${prefix}): two VARIANTS, one of them ON_IN, and a DEFINITION")
  endif()
  foreach(variant IN LISTS arg_VARIANTS)
    set(target ${prefix}_${variant})
    add_library(${target} ${arg_SOURCES})
    target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${arg_LIBS})
    if(variant STREQUAL arg_ON_IN)
      target_compile_definitions(${target} PUBLIC ${arg_DEFINITION}=1)
    else()
      target_compile_definitions(${target} PUBLIC ${arg_DEFINITION}=0)
    endif()
  endforeach()
endfunction()
