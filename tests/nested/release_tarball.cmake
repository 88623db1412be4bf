# SPDX-License-Identifier: MIT
# The release tarball of HEAD (tools/make_release.sh; docs/testing.md,
# release_tarball): made twice, the same bytes and files; exactly HEAD's files;
# what goes upstream beside it; a package build from it unpacked alone.
# A checkout git refuses as another user's is trusted; one it cannot read
# skips the test, saying why (ldshim_readable_checkout, common.cmake).
# Its own argument, beside the target's (target_script.cmake): GIT.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/target_script.cmake)

ldshim_readable_checkout(${GIT})
file(REMOVE_RECURSE ${WORK_DIR})

foreach(copy first second)
  run(${SOURCE_DIR}/tools/make_release.sh --output-dir ${WORK_DIR}/${copy})
endforeach()
file(GLOB tarball RELATIVE ${WORK_DIR}/first ${WORK_DIR}/first/ldshim-*.tar.gz)
if(NOT tarball MATCHES "^ldshim-([0-9.]+)\\.tar\\.gz$")
  message(FATAL_ERROR "the release directory holds no one ldshim-<version>.tar.gz: ${tarball}")
endif()
set(version ${CMAKE_MATCH_1})
set(name ldshim-${version})
file(GLOB_RECURSE made RELATIVE ${WORK_DIR}/first ${WORK_DIR}/first/*)
file(GLOB_RECURSE made_again RELATIVE ${WORK_DIR}/second ${WORK_DIR}/second/*)
if(NOT made STREQUAL made_again)
  message(FATAL_ERROR "made twice from the same commit, the files differ: '${made}' and '${made_again}'")
endif()
foreach(file ${made})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/first/${file} ${WORK_DIR}/second/${file}
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "made twice from the same commit, ${file} differs")
  endif()
endforeach()
file(SHA256 ${WORK_DIR}/first/${tarball} hash)
file(READ ${WORK_DIR}/first/${tarball}.sha256 hash_line)
if(NOT hash_line STREQUAL "${hash}  ${tarball}\n")
  message(FATAL_ERROR "${tarball}.sha256 says '${hash_line}', not the tarball's hash ${hash}")
endif()
list(JOIN made " " made_list)
message(STATUS "made twice, the same bytes: ${hash}  ${tarball}; the same files: ${made_list}")

# What goes upstream, beside it (buildroot_package and yocto_layer build it):
# the version, the tarball's and LICENSE's hashes, the tarball downloaded.
execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} show HEAD:LICENSE OUTPUT_VARIABLE license COMMAND_ERROR_IS_FATAL ANY)
string(SHA256 license_sha256 "${license}")
string(MD5 license_md5 "${license}")
# expect_lines(<file> <regular expression>...): each matches a whole line of the file.
function(expect_lines file)
  file(READ ${WORK_DIR}/first/${file} text)
  foreach(line ${ARGN})
    if(NOT "\n${text}" MATCHES "\n${line}\n")
      message(FATAL_ERROR "${file} has no line '${line}':\n${text}")
    endif()
  endforeach()
  if(text MATCHES "EXTERNALSRC|SITE_METHOD = local")
    message(FATAL_ERROR "${file} builds a checkout, not the tarball:\n${text}")
  endif()
endfunction()
string(REPLACE "." "\\." escaped_name ${name})
expect_lines(buildroot/package/ldshim/ldshim.hash "sha256  ${hash}  ${escaped_name}\\.tar\\.gz"
             "sha256  ${license_sha256}  LICENSE")
expect_lines(buildroot/package/ldshim/ldshim.mk "LDSHIM_VERSION = ${version}" "LDSHIM_SITE = [^ ]+"
             "LDSHIM_LICENSE_FILES = LICENSE")
expect_lines(meta-ldshim/recipes-support/ldshim/ldshim_${version}.bb "SRC_URI = \"[^ ]+/\\\${BP}\\.tar\\.gz\""
             "SRC_URI\\[sha256sum\\] = \"${hash}\"" "LIC_FILES_CHKSUM = \"file://LICENSE[;]md5=${license_md5}\"")
foreach(file buildroot/external.desc buildroot/package/ldshim/Config.in meta-ldshim/conf/layer.conf meta-ldshim/README.md)
  if(NOT EXISTS ${WORK_DIR}/first/${file})
    message(FATAL_ERROR "the release directory has no ${file}")
  endif()
endforeach()
message(STATUS "beside it, Buildroot's package and the recipe of ${name}, with its hash and LICENSE's")

# Exactly the tracked files (the directories aside), each under the prefix.
execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} ls-tree -r --name-only HEAD
                OUTPUT_VARIABLE tracked OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" tracked "${tracked}")
list(TRANSFORM tracked PREPEND ${name}/)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tzf ${WORK_DIR}/first/${tarball}
                OUTPUT_VARIABLE members OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" members "${members}")
list(FILTER members EXCLUDE REGEX "/$")
list(SORT tracked)
list(SORT members)
if(NOT members STREQUAL tracked)
  set(extra ${members})
  list(REMOVE_ITEM extra ${tracked})
  set(missing ${tracked})
  list(REMOVE_ITEM missing ${members})
  message(FATAL_ERROR "the tarball is not the tracked files: it adds '${extra}' and lacks '${missing}'")
endif()
list(LENGTH members count)
message(STATUS "${count} members, the files HEAD tracks")

# A package build from the unpacked tarball alone.
set(unpacked ${WORK_DIR}/unpacked)
file(MAKE_DIRECTORY ${unpacked})
run(${CMAKE_COMMAND} -E chdir ${unpacked} ${CMAKE_COMMAND} -E tar xzf ${WORK_DIR}/first/${tarball})
set(source ${unpacked}/${name})
set(build ${WORK_DIR}/build)
set(staging ${WORK_DIR}/staging)
# git run anywhere below WORK_DIR finds no repository (the build tree's own is above it).
set(no_repository ${CMAKE_COMMAND} -E env GIT_CEILING_DIRECTORIES=${WORK_DIR} --unset=GIT_DIR --unset=GIT_WORK_TREE)
run(${no_repository} ${CMAKE_COMMAND} -S ${source} -B ${build} ${target_configure_args}
    -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR=lib)
run(${no_repository} ${CMAKE_COMMAND} --build ${build})
run(${no_repository} ${CMAKE_COMMAND} -E env DESTDIR=${staging} ${CMAKE_COMMAND} --install ${build})
if(NOT EXISTS ${staging}/usr/share/doc/ldshim/LICENSE)
  message(FATAL_ERROR "the package build installs no share/doc/ldshim/LICENSE")
endif()

set(consumer ${WORK_DIR}/consumer)
run(${no_repository} ${CMAKE_COMMAND} -S ${source}/examples/consumer -B ${consumer} ${target_configure_args}
    -Dldshim_DIR=${staging}/usr/lib/cmake/ldshim)
run(${no_repository} ${CMAKE_COMMAND} --build ${consumer})
expect_needed(${consumer}/consumer libldshim.so.1 TRUE)
run_on_target(ignored ${consumer}/consumer ${staging}/usr/lib)
