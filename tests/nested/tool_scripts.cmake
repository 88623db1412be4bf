# SPDX-License-Identifier: MIT
# The scripts of tools/ fail when they fail, case by case (docs/testing.md,
# tool_scripts), with stand-ins first on PATH for what they run (cmake,
# ctest, apt-get, the analysers), so no case builds, installs or analyses
# anything; record_abi.sh and static_program_size.sh give their usage before
# anything is built or removed. Arguments: every nested script's, no others.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

file(REMOVE_RECURSE ${WORK_DIR})
set(bin ${WORK_DIR}/bin)
set(log ${WORK_DIR}/log)
# stand_in(<name> <bash script>): a program of that name in ${bin}, the
# script's @log@ and @CMAKE_COMMAND@ replaced by their values.
function(stand_in name script)
  string(CONFIGURE "#!/bin/bash\n${script}" script @ONLY)
  file(WRITE ${bin}/${name} "${script}")
  file(CHMOD ${bin}/${name} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()
# cmake as FAKE_CMAKE says: as CMake 3.18 is, with a CMakePresets.json that
# does not parse, listing no presets, listing default (and default-quick) and
# configuring it without (good) or with a compile database (configures), with
# no target table, or the real one.
stand_in(cmake [=[
case "${FAKE_CMAKE}" in
  old) echo "CMake Error: The source directory \"$PWD/$1\" does not exist." >&2; exit 1 ;;
  unparsable) echo 'CMake Error: Could not read presets from .: JSON parse error' >&2; exit 1 ;;
  no-targets) echo '{"targets": []}'; exit 0 ;;
  real) exec "@CMAKE_COMMAND@" "$@" ;;
esac
case "$1" in
  --list-presets=*)
    [[ ${FAKE_CMAKE} != empty ]] || exit 0
    kind=${1#--list-presets=}
    printf 'Available %s presets:\n\n' "${kind}"
    if [[ ${kind} == test ]]; then echo '  "default-quick" - quick'; else echo '  "default"       - Default'; fi ;;
  --preset)
    echo "cmake $*" >>"@log@"
    if [[ ${FAKE_CMAKE} == configures ]]; then mkdir -p "build/$2" && echo '[]' >"build/$2/compile_commands.json"; fi ;;
esac
exit 0
]=])
# ctest as FAKE_CTEST says: a test skipped, none registered (failing, as
# ctest does, with --no-tests=error), or all passed.
stand_in(ctest [=[
case "${FAKE_CTEST:-}" in
  skipped) printf 'The following tests did not run:\n\t 28 - yocto_layer (Skipped)\n'; exit 0 ;;
  none) echo 'No tests were found!!!'; [[ " $* " != *' --no-tests=error '* ]] || exit 8; exit 0 ;;
esac
echo '100% tests passed'
]=])
foreach(program apt-get clang-tidy cppcheck python3)
  stand_in(${program} "echo \"${program} $*\" >>\"@log@\"\n")
endforeach()

# expect_run(<name> <exit status> <regular expression> <NAME=value>... -- <command>...):
# expect_exit() (common.cmake) of the command, with the stand-ins first on
# PATH and the environment settings given.
function(expect_run name status expression)
  expect_exit("${name}" "${status}" "${expression}" COMMAND ${CMAKE_COMMAND} -E env PATH=${bin}:$ENV{PATH} ${ARGN})
  message(STATUS "${name}: ${status}, as it should")
