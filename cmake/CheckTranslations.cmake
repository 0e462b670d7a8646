# Fails when a text of the window has no finished translation: runs lupdate over the sources
# into a scratch copy of the translation file (so that nothing in the source tree changes) and
# names every message whose translation is unfinished or empty.
#   cmake -DLUPDATE=... -DTS=pomuron_en.ts -DSCRATCH=... -DSOURCES_FILE=... -DSTAMP=... -P CheckTranslations.cmake
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${SOURCES_FILE} sources)

# A Japanese text that does not go through the translation is one that lupdate never sees: every
# line with a string literal holding other than ASCII says tr(, translate( or QT_TRANSLATE_NOOP(
# (or NOOP3(), or is marked "not translated" (a language's own name).
set(bare "")
foreach(source ${sources})
  file(STRINGS ${source} lines ENCODING UTF-8)
  foreach(line IN LISTS lines)
    string(STRIP "${line}" stripped)
    if(stripped MATCHES "^//")
      continue()
    endif()
    # A comment at the end of the line may quote a text.
    string(REGEX REPLACE " // .*$" "" code "${line}")
    if(code MATCHES "\"[^\"]*[^ -~][^\"]*\"" AND NOT code MATCHES "tr\\(|translate\\(|QT_TRANSLATE_NOOP3?\\("
       AND NOT line MATCHES "// not translated")
      string(APPEND bare "\n  ${source}: ${stripped}")
    endif()
  endforeach()
endforeach()
if(bare)
  message(FATAL_ERROR "These Japanese texts of the window do not go through the translation "
    "(tr, QCoreApplication::translate or QT_TRANSLATE_NOOP):${bare}")
endif()

configure_file(${TS} ${SCRATCH} COPYONLY)
execute_process(COMMAND ${LUPDATE} -silent -source-language ja -target-language en -no-obsolete
    -locations none ${sources} -ts ${SCRATCH}
  RESULT_VARIABLE rc OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lupdate failed:\n${output}")
endif()
file(READ ${SCRATCH} ts)
set(missing "")
set(at 0)
while(TRUE)
  string(SUBSTRING "${ts}" ${at} -1 rest)
  string(FIND "${rest}" "<message" start)
  if(start EQUAL -1)
    break()
  endif()
  string(SUBSTRING "${rest}" ${start} -1 rest)
  string(FIND "${rest}" "</message>" end)
  string(SUBSTRING "${rest}" 0 ${end} block)
  math(EXPR at "${at} + ${start} + ${end} + 10")
  if(block MATCHES "type=\"unfinished\"" OR block MATCHES "<translation></translation>"
     OR block MATCHES "<translation/>")
    string(REGEX MATCH "<source>([^<]*)</source>" source "${block}")
    string(APPEND missing "\n  ${CMAKE_MATCH_1}")
  endif()
endwhile()
if(missing)
  message(FATAL_ERROR "These texts of the window have no English translation in ${TS} "
    "(update it with the pomuron_ui_lupdate target, then translate them):${missing}")
endif()
file(TOUCH ${STAMP})
