# Writes OUT, the gzip -9n form of IN; with MANPAGE, the page's UTF-8 is first turned into
# groff escapes (preconv), so that the installed page reads the same under any locale.
#   cmake -DIN=... -DOUT=... [-DMANPAGE=ON -DPRECONV=/usr/bin/preconv] -P CompressFile.cmake
set(source ${IN})
if(MANPAGE)
  get_filename_component(plain ${OUT} NAME_WLE)
  get_filename_component(folder ${OUT} DIRECTORY)
  set(source ${folder}/${plain})
  if(PRECONV)
    execute_process(COMMAND ${PRECONV} -e utf-8 ${IN} OUTPUT_VARIABLE page RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "preconv failed on ${IN}")
    endif()
    # preconv names its input on a first ".lf" line: a path of the build machine.
    string(REGEX REPLACE "^\\.lf [^\n]*\n" "" page "${page}")
  else()
    file(READ ${IN} page)
  endif()
  file(WRITE ${source} "${page}")
endif()
execute_process(COMMAND gzip -9nc ${source} OUTPUT_FILE ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${source}")
endif()
