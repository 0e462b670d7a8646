# Puts the module's script into the page where it says @POMURON_MODULE@, and the list of examples
# where it says @POMURON_EXAMPLES@.
# Usage: cmake -DPAGE=pomuron.html -DMODULE=pomuron.js -DEXAMPLES=examples.txt -DOUT=page.html -P EmbedModule.cmake
file(READ ${PAGE} page)
file(READ ${MODULE} module)
file(READ ${EXAMPLES} examples)
string(REPLACE "@POMURON_EXAMPLES@" "${examples}" page "${page}")
# A script's text ends at the first "</script": the module holds none, and must not.
string(FIND "${module}" "</script" closing)
if(NOT closing EQUAL -1)
  message(FATAL_ERROR "${MODULE} holds </script and cannot stand inside the page")
endif()
string(REPLACE "@POMURON_MODULE@" "${module}" page "${page}")
file(WRITE ${OUT} "${page}")
