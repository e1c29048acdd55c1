# Run by CPack on the package's staging tree before it is packed: Debian keeps manual pages and
# changelogs compressed, without a time stamp in the gzip header (gzip -9n), so that the same
# sources give the same package. Every manual page installed is compressed, whoever installs it.
find_program(GZIP gzip REQUIRED)
file(GLOB_RECURSE compressed LIST_DIRECTORIES false
     "${CPACK_TEMPORARY_DIRECTORY}/*/share/man/man*/*"
     "${CPACK_TEMPORARY_DIRECTORY}/*/share/doc/*/changelog")
list(FILTER compressed EXCLUDE REGEX "\\.gz$")
foreach(file ${compressed})
  execute_process(COMMAND ${GZIP} -9nf ${file} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "cannot compress ${file}")
  endif()
endforeach()