endfunction()
# sandbox(<script>): a tree of its own, with build/default, holding a copy
# of that script of tools/ and a lint.sh that passes (unless it is the
# copy); sets tree.
function(sandbox script)
  set(tree ${WORK_DIR}/tree-${script})
  file(MAKE_DIRECTORY ${tree}/tools ${tree}/build/default)
  file(WRITE ${tree}/tools/lint.sh "#!/bin/sh\n")
  file(CHMOD ${tree}/tools/lint.sh PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  file(COPY_FILE ${SOURCE_DIR}/tools/${script} ${tree}/tools/${script})
  set(tree ${tree} PARENT_SCOPE)
endfunction()

sandbox(run_tests.sh)
set(run_tests ${tree}/tools/run_tests.sh)
expect_run("run_tests.sh --quick, CMake 3.18" 1 "cannot list the test presets" FAKE_CMAKE=old -- ${run_tests} --quick)
expect_run("run_tests.sh, CMake 3.18" 1 "cannot list the workflow presets" FAKE_CMAKE=old -- ${run_tests})
expect_run("run_tests.sh --quick, presets unparsable" 1 "cannot list the test presets" FAKE_CMAKE=unparsable
           -- ${run_tests} --quick)
expect_run("run_tests.sh --quick, no presets" 1 "lists no test presets" FAKE_CMAKE=empty -- ${run_tests} --quick)
expect_run("run_tests.sh --release, no presets" 1 "lists no workflow presets" FAKE_CMAKE=empty -- ${run_tests} --release)
expect_run("run_tests.sh --relase" 2 "unknown arguments: --relase\nusage: " FAKE_CMAKE=good -- ${run_tests} --relase)
expect_run("run_tests.sh --quick --release" 2 "unknown arguments" FAKE_CMAKE=good -- ${run_tests} --quick --release)
expect_run("run_tests.sh --release, the release test skipped" 1 "FAILED: release tests" FAKE_CMAKE=good
           FAKE_CTEST=skipped -- ${run_tests} --release)
expect_run("run_tests.sh --release, no release test" 1 "FAILED: release tests" FAKE_CMAKE=good FAKE_CTEST=none
           -- ${run_tests} --release)
expect_run("run_tests.sh --release, all passed" 0 "All passed: default and static analysis" FAKE_CMAKE=good
           -- ${run_tests} --release)
expect_run("run_tests.sh --quick, all passed" 0 "=== default-quick ===" FAKE_CMAKE=good -- ${run_tests} --quick)

set(install_dependencies ${SOURCE_DIR}/tools/install_dependencies.sh)
foreach(mode old no-targets unparsable)
  expect_run("install_dependencies.sh, cmake ${mode}" 1 "no target compiler packages" FAKE_CMAKE=${mode}
             -- ${install_dependencies})
endforeach()
file(REMOVE ${log})
expect_run("install_dependencies.sh" 0 "" FAKE_CMAKE=real -- ${install_dependencies})
file(STRINGS ${log} installs REGEX "^apt-get install ")
list(GET installs -1 targets)
if(NOT targets MATCHES " g\\+\\+-powerpc-linux-gnu( |$)")
  message(FATAL_ERROR "install_dependencies.sh did not ask apt-get for the targets' compilers: ${installs}")
endif()

sandbox(lint.sh)
expect_run("lint.sh, no compile database" 1 "no build/default/compile_commands.json, and configuring the preset default"
           FAKE_CMAKE=good -- ${tree}/tools/lint.sh)
file(REMOVE_RECURSE ${tree}/build ${log})
expect_run("lint.sh, presets not configured" 0 "" FAKE_CMAKE=configures -- ${tree}/tools/lint.sh)
file(STRINGS ${log} ran)
foreach(line "cmake --preset default" "cmake --preset binary64" "clang-tidy --quiet -p build/default "
             "clang-tidy --quiet -p build/binary64 ")
  if(NOT ran MATCHES "(^|;)${line}")
    message(FATAL_ERROR "lint.sh with the presets not configured did not run '${line}': ${ran}")
  endif()
endforeach()

foreach(case "--jobs 0|--jobs needs a number" "--jobs|--jobs needs a number" "--jobs two|--jobs needs a number"
             "--bogus|unknown option: --bogus")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 given)
  list(GET case 1 expression)
  separate_arguments(arguments UNIX_COMMAND "${given}")
  expect_run("record_abi.sh ${given}" 2 "${expression}.*\nusage: tools/record_abi.sh" FAKE_CMAKE=old
             -- ${SOURCE_DIR}/tools/record_abi.sh ${arguments})
endforeach()
expect_run("record_abi.sh, CMake 3.18" 1 "cannot list the workflow presets" FAKE_CMAKE=old
           -- ${SOURCE_DIR}/tools/record_abi.sh)
expect_run("static_program_size.sh" 2 "^usage: tools/static_program_size.sh " -- ${SOURCE_DIR}/tools/static_program_size.sh)
