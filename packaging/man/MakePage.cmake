# Writes one manual page, compressed as Debian compresses them.
#   tjtool's pages get the commands the program itself lists (tjtool without
#   arguments): all of them in the English page (MODE all), those without an
#   entry of their own in the Chinese one (MODE missing; entries are marked
#   by a "command:" comment).
#   Chinese pages (CJK ON) go through cjk-breaks: roff breaks lines only at
#   spaces, and Chinese has none.
# Usage: cmake -DSOURCE= -DOUTPUT= [-DTJTOOL= -DMODE=all|missing] [-DCJK=ON] -DGZIP= -P MakePage.cmake

file(READ ${SOURCE} page)

# Text for a roff text line: backslashes, hyphens and a leading dot escaped.
function(roff_text text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} "\\&${text}" PARENT_SCOPE)
endfunction()

if(TJTOOL)
  execute_process(COMMAND ${TJTOOL} OUTPUT_QUIET ERROR_VARIABLE listing)
  string(REPLACE "\n" ";" lines "${listing}")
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
  if(MODE STREQUAL "all")
    if(entries STREQUAL "")
      message(FATAL_ERROR "${TJTOOL} listed no commands")
    endif()
    string(REPLACE "@COMMANDS@\n" "${entries}" page "${page}")
  else()
    if(entries)
      set(entries ".SS 其他命令\n（以下说明取自程序本身。）\n${entries}")
    endif()
    string(REPLACE "@OTHER_COMMANDS@\n" "${entries}" page "${page}")
  endif()
endif()

get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(WRITE ${OUTPUT} "${page}")
if(CJK)
  find_program(PERL perl REQUIRED)
  file(RENAME ${OUTPUT} ${OUTPUT}.plain)
  execute_process(COMMAND ${PERL} ${CMAKE_CURRENT_LIST_DIR}/cjk-breaks
                  INPUT_FILE ${OUTPUT}.plain OUTPUT_FILE ${OUTPUT} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE ${OUTPUT}.plain)
endif()
execute_process(COMMAND ${GZIP} -9nkf ${OUTPUT} COMMAND_ERROR_IS_FATAL ANY)
