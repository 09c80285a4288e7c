# SPDX-License-Identifier: MIT
# Run by cpack between the install into the package's staging folder and the making of the
# .deb: Debian wants the manual pages and the changelog compressed with gzip -9n (no name, no
# time stamp, so the same sources give the same package).
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")

file(GLOB_RECURSE pages LIST_DIRECTORIES false "${root}/share/man/*.[1-9]")
foreach(page IN LISTS pages)
    execute_process(COMMAND gzip -9nf "${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

# One entry per release; this package is its own upstream, so the file is changelog.gz.
execute_process(COMMAND date -u -R -d "${CPACK_ZBORNIK_RELEASE_DATE} 00:00:00"
    OUTPUT_VARIABLE released OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(doc "${root}/share/doc/${CPACK_PACKAGE_NAME}")
file(WRITE "${doc}/changelog" "${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium

  * First release.

 -- ${CPACK_PACKAGE_CONTACT}  ${released}
")
execute_process(COMMAND gzip -9nf "${doc}/changelog" COMMAND_ERROR_IS_FATAL ANY)
