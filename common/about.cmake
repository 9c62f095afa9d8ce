# suite_about(name [target...]): makes about/<name>/about.hpp in the build tree, the texts
# common/cli.hpp prints for --help and --version, and gives it to the program <name> and to the
# other targets built from its source (test builds of it): the program's name, the suite's name
# and version (project(), the one place they are set) and the first sentence of the DESCRIPTION of
# man/<name>.1 as plain text, so the usage never says other than the page. Configure runs
# again when the page changes, and stops when the sentence holds roff this reader does not
# turn into text.
function(suite_about name)
  set(src ${PROJECT_SOURCE_DIR}/man/${name}.1)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${src})
  set(summary "")
  if(EXISTS ${src})  # man/CMakeLists.txt reports a missing page
    file(STRINGS ${src} lines)
    set(in OFF)
    foreach(l IN LISTS lines)
      if(l MATCHES "^\\.SH")
        if(in)
          break()
        endif()
        if(l STREQUAL ".SH DESCRIPTION")
          set(in ON)
        endif()
      elseif(NOT in)
      elseif(l MATCHES "^\\.(B|I|BR|IR|RB|BI|IB) +(.*)$")  # font macros: their text, no quotes
        string(REPLACE "\"" "" t "${CMAKE_MATCH_2}")
        string(APPEND summary " ${t}")
      elseif(l MATCHES "^\\.")
        if(NOT summary STREQUAL "")
          break()
        endif()
      else()
        string(APPEND summary " ${l}")
        if(l MATCHES "\\.$")
          break()
        endif()
      endif()
    endforeach()
  endif()
  string(STRIP "${summary}" summary)
  foreach(e "\\fB;" "\\fI;" "\\fP;" "\\fR;" "\\&;" "\\-;-" "\\(<=;<=" "\\(>=;>=" "\\(ha;^"
            "\\~; ")
    string(FIND "${e}" ";" at)
    string(SUBSTRING "${e}" 0 ${at} from)
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${e}" ${at} -1 to)
    string(REPLACE "${from}" "${to}" summary "${summary}")
  endforeach()
  if(summary STREQUAL "" OR summary MATCHES "\\\\[^\\\\]|\\)~\"")
    message(FATAL_ERROR "man/${name}.1: the first sentence of DESCRIPTION, \"${summary}\", is "
                        "missing or holds roff that common/about.cmake does not turn into text")
  endif()
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/about/${name}/about.hpp @ONLY CONTENT
"// Made by common/about.cmake from CMakeLists.txt and man/@name@.1: the texts of --help and
// --version (common/cli.hpp).
#pragma once
#include <string_view>
namespace about {
inline constexpr std::string_view name = \"@name@\", suite = \"@PROJECT_NAME@\",
                                  version = \"@PROJECT_VERSION@\", summary = R\"~(@summary@)~\";
}
")
  foreach(t ${name} ${ARGN})
    target_include_directories(${t} PRIVATE ${PROJECT_BINARY_DIR}/about/${name})
  endforeach()
endfunction()
