# The dynamic loader binds every symbol the toolkit's libraries use when it loads them (they are
# linked to be bound at once), looking each one up in the program's libraries in the order the
# program names them. Nearly all of those symbols are Qt's own or the C and C++ runtimes', so
# the program names Qt and the runtimes first and the few libraries of its own (the keymap's,
# the network's, X11's) after them: then no lookup passes through those first. This is about a
# millisecond of the start, before main() runs.
#
# Not in a sanitizer's build, whose runtime must come first of all.
function(zelkomi_name_the_toolkit_first target)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" OR CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    return()
  endif()
  set(runtimes)
  foreach(name libstdc++.so.6 libm.so.6 libgcc_s.so.1 libc.so.6)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    # A compiler that does not find the file names it bare: the usual order stays.
    if(NOT IS_ABSOLUTE "${path}")
      return()
    endif()
    list(APPEND runtimes "${path}")
  endforeach()
  # Named before the program's own objects, each is needed whatever comes before it.
  target_link_options(${target} BEFORE PRIVATE
    "LINKER:--push-state,--no-as-needed"
    "$<TARGET_LINKER_FILE:Qt6::Widgets>" "$<TARGET_LINKER_FILE:Qt6::Gui>"
    "$<TARGET_LINKER_FILE:Qt6::Core>" ${runtimes}
    "LINKER:--pop-state")
  set_property(TARGET ${target} PROPERTY ZELKOMI_TOOLKIT_FIRST ON)
endfunction()
