# cmake -DGENERATED=dir -DGENERATED_2X=dir -DART=dir -DMANIFEST=file -DFIRST=file -DOUT=dir
#       -DSTAMP=file -P WebResources.cmake
# Gathers the page's resource folders under OUT:
#   common  every generated picture, margin, description and sound,
#           then each file the manifest names that real art provides under ART
#           (it wins), and the manifest;
#   art-1x  the pictures of common that the 2x set also has, moved out of it;
#   art-2x  the 2x set, less any picture real art replaces.
# A screen loads common and one of the other two, so it gets every picture once.
# Each then loses what the FIRST list does not name to NAME-later: what the
# page loads after its play button.
cmake_policy(SET CMP0057 NEW)  # IN_LIST
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/common ${OUT}/art-1x ${OUT}/art-2x ${OUT}/common-later ${OUT}/art-1x-later
     ${OUT}/art-2x-later)
set(dotfiles PATTERN ".generated" EXCLUDE PATTERN ".art-rendered" EXCLUDE PATTERN ".art-cache" EXCLUDE
    PATTERN ".sound-rendered" EXCLUDE PATTERN ".sound-cache" EXCLUDE)
file(COPY ${GENERATED}/ DESTINATION ${OUT}/common ${dotfiles})
file(STRINGS ${MANIFEST} rows REGEX "^[^#].* \\| ")
set(real)
foreach(row IN LISTS rows)
  string(REGEX REPLACE " \\|.*" "" path "${row}")
  if(EXISTS "${ART}/${path}" AND NOT IS_DIRECTORY "${ART}/${path}")
    get_filename_component(dir "${OUT}/common/${path}" DIRECTORY)
    file(COPY "${ART}/${path}" DESTINATION "${dir}")
    list(APPEND real "${path}")
  endif()
endforeach()
file(COPY ${MANIFEST} DESTINATION ${OUT}/common)

if(EXISTS ${GENERATED_2X})
  file(COPY ${GENERATED_2X}/ DESTINATION ${OUT}/art-2x ${dotfiles})
endif()
file(GLOB_RECURSE dense RELATIVE ${OUT}/art-2x ${OUT}/art-2x/*)
foreach(path IN LISTS dense)
  if(path IN_LIST real OR NOT EXISTS "${OUT}/common/${path}")
    # Its 1x picture is real art (or there is none): the 2x one would show something else.
    file(REMOVE "${OUT}/art-2x/${path}")
    continue()
  endif()
  get_filename_component(dir "${OUT}/art-1x/${path}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(RENAME "${OUT}/common/${path}" "${OUT}/art-1x/${path}")
endforeach()

file(STRINGS ${FIRST} first REGEX "^[^#]")
foreach(folder common art-1x art-2x)
  file(GLOB_RECURSE files RELATIVE ${OUT}/${folder} ${OUT}/${folder}/*)
  foreach(path IN LISTS files)
    if(NOT path MATCHES "/")
      continue()  # the top of the root: the manifest
    endif()
    set(early FALSE)
    foreach(entry IN LISTS first)
      string(LENGTH "${entry}" n)
      string(SUBSTRING "${path}" 0 ${n} head)
      if(path STREQUAL entry OR (entry MATCHES "/$" AND head STREQUAL entry))
        set(early TRUE)
        break()
      endif()
    endforeach()
    if(NOT early)
      get_filename_component(dir "${OUT}/${folder}-later/${path}" DIRECTORY)
      file(MAKE_DIRECTORY "${dir}")
      file(RENAME "${OUT}/${folder}/${path}" "${OUT}/${folder}-later/${path}")
    endif()
  endforeach()
endforeach()
file(TOUCH ${STAMP})
