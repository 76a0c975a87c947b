# What `cmake --install` puts where, and the packages `cmake --build BUILD --target package`
# makes from it: on Linux a Debian package, in the Windows cross build a zip that unpacks
# into a folder ready to run. The version everywhere is the project's.

set(ANAGRAMS_MAINTAINER "The anagrams authors <anagrams@example.org>"
  CACHE STRING "Maintainer named in the Debian package and its changelog")

# The manual page carries the version in its footer.
configure_file(${PROJECT_SOURCE_DIR}/anagrams.1.in ${PROJECT_BINARY_DIR}/anagrams.1 @ONLY)

if(WIN32)
  # Everything in one folder: anagrams.exe beside its readme for Windows users and its
  # licence; a real English word list in words\ and the sample list in examples\, each
  # folder apart, since the program reads every list of the folder it runs in. The Linux
  # README and manual page stay out: their commands are for Debian.
  set(windows_text ${PROJECT_BINARY_DIR}/windows-text)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/README-windows.txt.in ${windows_text}/README.txt
    @ONLY NEWLINE_STYLE CRLF)
  add_custom_command(OUTPUT ${windows_text}/LICENSE.txt
    COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_SOURCE_DIR}/LICENSE -DOUTPUT=${windows_text}/LICENSE.txt
            -P ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake)
  add_custom_target(windows_documents ALL DEPENDS ${windows_text}/LICENSE.txt)

  # The English list is the american-english list of Debian's wamerican package, taken
  # when the zip is made (an ordinary build does not need it) and checked first, so that
  # a missing package stops the zip before anything is put in place.
  set(ANAGRAMS_ENGLISH_LIST /usr/share/dict/american-english
    CACHE FILEPATH "English word list the Windows zip ships (Debian: wamerican)")
  set(ANAGRAMS_ENGLISH_LIST_NOTICE /usr/share/doc/wamerican/copyright
    CACHE FILEPATH "Copyright and permission notice of that list")
  install(CODE "
    set(ANAGRAMS_ENGLISH_LIST \"${ANAGRAMS_ENGLISH_LIST}\")
    set(ANAGRAMS_ENGLISH_LIST_NOTICE \"${ANAGRAMS_ENGLISH_LIST_NOTICE}\")
    set(ANAGRAMS_WINDOWS_TEXT_DIR \"${windows_text}\")")
  install(SCRIPT ${PROJECT_SOURCE_DIR}/cmake/english_word_list.cmake)

  install(TARGETS anagrams RUNTIME DESTINATION .)
  install(FILES ${windows_text}/README.txt ${windows_text}/LICENSE.txt DESTINATION .)
  install(FILES examples/words01 DESTINATION examples)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-win64)
else()
  include(GNUInstallDirs)
  # Debian's layout: the manual page and the changelog compressed, without a time stamp
  # so that two builds give the same bytes.
  configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/doc/changelog @ONLY)
  set(compressed ${PROJECT_BINARY_DIR}/compressed)
  add_custom_command(OUTPUT ${compressed}/anagrams.1.gz ${compressed}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${compressed}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/anagrams.1 ${PROJECT_BINARY_DIR}/doc/changelog ${compressed}
    COMMAND gzip -9nf ${compressed}/anagrams.1 ${compressed}/changelog
    DEPENDS ${PROJECT_BINARY_DIR}/anagrams.1 ${PROJECT_BINARY_DIR}/doc/changelog)
  add_custom_target(compressed_documents ALL DEPENDS ${compressed}/anagrams.1.gz ${compressed}/changelog.gz)

  install(TARGETS anagrams RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # A stripped install (`--strip`, and the package) also drops the compiler's notes, as
  # Debian's own packaging does.
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/anagrams\")
    endif()")
  install(FILES ${compressed}/anagrams.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES packaging/copyright ${compressed}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES examples/words01 DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

  # Hardened as Debian builds its own programs: the C library's checked variants where a
  # buffer's size is known, and the table of linked functions resolved at start, then
  # made read-only.
  foreach(target anagrams_core anagrams)
    target_compile_definitions(${target} PRIVATE
      $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  endforeach()
  target_link_options(anagrams PRIVATE LINKER:-z,relro,-z,now)

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ANAGRAMS_MAINTAINER})
  set(CPACK_DEBIAN_PACKAGE_SECTION text)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # Depends from the libraries the program really links (dpkg-shlibdeps, in dpkg-dev).
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The program ships only a small sample list; wamerican brings the American English
  # list that the README and the manual page show it on.
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS wamerican)
endif()

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The anagrams authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find one-word, two-word and three-word anagrams")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "anagrams reads the word lists of the current folder and prints, for each\n"
  "query word, the words made of exactly its letters, then every way of\n"
  "dividing its letters into two dictionary words, then into three. Words are\n"
  "indexed by their letters in ascending order, so even a long report comes\n"
  "quickly.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")
include(CPack)
