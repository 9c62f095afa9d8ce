# Makes one installable manual page: copies the page IN to OUT with every ".so man/shared/NAME"
# request replaced by the text of that file (which may not name another), then writes OUT.gz
# with GZIP -9n (no name or time stamp, as Debian wants) when GZIP is given.
# Usage: cmake -DROOT=<source root> -DIN=<page> -DOUT=<page> [-DGZIP=<gzip>] -P assemble.cmake
file(READ ${IN} page)
set(page "\n${page}")  # so that a request on the first line starts with a newline too
string(REGEX MATCHALL "\n\\.so [^\n]*" requests "${page}")
foreach(r ${requests})
  string(REGEX REPLACE "^\n\\.so +" "" name "${r}")
  if(NOT name MATCHES "^man/shared/[A-Za-z0-9_]+\\.roff$" OR NOT EXISTS ${ROOT}/${name})
    message(FATAL_ERROR "${IN}: .so ${name}: not a file under man/shared/")
  endif()
  file(READ ${ROOT}/${name} text)
  if(text MATCHES "(^|\n)\\.so ")
    message(FATAL_ERROR "${ROOT}/${name}: shared text may not pull in other text")
  endif()
  string(REPLACE "${r}\n" "\n${text}" page "${page}")
endforeach()
string(SUBSTRING "${page}" 1 -1 page)
file(WRITE ${OUT} "${page}")
if(GZIP)
  execute_process(COMMAND ${GZIP} -9nc ${OUT} OUTPUT_FILE ${OUT}.gz RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${GZIP} could not compress ${OUT}")
  endif()
endif()
