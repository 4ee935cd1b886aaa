# cmake -DTS_FILE=<file.ts> -P ts_identity.cmake
#
# Makes a translation file a complete identity translation: every unfinished <translation>
# (empty or not) becomes a copy of its message's <source>, as written (escapes, line breaks and
# <byte value="xd"/> included). Entries already finished stay as they are.
cmake_minimum_required(VERSION 3.20)

if(NOT TS_FILE OR NOT EXISTS "${TS_FILE}")
  message(FATAL_ERROR "ts_identity: TS_FILE not given or missing: '${TS_FILE}'")
endif()

file(READ "${TS_FILE}" rest)
set(out "")
set(filled 0)
while(TRUE)
  string(FIND "${rest}" "<source>" source_start)
  if(source_start EQUAL -1)
    break()
  endif()
  math(EXPR text_start "${source_start} + 8")
  string(SUBSTRING "${rest}" 0 ${text_start} head)
  string(APPEND out "${head}")
  string(SUBSTRING "${rest}" ${text_start} -1 rest)

  string(FIND "${rest}" "</source>" source_end)
  if(source_end EQUAL -1)
    message(FATAL_ERROR "ts_identity: <source> without end in ${TS_FILE}")
  endif()
  string(SUBSTRING "${rest}" 0 ${source_end} source)
  string(APPEND out "${source}")
  string(SUBSTRING "${rest}" ${source_end} -1 rest)

  # The translation that belongs to this source: the next <translation after it.
  string(FIND "${rest}" "<translation" tr_start)
  if(tr_start EQUAL -1)
    break()
  endif()
  string(SUBSTRING "${rest}" 0 ${tr_start} between)
  string(APPEND out "${between}")
  string(SUBSTRING "${rest}" ${tr_start} -1 rest)

  # Its end: "/>" of an empty element or "</translation>".
  string(FIND "${rest}" ">" tag_end)
  math(EXPR before_tag_end "${tag_end} - 1")
  string(SUBSTRING "${rest}" ${before_tag_end} 1 slash)
  if(slash STREQUAL "/")
    math(EXPR element_length "${tag_end} + 1")
  else()
    string(FIND "${rest}" "</translation>" close)
    if(close EQUAL -1)
      message(FATAL_ERROR "ts_identity: <translation> without end in ${TS_FILE}")
    endif()
    math(EXPR element_length "${close} + 14")
  endif()
  math(EXPR open_length "${tag_end} + 1")
  string(SUBSTRING "${rest}" 0 ${open_length} open_tag)
  string(SUBSTRING "${rest}" 0 ${element_length} element)
  string(SUBSTRING "${rest}" ${element_length} -1 rest)

  if(open_tag MATCHES "type=\"unfinished\"")
    string(APPEND out "<translation>${source}</translation>")
    math(EXPR filled "${filled} + 1")
  else()
    string(APPEND out "${element}")
  endif()
endwhile()
string(APPEND out "${rest}")

if(filled GREATER 0)
  file(WRITE "${TS_FILE}" "${out}")
endif()
message(STATUS "ts_identity: ${filled} German entries set to their source")
