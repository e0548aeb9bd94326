# Runs the include check over a tree and compares what it prints, the table's
# path shown as TABLE, with the expected text; the exit code must be 1 when
# the expected text has refusals, 0 when it is empty.
#   cmake -DCHECK=... -DTABLE=... -DTREE=... -DEXPECTED=... -P expect.cmake
execute_process(COMMAND "${CHECK}" "${TABLE}" "${TREE}" RESULT_VARIABLE code OUTPUT_VARIABLE out)
string(REPLACE "${TABLE}" "TABLE" out "${out}")
file(READ "${EXPECTED}" expected)
if(expected STREQUAL "")
  set(expected_code 0)
else()
  set(expected_code 1)
endif()
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "the check printed:\n${out}\nexpected:\n${expected}")
endif()
if(NOT code EQUAL expected_code)
  message(FATAL_ERROR "the check ended with ${code}, expected ${expected_code}")
endif()
