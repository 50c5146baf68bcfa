# cmake -DGENERATED=dir -DART=dir -DMANIFEST=file -DOUT=dir -DSTAMP=file -P WebResources.cmake
# Gathers the page's resource folder: every generated placeholder, then each
# file the manifest names that real art provides under ART (it wins), and the manifest.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(COPY ${GENERATED}/ DESTINATION ${OUT} PATTERN ".generated" EXCLUDE PATTERN ".art-rendered" EXCLUDE
     PATTERN ".art-cache" EXCLUDE PATTERN ".sound-rendered" EXCLUDE PATTERN ".sound-cache" EXCLUDE
     PATTERN "margins" EXCLUDE)
file(STRINGS ${MANIFEST} rows REGEX "^[^#].* \\| ")
foreach(row IN LISTS rows)
  string(REGEX REPLACE " \\|.*" "" path "${row}")
  if(EXISTS "${ART}/${path}" AND NOT IS_DIRECTORY "${ART}/${path}")
    get_filename_component(dir "${OUT}/${path}" DIRECTORY)
    file(COPY "${ART}/${path}" DESTINATION "${dir}")
  endif()
endforeach()
file(COPY ${MANIFEST} DESTINATION ${OUT})
file(TOUCH ${STAMP})
