# A program's shared libraries, as its dynamic section names them: each of
# NEEDED must be there, and none of REFUSED.
#   cmake -DPROGRAM=... -DNEEDED=a;b -DREFUSED=c;d -P linked_libraries.cmake
execute_process(COMMAND readelf -d "${PROGRAM}" RESULT_VARIABLE code OUTPUT_VARIABLE dynamic)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "readelf cannot read ${PROGRAM}")
endif()
string(REGEX MATCHALL "Shared library: \\[[^]]*\\]" libraries "${dynamic}")
foreach(name IN LISTS NEEDED)
  if(NOT libraries MATCHES "\\[lib${name}\\.so")
    message(FATAL_ERROR "${PROGRAM} does not link lib${name}: ${libraries}")
  endif()
endforeach()
foreach(name IN LISTS REFUSED)
  if(libraries MATCHES "\\[lib${name}\\.so")
    message(FATAL_ERROR "${PROGRAM} links lib${name}, which it has no use for: ${libraries}")
  endif()
endforeach()
