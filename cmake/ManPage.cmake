# Turns a program's --help text into a man page with help2man, so the page never drifts from
# the program.
# cmake -DPROGRAM=path -DNAME=wheelie -DSECTION=6 -DSUMMARY="..." -DVERSION=x.y.z -DOUT=file -P ManPage.cmake
#
# help2man names the page after the program it runs, so it runs a small script of that name
# (next to OUT) that hands it the program's --help through ManHelp.sh. Neither program has a
# --version: the version is the project's.
find_program(HELP2MAN help2man REQUIRED)
get_filename_component(dir "${OUT}" DIRECTORY)
set(runner "${dir}/help/${NAME}")
file(WRITE "${runner}" "#!/bin/sh\nexec sh \"${CMAKE_CURRENT_LIST_DIR}/ManHelp.sh\" \"${PROGRAM}\" \"$@\"\n")
file(CHMOD "${runner}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
execute_process(COMMAND "${runner}" --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help failed (${rc})")
endif()
# SOURCE_DATE_EPOCH keeps the page's date, and so the build, reproducible.
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
                        ${HELP2MAN} --no-info --section=${SECTION} --manual=Games "--name=${SUMMARY}"
                        --version-string=${VERSION} --output=${OUT} ${runner}
                RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "help2man ${PROGRAM} failed (${made})")
endif()
# help2man leaves the options in the synopsis as plain hyphens, which roff may print as dashes:
# written as \- they copy and paste as typed.
file(READ "${OUT}" page)
string(REGEX MATCHALL "[^\\a-z]--[a-z][a-z0-9-]*" plain "${page}")
list(REMOVE_DUPLICATES plain)
foreach(option IN LISTS plain)
  string(SUBSTRING "${option}" 0 1 before)
  string(SUBSTRING "${option}" 1 -1 flag)
  string(REPLACE "-" "\\-" flag "${flag}")
  string(REPLACE "${option}" "${before}${flag}" page "${page}")
endforeach()
file(WRITE "${OUT}" "${page}")
# Installed compressed, as Debian's policy asks; -n keeps the build reproducible.
execute_process(COMMAND gzip -9 -n -f -k "${OUT}" RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "gzip ${OUT} failed (${zipped})")
endif()
