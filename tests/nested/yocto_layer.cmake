# SPDX-License-Identifier: MIT
# The release's layer (tools/make_release.sh's, from contrib/yocto/meta-ldshim,
# its recipe fetching the tarball) through OpenEmbedded's own tools
# (docs/packaging.md, "Buildroot and Yocto"): ../shared/yocto/check.sh
# (openembedded-core and BitBake of Yocto 5.0.19, offline) runs
# yocto-check-layer, the fetch (sha256sum checked), LIC_FILES_CHKSUM and
# package QA, as written and with PACKAGECONFIG c99 (whose library must export
# C99's functions); on qemuppc (glibc, IBM long double) the recipe's warnings.
# Skipped, saying why, without ../shared/yocto or root (check.sh makes the
# user BitBake runs as). Arguments: every nested script's, no others.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

ldshim_shared_kit(shared yocto check.sh "openembedded-core and BitBake")

file(REMOVE_RECURSE ${WORK_DIR})
execute_process(COMMAND ${SOURCE_DIR}/tools/make_release.sh --output-dir ${WORK_DIR}/release
                COMMAND_ECHO STDOUT COMMAND_ERROR_IS_FATAL ANY)
# The release layer stands alone, as it does beside a release: git finds no
# checkout above it (the build tree's own) for check.sh to copy it from.
execute_process(COMMAND ${CMAKE_COMMAND} -E env GIT_CEILING_DIRECTORIES=${WORK_DIR} YOCTO_PACKAGECONFIGS=c99
                        ${shared}/check.sh ${WORK_DIR}/release/meta-ldshim ${WORK_DIR}/release ${WORK_DIR}/yocto
                COMMAND_ECHO STDOUT OUTPUT_VARIABLE output COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "${output}")
# qemuppc's glibc and IBM long double: the recipe builds, and says in BitBake's output what it would do there.
foreach(reason "TCLIBC is glibc" "long double on powerpc is not binary64")
  if(NOT output MATCHES "WARNING: ldshim-[^ ]* do_configure: ldshim is for a C library [^\n]*; ${reason}")
    message(FATAL_ERROR "no warning from the recipe that ${reason}")
  endif()
endforeach()

file(GLOB library ${WORK_DIR}/yocto/build/tmp-glibc/work/*/ldshim/*/packages-split/ldshim/usr/lib/libldshim.so.1)
execute_process(COMMAND ${READELF} -W --dyn-syms ${library} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
foreach(symbol sinl@@LDSHIM_1 cbrtl@@LDSHIM_C99_1)
  if(NOT symbols MATCHES " ${symbol}\n")
    message(FATAL_ERROR "the library packaged with PACKAGECONFIG c99 (${library}) exports no ${symbol}")
  endif()
endforeach()
