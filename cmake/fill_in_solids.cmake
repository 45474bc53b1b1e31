# Makes OUTPUT from TEMPLATE as configure_file(@ONLY) does, with the lists
# of solids taken from SOLIDS, the solid table as the build writes it out
# (app/solid_list.cpp), and any other variable given with -D. The names are
# plain words, written as they are:
#   @PLENARA_SOLID_KEYS@         1 2 3 4 5
#   @PLENARA_SOLID_KEY_RANGE@    1 to 5
#   @PLENARA_FIRST_SOLID_KEY@, @PLENARA_LAST_SOLID_KEY@
#   @PLENARA_SOLID_NAMES_OR@     tetrahedron, hexahedron (cube), ... or icosahedron
#   @PLENARA_SOLID_NAMES_AND@    the same with "and" before the last
#   @PLENARA_SOLID_SHORT_NAMES@  tetrahedron, cube, ..., icosahedron: the names
#                                they go by where room is short
#   @PLENARA_FIRST_SOLID_SHORT_NAME@  Tetrahedron: the first one's, as written
#   @PLENARA_SOLID_KEYWORDS@     tetrahedron;hexahedron;cube;...; (their words)
#   @PLENARA_SOLID_BUTTONS@      the web page's button of each solid, by its
#                                short name
# Usage: cmake -DSOLIDS=... -DTEMPLATE=... -DOUTPUT=... [-DNAME=VALUE...] -P fill_in_solids.cmake
file(READ ${SOLIDS} list)
string(JSON count LENGTH "${list}" solids)
if(count EQUAL 0)
  message(FATAL_ERROR "${SOLIDS} lists no solids")
endif()
math(EXPR last "${count} - 1")

set(keys "")
set(names "")
set(shortNames "")
set(keywords "")
set(buttons "")
foreach(i RANGE ${last})
  string(JSON key GET "${list}" solids ${i} key)
  string(JSON name GET "${list}" solids ${i} name)
  string(JSON shortName GET "${list}" solids ${i} shortName)
  list(APPEND keys "${key}")
  string(TOLOWER "${name}" lower)
  list(APPEND names "${lower}")
  string(TOLOWER "${shortName}" lowerShort)
  list(APPEND shortNames "${lowerShort}")
  string(REGEX REPLACE "[^a-z0-9]+" ";" words "${lower}")
  foreach(word IN LISTS words)
    if(NOT word STREQUAL "")
      string(APPEND keywords "${word};")
    endif()
  endforeach()
  # The first button is the toolbar's one stop of Tab (web/page.js).
  string(HEX "${key}" code)
  math(EXPR code "0x${code}")
  set(stop "")
  if(i GREATER 0)
    set(stop " tabindex=\"-1\"")
    string(APPEND buttons "\n      ")
  endif()
  string(APPEND buttons "<button type=\"button\" data-code=\"${code}\"${stop}>"
                        "<kbd>${key}</kbd><span class=\"name\">${shortName}</span></button>")
endforeach()

string(JSON PLENARA_FIRST_SOLID_SHORT_NAME GET "${list}" solids 0 shortName)
list(GET keys 0 PLENARA_FIRST_SOLID_KEY)
list(GET keys ${last} PLENARA_LAST_SOLID_KEY)
list(JOIN keys " " PLENARA_SOLID_KEYS)
set(PLENARA_SOLID_KEY_RANGE "${PLENARA_FIRST_SOLID_KEY} to ${PLENARA_LAST_SOLID_KEY}")
list(JOIN shortNames ", " PLENARA_SOLID_SHORT_NAMES)
list(GET names ${last} lastName)
if(count EQUAL 1)
  set(PLENARA_SOLID_NAMES_OR "${lastName}")
  set(PLENARA_SOLID_NAMES_AND "${lastName}")
else()
  list(REMOVE_AT names ${last})
  list(JOIN names ", " allButLast)
  set(PLENARA_SOLID_NAMES_OR "${allButLast} or ${lastName}")
  set(PLENARA_SOLID_NAMES_AND "${allButLast} and ${lastName}")
endif()
set(PLENARA_SOLID_KEYWORDS "${keywords}")
set(PLENARA_SOLID_BUTTONS "${buttons}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
