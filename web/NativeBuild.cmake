# In a native build: the web page and the module made by scripts/build-web into this build's web/
# with every build, and installed under share/pomuron/web/. POMURON_WEB_PAGE AUTO builds them where
# emscripten is installed (and never with a sanitizer, whose checks the module cannot carry).
set(POMURON_WEB_PAGE AUTO CACHE STRING "Build and install the web page: ON, OFF or AUTO (where emscripten is)")
set_property(CACHE POMURON_WEB_PAGE PROPERTY STRINGS AUTO ON OFF)
find_program(POMURON_EMCMAKE emcmake)
set(POMURON_WITH_WEB_PAGE OFF)
if(POMURON_WEB_PAGE STREQUAL "ON" OR (POMURON_WEB_PAGE STREQUAL "AUTO" AND POMURON_EMCMAKE AND NOT POMURON_SANITIZE
                                      AND NOT POMURON_FUZZ))
  set(POMURON_WITH_WEB_PAGE ON)
endif()
# Recorded for scripts/check-package, which expects the page in the package only when built.
set(POMURON_WITH_WEB_PAGE ${POMURON_WITH_WEB_PAGE} CACHE INTERNAL "")
if(POMURON_WITH_WEB_PAGE)
  set(web_out ${PROJECT_BINARY_DIR}/web)
  # Its own build folder underneath, whose ninja knows what is up to date; the native table first.
  add_custom_target(pomuron_web_page ALL
    COMMAND ${CMAKE_COMMAND} -E env POMURON_JOBS=2 ${PROJECT_SOURCE_DIR}/scripts/build-web ${PROJECT_BINARY_DIR}
    BYPRODUCTS ${web_out}/pomuron.html ${web_out}/pomuron.js ${web_out}/render.mjs
    COMMENT "Building the WebAssembly module and the web page" USES_TERMINAL)
  add_dependencies(pomuron_web_page pomuron_capi)
  # render.mjs is run as `node render.mjs`: the package needs no node of its own.
  install(FILES ${web_out}/pomuron.html ${web_out}/pomuron.js ${web_out}/render.mjs
    DESTINATION ${CMAKE_INSTALL_DATADIR}/pomuron/web)
endif()
