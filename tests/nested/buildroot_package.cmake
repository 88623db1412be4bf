# SPDX-License-Identifier: MIT
# The Buildroot external tree, contrib/buildroot, in a real Buildroot build
# (docs/testing.md, buildroot_package): ../shared/buildroot/build.sh (Buildroot
# master, offline) runs check-package on the tree (a warning fails), builds the
# package for ppc32 on uClibc-ng with BR2_PACKAGE_LDSHIM_C99_FUNCTIONS, and runs
# programs against staging through pkg-config (the kit's: sinl and powl bit for
# bit the double functions' results). Skipped without the kit or root
# (build.sh installs Debian packages, builds as root). Arguments: every nested
# script's (common.cmake), none of its own.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

ldshim_shared_kit(shared buildroot build.sh "Buildroot")

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
# The kit's C program, and a C++11 one calling every function through std::
# (no_long_double_math's, with the option as the package has it).
file(WRITE ${WORK_DIR}/std_caller.cpp "#define LDSHIM_C99_FUNCTIONS\n"
     "#include \"${CMAKE_CURRENT_LIST_DIR}/no_long_double_math/std_caller.cpp\"\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env "BR_CONFIG=BR2_PACKAGE_LDSHIM=y BR2_PACKAGE_LDSHIM_C99_FUNCTIONS=y"
                        "BR_PROGRAM=${shared}/program.c ${WORK_DIR}/std_caller.cpp"
                        ${shared}/build.sh ${SOURCE_DIR}/contrib/buildroot uclibc ${WORK_DIR}/buildroot
                COMMAND_ECHO STDOUT COMMAND_ERROR_IS_FATAL ANY)

# The library it put in the target exports C99's functions too.
execute_process(COMMAND ${READELF} -W --dyn-syms ${WORK_DIR}/buildroot/output/target/usr/lib/libldshim.so.1
                OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
foreach(symbol sinl@@LDSHIM_1 cbrtl@@LDSHIM_C99_1)
  if(NOT symbols MATCHES " ${symbol}\n")
    message(FATAL_ERROR "the library Buildroot installed exports no ${symbol}")
  endif()
endforeach()

# legal-info lists the package, at the checkout's version, with its license.
file(STRINGS ${SOURCE_DIR}/CMakeLists.txt project REGEX "^project\\(ldshim VERSION ")
string(REGEX REPLACE "^project\\(ldshim VERSION ([0-9.]+).*" "\\1" version "${project}")
set(output ${WORK_DIR}/buildroot/output)
execute_process(COMMAND make -C ${WORK_DIR}/buildroot/buildroot O=${output} legal-info
                OUTPUT_FILE ${WORK_DIR}/legal-info.log ERROR_FILE ${WORK_DIR}/legal-info.log COMMAND_ERROR_IS_FATAL ANY)
file(STRINGS ${output}/legal-info/manifest.csv listed REGEX "^\"ldshim\",")
if(NOT listed MATCHES "^\"ldshim\",\"${version}\",\"MIT\",\"LICENSE\","
   OR NOT EXISTS ${output}/legal-info/licenses/ldshim-${version}/LICENSE)
  message(FATAL_ERROR "legal-info does not list ldshim ${version} with its LICENSE: '${listed}'")
endif()

# The package for Buildroot's own tree, as check-package sees it there.
execute_process(COMMAND ${SOURCE_DIR}/tools/make_release.sh --output-dir ${WORK_DIR}/release
                COMMAND_ECHO STDOUT COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND /usr/bin/python3 ${WORK_DIR}/buildroot/buildroot/utils/check-package --br2-external
                        package/ldshim/Config.in package/ldshim/ldshim.mk package/ldshim/ldshim.hash
                WORKING_DIRECTORY ${WORK_DIR}/release/buildroot
                OUTPUT_VARIABLE checked ERROR_VARIABLE checked COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "check-package on the release's package/ldshim:\n${checked}")
if(NOT checked MATCHES "\n0 warnings generated\n")
  message(FATAL_ERROR "check-package warns on the release's package/ldshim")
endif()

# With glibc, which has the long-double functions, the package is not offered: the kit's defconfig step stops on
# it, and the menu's comment says why.
execute_process(COMMAND ${CMAKE_COMMAND} -E env "BR_CONFIG=BR2_PACKAGE_LDSHIM=y"
                        ${shared}/build.sh ${SOURCE_DIR}/contrib/buildroot glibc ${WORK_DIR}/buildroot-glibc
                OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
message(STATUS "build.sh with glibc:\n${output}")
file(READ ${WORK_DIR}/buildroot-glibc/output/.config config)
if(result EQUAL 0 OR NOT output MATCHES "'BR2_PACKAGE_LDSHIM=y' did not survive"
   OR NOT config MATCHES "\n# ldshim needs a uClibc toolchain w/ C\\+\\+\n")
  message(FATAL_ERROR "with glibc, the package must not be selectable, and the menu must say why")
endif()
