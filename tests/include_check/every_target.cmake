# Plants an include up a floor in a scratch copy of the source tree and
# builds each of TARGETS there alone: every one must stop at the include
# check, naming the planted include.
#   cmake -DSOURCE=... -DSCRATCH=... -DTARGETS=a;b -P every_target.cmake
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
file(GLOB entries RELATIVE "${SOURCE}" "${SOURCE}/*")
list(REMOVE_ITEM entries build .git)
foreach(entry IN LISTS entries)
  file(COPY "${SOURCE}/${entry}" DESTINATION "${SCRATCH}/src")
endforeach()
file(APPEND "${SCRATCH}/src/formats/layout.h" "#include \"toolkit/windows.h\"\n")
execute_process(COMMAND ${CMAKE_COMMAND} -S "${SCRATCH}/src" -B "${SCRATCH}/build"
                  -DPARVELLA_TESTS=OFF -DPARVELLA_BENCH=OFF
                RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the scratch tree did not configure:\n${err}")
endif()
foreach(target IN LISTS TARGETS)
  execute_process(COMMAND ${CMAKE_COMMAND} --build "${SCRATCH}/build" --target ${target}
                  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(code EQUAL 0)
    message(FATAL_ERROR "${target} built past an include up a floor")
  endif()
  if(NOT out MATCHES "formats/layout.h:[0-9]+: \"toolkit/windows.h\" is on floor toolkit")
    message(FATAL_ERROR "${target} failed, but not at the include check:\n${out}")
  endif()
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")
