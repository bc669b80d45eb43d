# SPDX-License-Identifier: BSD-3-Clause
# Run by CPack once it has made the Debian package (CPACK_POST_BUILD_SCRIPTS, cmake/Package.cmake):
# dpkg-deb packs the same control data and files again. CPack writes the archive's members
# with the builder's umask in their modes; dpkg-deb writes them as every Debian package has
# them, with the time stamps of SOURCE_DATE_EPOCH, so that the package is the same bytes on
# every machine.
find_program(vistrel_dpkg_deb dpkg-deb REQUIRED)
foreach(vistrel_deb IN LISTS CPACK_PACKAGE_FILES)
  set(vistrel_tree "${vistrel_deb}.tree")
  file(REMOVE_RECURSE "${vistrel_tree}")
  execute_process(COMMAND "${vistrel_dpkg_deb}" --raw-extract "${vistrel_deb}" "${vistrel_tree}"
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND "${vistrel_dpkg_deb}" --root-owner-group -Zxz -z9 --build "${vistrel_tree}" "${vistrel_deb}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${vistrel_tree}")
endforeach()
