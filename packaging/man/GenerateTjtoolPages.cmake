# Writes the manual pages of tjtool from their sources, with the commands the
# program itself lists (tjtool without arguments): all of them into the
# English page, and those without an entry of their own into the Chinese one.
# Usage: cmake -DTJTOOL=... -DSOURCE=<page.in> -DOUTPUT=<page> -DMODE=all|missing -P GenerateTjtoolPages.cmake

execute_process(COMMAND ${TJTOOL} OUTPUT_QUIET ERROR_VARIABLE listing)
string(REPLACE "\n" ";" lines "${listing}")
file(READ ${SOURCE} page)

# Text for a roff text line: backslashes, hyphens and a leading dot escaped.
function(roff_text text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} "\\&${text}" PARENT_SCOPE)
endfunction()

set(entries "")
set(usage "")
foreach(line IN LISTS lines)
  if(line MATCHES "^  tjtool (.+)$")
    set(usage "${CMAKE_MATCH_1}")
  elseif(usage AND line MATCHES "^      (.+)$")
    set(summary "${CMAKE_MATCH_1}")
    string(REGEX MATCH "^[^ ]+" name "${usage}")
    if(MODE STREQUAL "all" OR NOT page MATCHES "\\.\\\\\" command: ${name}\n")
      roff_text("tjtool ${usage}" u)
      roff_text("${summary}" s)
      string(APPEND entries ".TP\n\\fB${u}\\fR\n${s}\n")
    endif()
    set(usage "")
  endif()
endforeach()
if(MODE STREQUAL "all" AND entries STREQUAL "")
  message(FATAL_ERROR "${TJTOOL} listed no commands")
endif()
if(MODE STREQUAL "all")
  string(REPLACE "@COMMANDS@\n" "${entries}" page "${page}")
else()
  if(entries)
    set(entries ".SS 其他命令\n（以下说明取自程序本身。）\n${entries}")
  endif()
  string(REPLACE "@OTHER_COMMANDS@\n" "${entries}" page "${page}")
endif()
file(WRITE ${OUTPUT} "${page}")
