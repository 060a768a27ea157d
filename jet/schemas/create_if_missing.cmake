# Places an empty Pelvora data file made by `pelvora-mdb create`, only where none exists:
# a file already there (the shop's own data) is never touched, nor given a second file
# beside it, whatever the letter case of its name ("DataCari.mdb" is DataCari.Mdb).
# Inputs: TOOL (pelvora-mdb), SCHEMA (.json), OUT (the .Mdb path).
if(EXISTS "${OUT}")
  return()
endif()
get_filename_component(folder "${OUT}" DIRECTORY)
get_filename_component(name "${OUT}" NAME)
string(TOLOWER "${name}" wanted)
file(GLOB present LIST_DIRECTORIES false RELATIVE "${folder}" "${folder}/*")
foreach(entry IN LISTS present)
  string(TOLOWER "${entry}" entry_lower)
  if(entry_lower STREQUAL wanted)
    return()
  endif()
endforeach()
file(MAKE_DIRECTORY "${folder}")
execute_process(COMMAND "${TOOL}" create "${OUT}" "${SCHEMA}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "could not create ${OUT} (pelvora-mdb exit code ${rc})")
endif()
