# The browser build's outputs, into OVF_WEB_OUT (build/web by default), each a
# .js loader, its .wasm and a .data holding /resources:
#   ovenfrolic.js         the game, started by the page (web/); its data holds
#                         what every screen needs, without the pictures that
#                         come in two densities;
#   art-1x.js, art-2x.js  those pictures at 1x (into /resources) or at 2x (into
#                         /resources-2x), each a loader and its .data: the page
#                         loads one of them before the game;
#   later.data, art-1x-later.data, art-2x-later.data (each with NAME.json, its
#                         files' places in it): what the splash and the title
#                         do not need, which the page loads after its play
#                         button (web/first-files.txt says what comes first);
#   ovenfrolic-runner.js  the headless script runner, for the page tests, with
#                         all of the 1x set in its data: the page writes the
#                         script into the virtual file system and passes
#                         --headless --script FILE --seed N in Module.arguments;
#                         the trace goes to Module.print.
# All read a global `Module` set up by the page (canvas, arguments, print).
set(OVF_WEB_OUT ${PROJECT_SOURCE_DIR}/build/web CACHE PATH "Where the page's modules go")

# SDL's audio resumes the page's audio context on the first gesture with
# these. Their names start with $, which CMake's link line would double: they
# go through a file.
set(OVF_WEB_LIBRARY_FUNCS ${CMAKE_CURRENT_BINARY_DIR}/library-funcs.json)
file(WRITE ${OVF_WEB_LIBRARY_FUNCS} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
# The art packages' loaders fill the module's file system through these. Each
# --preload-file goes as one SHELL: option (CMake would drop a repeated flag).
set(OVF_WEB_LINK_OPTIONS
    -sALLOW_MEMORY_GROWTH=1
    -sFORCE_FILESYSTEM=1
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${OVF_WEB_LIBRARY_FUNCS}
    "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency','FS_createPath','FS_createDataFile']"
    "SHELL:--preload-file ${OVF_WEB_RESOURCES_DIR}/common@/resources")

# The two art packages, made by Emscripten's own packager.
find_program(OVF_FILE_PACKAGER file_packager.py
             PATHS ${EMSCRIPTEN_ROOT_PATH}/tools /usr/share/emscripten/tools REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(OVF_WEB_ART_OUTPUTS)
foreach(density 1x 2x)
  set(mount /resources)
  if(density STREQUAL 2x)
    set(mount /resources-2x)
  endif()
  add_custom_command(
    OUTPUT ${OVF_WEB_OUT}/art-${density}.data ${OVF_WEB_OUT}/art-${density}.js
    COMMAND ${CMAKE_COMMAND} -E make_directory ${OVF_WEB_OUT}
    COMMAND ${Python3_EXECUTABLE} ${OVF_FILE_PACKAGER} art-${density}.data
            --preload ${OVF_WEB_RESOURCES_DIR}/art-${density}@${mount} --js-output=art-${density}.js
    WORKING_DIRECTORY ${OVF_WEB_OUT}
    DEPENDS ${OVF_WEB_RESOURCES_STAMP}
    COMMENT "Packing the page's ${density} pictures"
    VERBATIM)
  list(APPEND OVF_WEB_ART_OUTPUTS ${OVF_WEB_OUT}/art-${density}.data)
endforeach()
# The later packages: the packager's data and its list of files, which the
# page reads itself (its loader would load them before the game starts).
foreach(package later art-1x-later art-2x-later)
  set(folder ${package})
  set(mount /resources)
  if(package STREQUAL later)
    set(folder common-later)
  elseif(package STREQUAL art-2x-later)
    set(mount /resources-2x)
  endif()
  add_custom_command(
    OUTPUT ${OVF_WEB_OUT}/${package}.data ${OVF_WEB_OUT}/${package}.json
    COMMAND ${CMAKE_COMMAND} -E make_directory ${OVF_WEB_OUT}
    COMMAND ${Python3_EXECUTABLE} ${OVF_FILE_PACKAGER} ${package}.data
            --preload ${OVF_WEB_RESOURCES_DIR}/${folder}@${mount} --separate-metadata
            --js-output=${package}.loader.js
    COMMAND ${CMAKE_COMMAND} -E rename ${package}.loader.js.metadata ${package}.json
    COMMAND ${CMAKE_COMMAND} -E remove ${package}.loader.js
    WORKING_DIRECTORY ${OVF_WEB_OUT}
    DEPENDS ${OVF_WEB_RESOURCES_STAMP}
    COMMENT "Packing the page's later files (${package})"
    VERBATIM)
  list(APPEND OVF_WEB_ART_OUTPUTS ${OVF_WEB_OUT}/${package}.data)
endforeach()
add_custom_target(web_art_packages ALL DEPENDS ${OVF_WEB_ART_OUTPUTS})
add_dependencies(web_art_packages web_resources)

function(ovf_web_module target output)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${output} SUFFIX .js
                          RUNTIME_OUTPUT_DIRECTORY ${OVF_WEB_OUT}
                          LINK_DEPENDS ${OVF_WEB_RESOURCES_STAMP})
    target_link_options(${target} PRIVATE ${OVF_WEB_LINK_OPTIONS} ${ARGN})
    target_link_libraries(${target} PRIVATE ovf_runner)
    add_dependencies(${target} web_resources)
endfunction()

add_executable(ovf_web_game WebGame.cpp)
ovf_web_module(ovf_web_game ovenfrolic)

add_executable(ovf_web_runner main.cpp)
# The runner returns from main when its script ends: the runtime exits then,
# which flushes standard output into the page.
ovf_web_module(ovf_web_runner ovenfrolic-runner -sEXIT_RUNTIME=1
               "SHELL:--preload-file ${OVF_WEB_RESOURCES_DIR}/art-1x@/resources"
               "SHELL:--preload-file ${OVF_WEB_RESOURCES_DIR}/common-later@/resources"
               "SHELL:--preload-file ${OVF_WEB_RESOURCES_DIR}/art-1x-later@/resources")

# The page tests' own modules, beside the page's folder rather than in it:
#   sound-probe.js  one sound of the game's data played looping through the
#                   engine's audio, for the test to pull what the page's
#                   device would play (runner/tools/WebSoundProbe.cpp).
set(OVF_WEB_TEST_OUT ${OVF_WEB_OUT}-tests CACHE PATH "Where the page tests' own modules go")
add_executable(ovf_web_sound_probe tools/WebSoundProbe.cpp)
set_target_properties(ovf_web_sound_probe PROPERTIES OUTPUT_NAME sound-probe SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${OVF_WEB_TEST_OUT}
                      LINK_DEPENDS ${OVF_WEB_RESOURCES_STAMP})
target_link_options(ovf_web_sound_probe PRIVATE ${OVF_WEB_LINK_OPTIONS}
                    "SHELL:--preload-file ${OVF_WEB_RESOURCES_DIR}/common-later@/resources")
target_link_libraries(ovf_web_sound_probe PRIVATE ovf_engine)
add_dependencies(ovf_web_sound_probe web_resources)
