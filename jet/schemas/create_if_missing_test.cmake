# Checks create_if_missing.cmake in a scratch folder: a data file already there under
# another letter case ("datacari.mdb") is kept as it is and gets no second file beside it;
# a missing one is made.
# Inputs: TOOL (pelvora-mdb), SCHEMAS (jet/schemas), WORK (a scratch folder, emptied).
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/datacari.mdb" "the shop's own data")

foreach(data DataCari DataStok)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DTOOL=${TOOL} -DSCHEMA=${SCHEMAS}/${data}.json
                          -DOUT=${WORK}/${data}.Mdb -P ${SCHEMAS}/create_if_missing.cmake
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "create_if_missing failed for ${data} (${rc})")
  endif()
endforeach()

file(GLOB made LIST_DIRECTORIES false RELATIVE "${WORK}" "${WORK}/*")
list(SORT made)
if(NOT made STREQUAL "DataStok.Mdb;datacari.mdb")
  message(FATAL_ERROR "expected DataStok.Mdb and datacari.mdb only, found: ${made}")
endif()
file(READ "${WORK}/datacari.mdb" kept)
if(NOT kept STREQUAL "the shop's own data")
  message(FATAL_ERROR "datacari.mdb was changed")
endif()
