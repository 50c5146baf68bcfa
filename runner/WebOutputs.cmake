# The browser build's outputs, into OVF_WEB_OUT (build/web by default), each a
# .js loader, its .wasm and a .data holding /resources:
#   ovenfrolic.js         the game, started by the page (web/)
#   ovenfrolic-runner.js  the headless script runner, for the page tests: the
#                         page writes the script into the virtual file system
#                         and passes --headless --script FILE --seed N in
#                         Module.arguments; the trace goes to Module.print.
# Both read a global `Module` set up by the page (canvas, arguments, print).
set(OVF_WEB_OUT ${PROJECT_SOURCE_DIR}/build/web CACHE PATH "Where the page's modules go")

# SDL's audio resumes the page's audio context on the first gesture with
# these. Their names start with $, which CMake's link line would double: they
# go through a file.
set(OVF_WEB_LIBRARY_FUNCS ${CMAKE_CURRENT_BINARY_DIR}/library-funcs.json)
file(WRITE ${OVF_WEB_LIBRARY_FUNCS} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set(OVF_WEB_LINK_OPTIONS
    -sALLOW_MEMORY_GROWTH=1
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${OVF_WEB_LIBRARY_FUNCS}
    "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
    --preload-file ${OVF_WEB_RESOURCES_DIR}@/resources)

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
ovf_web_module(ovf_web_runner ovenfrolic-runner -sEXIT_RUNTIME=1)
