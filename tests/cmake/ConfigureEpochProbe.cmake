# SPDX-License-Identifier: BSD-3-Clause
# Configures the probe project (epoch/) in a fresh folder with SOURCE_DATE_EPOCH as EPOCH
# says: "unset", "empty", or a value. Afterwards it must be unset for the first two, and
# the value for the third. The probe is made with the calling tree's generator and build
# tool, the one a machine may have.
if(EPOCH STREQUAL "unset")
  unset(ENV{SOURCE_DATE_EPOCH})
  set(expected unset)
elseif(EPOCH STREQUAL "empty")
  # Defined, with nothing in it.
  set(ENV{SOURCE_DATE_EPOCH} "")
  set(expected unset)
else()
  set(ENV{SOURCE_DATE_EPOCH} "${EPOCH}")
  set(expected "${EPOCH}")
endif()
file(REMOVE_RECURSE "${PROBE_BINARY}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${PROBE_SOURCE} -B ${PROBE_BINARY} -G ${GENERATOR}
    -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -DVISTREL_SOURCE_DIR=${VISTREL_SOURCE_DIR}
    -DVISTREL_EXPECTED_EPOCH=${expected}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the probe project failed (${status}) with SOURCE_DATE_EPOCH ${EPOCH}")
endif()
