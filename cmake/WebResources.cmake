# cmake -DGENERATED=dir -DGENERATED_2X=dir -DART=dir -DMANIFEST=file -DOUT=dir -DSTAMP=file -P WebResources.cmake
# Gathers the page's resource folders under OUT:
#   common  every generated picture, margin, description and sound,
#           then each file the manifest names that real art provides under ART
#           (it wins), and the manifest;
#   art-1x  the pictures of common that the 2x set also has, moved out of it;
#   art-2x  the 2x set, less any picture real art replaces.
# A screen loads common and one of the other two, so it gets every picture once.
cmake_policy(SET CMP0057 NEW)  # IN_LIST
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/common ${OUT}/art-1x ${OUT}/art-2x)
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
file(TOUCH ${STAMP})
