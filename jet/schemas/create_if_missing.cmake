# Places an empty Pelvora data file made by `pelvora-mdb create`, only where none exists:
# a file already there (the shop's own data) is never touched.
# Inputs: TOOL (pelvora-mdb), SCHEMA (.json), OUT (the .Mdb path).
if(EXISTS "${OUT}")
  return()
endif()
get_filename_component(folder "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${folder}")
execute_process(COMMAND "${TOOL}" create "${OUT}" "${SCHEMA}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not create ${OUT} (pelvora-mdb exit code ${rc})")
endif()
