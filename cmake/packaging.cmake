# What `cmake --install` puts where, and the packages `cmake --build BUILD --target package`
# makes from it: on Linux a Debian package, in the Windows cross build a zip that unpacks
# into a folder ready to run. The version everywhere is the project's.

set(ANAGRAMS_MAINTAINER "The anagrams authors <anagrams@example.org>"
  CACHE STRING "Maintainer named in the Debian package and its changelog")

# The manual page carries the version in its footer.
configure_file(${PROJECT_SOURCE_DIR}/anagrams.1.in ${PROJECT_BINARY_DIR}/anagrams.1 @ONLY)

if(WIN32)
  # Everything in one folder: anagrams.exe beside its documents, and the sample list in
  # a folder of its own, since the program reads every list of the folder it runs in.
  set(windows_text ${PROJECT_BINARY_DIR}/windows-text)
  set(windows_documents ${windows_text}/README.md ${windows_text}/LICENSE.txt)
  foreach(name README.md LICENSE)
    set(input ${PROJECT_SOURCE_DIR}/${name})
    string(REPLACE "LICENSE" "LICENSE.txt" output_name ${name})
    add_custom_command(OUTPUT ${windows_text}/${output_name}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${windows_text}/${output_name}
              -P ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake
      DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake)
  endforeach()

  find_program(ANAGRAMS_GROFF groff)
  if(ANAGRAMS_GROFF)
    list(APPEND windows_documents ${windows_text}/manual.txt)
    add_custom_command(OUTPUT ${windows_text}/manual.txt
      COMMAND ${CMAKE_COMMAND} -DINPUT=${PROJECT_BINARY_DIR}/anagrams.1
              -DOUTPUT=${windows_text}/manual.txt -DGROFF=${ANAGRAMS_GROFF}
              -P ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake
      DEPENDS ${PROJECT_BINARY_DIR}/anagrams.1 ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake)
  else()
    install(CODE "message(FATAL_ERROR \"groff is missing (Debian: groff-base); it renders the manual for the zip\")")
  endif()
  add_custom_target(windows_documents ALL DEPENDS ${windows_documents})

  install(TARGETS anagrams RUNTIME DESTINATION .)
  install(FILES ${windows_documents} DESTINATION .)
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
