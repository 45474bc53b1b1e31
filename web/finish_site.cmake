# Run by the build once the program and the page's files are in SITE: the
# service worker from TEMPLATE, with OFFLINE_FILES (separated by commas) to
# keep and a version made from their contents; then a .gz copy (GZIP) and,
# where BROTLI is given, a .br copy of every file a server may send
# compressed, each as new as the build (a server takes an older copy for
# another build's). Last, every file of the site is made readable by
# everyone and every folder open to everyone, whatever the umask and the
# tools made them, so that a web server running as another user can serve
# them; only their owner may change them.
string(REPLACE "," ";" OFFLINE_FILES "${OFFLINE_FILES}")
set(contents "")
set(listed "")
foreach(file IN LISTS OFFLINE_FILES)
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND contents "${file} ${digest}\n")
  if(file STREQUAL "index.html")
    set(file "./")
  endif()
  list(APPEND listed "\"${file}\"")
endforeach()
string(SHA256 VERSION "${contents}")
string(SUBSTRING ${VERSION} 0 16 VERSION)
list(JOIN listed ", " FILES)
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)

file(GLOB_RECURSE compressible RELATIVE ${SITE} ${SITE}/*.html ${SITE}/*.css ${SITE}/*.js ${SITE}/*.wasm
     ${SITE}/*.webmanifest ${SITE}/*.txt)
foreach(file IN LISTS compressible)
  execute_process(COMMAND ${GZIP} -9 -n -c ${SITE}/${file} OUTPUT_FILE ${SITE}/${file}.gz COMMAND_ERROR_IS_FATAL ANY)
  if(BROTLI)
    execute_process(COMMAND ${BROTLI} -q 11 -f -n -o ${SITE}/${file}.br ${SITE}/${file} COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()

file(CHMOD_RECURSE ${SITE} FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
