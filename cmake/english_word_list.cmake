# Install step of the Windows zip: puts the English word list in the zip's words folder,
# named american-english01 so that it ends in two digits and the program reads it, with
# the list's copyright and permission notice beside it as Windows text, as that notice
# asks of every copy. Takes ANAGRAMS_ENGLISH_LIST, ANAGRAMS_ENGLISH_LIST_NOTICE and
# ANAGRAMS_WINDOWS_TEXT_DIR (where the converted notice is made) from packaging.cmake.
foreach(file IN ITEMS "${ANAGRAMS_ENGLISH_LIST}" "${ANAGRAMS_ENGLISH_LIST_NOTICE}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "${file} is missing: the Windows zip takes its English word list "
      "and that list's notice from Debian's wamerican package (apt-get install wamerican)")
  endif()
endforeach()

# The file itself, even where the list's path is a link: a zip holds no links.
get_filename_component(list "${ANAGRAMS_ENGLISH_LIST}" REALPATH)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/words" TYPE FILE FILES "${list}"
  RENAME american-english01)

set(INPUT "${ANAGRAMS_ENGLISH_LIST_NOTICE}")
set(OUTPUT "${ANAGRAMS_WINDOWS_TEXT_DIR}/american-english-copyright.txt")
include("${CMAKE_CURRENT_LIST_DIR}/windows_text.cmake")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/words" TYPE FILE FILES "${OUTPUT}")
