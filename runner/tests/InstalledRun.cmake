# Installs the build tree into a fresh prefix, checks the desktop entry and the
# icons, and plays one script with the
# installed program and with the build tree's: the traces and the last frames
# must be the same. Then, with the installed resources taken away, the program
# must stop with a message saying so.
#
#   cmake -DBUILD_DIR=... -DGAME=... -DSCRIPT=... -DARGS=... -DWORK=... -P InstalledRun.cmake
#
# The prefix lies outside the build tree, so the installed program cannot find
# the build tree's resources by walking up from its folder.

foreach(var BUILD_DIR GAME SCRIPT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()
separate_arguments(ARGS UNIX_COMMAND "${ARGS}")
unset(ENV{OVF_RESOURCES})

if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(tmp "$ENV{TMPDIR}")
else()
  set(tmp /tmp)
endif()
string(RANDOM LENGTH 10 tag)
set(prefix "${tmp}/ovf-install-${tag}")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/build-tree" "${WORK}/installed")

# The script as it is, then a picture of where it ended.
file(READ "${SCRIPT}" text)
file(WRITE "${WORK}/run.script" "${text}\nshot last.png\n")

function(fail what)
  file(REMOVE_RECURSE "${prefix}")
  message(FATAL_ERROR "${what}")
endfunction()

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  fail("cmake --install failed (${status}):\n${out}${err}")
endif()
set(installed "${prefix}/bin/ovenfrolic")
if(NOT EXISTS "${installed}")
  fail("no ${installed} after the install")
endif()
# The game shows in a desktop's menu: its entry names the program and an icon
# that is installed at the usual sizes.
set(entry "${prefix}/share/applications/ovenfrolic.desktop")
if(NOT EXISTS "${entry}")
  fail("no desktop entry ${entry} after the install")
endif()
file(STRINGS "${entry}" entry_lines)
list(FIND entry_lines "Exec=ovenfrolic" exec_at)
list(FIND entry_lines "Icon=ovenfrolic" icon_at)
if(exec_at LESS 0 OR icon_at LESS 0)
  fail("the desktop entry does not start ovenfrolic with its icon:\n${entry_lines}")
endif()
foreach(size 16 48 256 512)
  if(NOT EXISTS "${prefix}/share/icons/hicolor/${size}x${size}/apps/ovenfrolic.png")
    fail("no ${size} px icon under ${prefix}/share/icons/hicolor")
  endif()
endforeach()

foreach(where build-tree installed)
  if(where STREQUAL "installed")
    set(program "${installed}")
  else()
    set(program "${GAME}")
  endif()
  execute_process(COMMAND "${program}" --headless --seed 1 ${ARGS} --script ../run.script
                          --trace trace.txt
                  WORKING_DIRECTORY "${WORK}/${where}"
                  RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    fail("the ${where} program exited with ${status} playing ${SCRIPT}:\n${err}")
  endif()
endforeach()

foreach(file trace.txt last.png)
  file(SHA256 "${WORK}/build-tree/${file}" a)
  file(SHA256 "${WORK}/installed/${file}" b)
  if(NOT a STREQUAL b)
    fail("${file} differs between the build tree and the install (in ${WORK})")
  endif()
endforeach()

# The installed checker finds the installed manifest and passes the installed set.
execute_process(COMMAND "${installed}" --check-resources "${prefix}/share/ovenfrolic/resources"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  fail("--check-resources on the installed resources exited with ${status}:\n${out}${err}")
endif()

file(RENAME "${prefix}/share/ovenfrolic/resources" "${prefix}/share/ovenfrolic/moved")
execute_process(COMMAND "${installed}" --headless --seed 1 ${ARGS} --script ../run.script
                WORKING_DIRECTORY "${WORK}/installed"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 2 OR NOT err MATCHES "no resource folder found .*set OVF_RESOURCES")
  fail("without its resources the installed program gave ${status}:\n${err}")
endif()

# The override reaches the moved folder again.
set(ENV{OVF_RESOURCES} "${prefix}/share/ovenfrolic/moved")
execute_process(COMMAND "${installed}" --headless --seed 1 ${ARGS} --script ../run.script
                        --trace moved.txt
                WORKING_DIRECTORY "${WORK}/installed"
                RESULT_VARIABLE status ERROR_VARIABLE err)
unset(ENV{OVF_RESOURCES})
if(NOT status EQUAL 0)
  fail("with OVF_RESOURCES the installed program exited with ${status}:\n${err}")
endif()
file(SHA256 "${WORK}/build-tree/trace.txt" a)
file(SHA256 "${WORK}/installed/moved.txt" b)
if(NOT a STREQUAL b)
  fail("the trace with OVF_RESOURCES differs from the build tree's (in ${WORK})")
endif()

file(REMOVE_RECURSE "${prefix}")
message(STATUS "installed run ok: ${SCRIPT}")
