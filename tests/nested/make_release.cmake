# SPDX-License-Identifier: MIT
# What tools/make_release.sh promises a maintainer, case by case
# (docs/testing.md, make_release): usage, arguments, --site, output
# directories, git settings, tags. On a clone of HEAD, so the git settings
# below change no checkout of the user's. A checkout git refuses as another
# user's is trusted; one it cannot read skips the test, saying why (common.cmake).
# Its own argument, beside every nested script's: GIT.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

ldshim_readable_checkout(${GIT})
file(REMOVE_RECURSE ${WORK_DIR})
set(clone ${WORK_DIR}/clone)
execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} rev-parse HEAD OUTPUT_VARIABLE head
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
run(${GIT} clone --quiet --shared --no-checkout ${SOURCE_DIR} ${clone})
run(${GIT} -C ${clone} checkout --quiet --detach ${head})
file(COPY_FILE ${SOURCE_DIR}/tools/make_release.sh ${clone}/tools/make_release.sh)
set(script ${clone}/tools/make_release.sh)
set(cwd ${WORK_DIR}/cwd)  # the current directory of every run but those that say otherwise
file(MAKE_DIRECTORY ${cwd})

# release(<name> <exit status> <regular expression> [IN <directory>] <argument>... [ENV <NAME=value>... ARGS <argument>...]):
# expect_exit() (common.cmake) of the script with the arguments, in the
# current directory given, with the environment settings given. Leaves the
# output in release_stdout and release_stderr.
function(release name status expression)
  cmake_parse_arguments(PARSE_ARGV 3 ARG "" "IN" "ENV;ARGS")
  if(NOT ARG_IN)
    set(ARG_IN ${cwd})
  endif()
  expect_exit("${name}" "${status}" "${expression}" WORKING_DIRECTORY ${ARG_IN}
              COMMAND ${CMAKE_COMMAND} -E env ${ARG_ENV} -- ${script} ${ARG_UNPARSED_ARGUMENTS} ${ARG_ARGS})
  set(release_stdout "${exit_stdout}" PARENT_SCOPE)
  set(release_stderr "${exit_stderr}" PARENT_SCOPE)
endfunction()
# expect_file(<name> <file> <content>): the user's file is still there, as it was.
function(expect_file name file content)
  set(found "(none)")
  if(EXISTS ${file})
    file(READ ${file} found)
  endif()
  if(NOT found STREQUAL content)
    message(FATAL_ERROR "${name}: ${file} holds '${found}', not the user's '${content}'")
  endif()
endfunction()
# expect_release(<name> <directory> [<file>...]): the directory holds the
# release, the files given (by default every file) the same as the reference's.
function(expect_release name directory)
  set(files ${ARGN})
  if(NOT files)
    set(files ${reference_files})
  endif()
  foreach(file IN LISTS files)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${reference}/${file} ${directory}/${file}
                    RESULT_VARIABLE different)
    if(different)
      message(FATAL_ERROR "${name}: ${directory}/${file} is not the reference release's")
    endif()
  endforeach()
endfunction()

set(reference ${WORK_DIR}/reference)
release(reference 0 "" --output-dir ${reference})
file(GLOB_RECURSE reference_files LIST_DIRECTORIES false RELATIVE ${reference} ${reference}/*)
file(GLOB tarball RELATIVE ${reference} ${reference}/ldshim-*.tar.gz)
string(REGEX REPLACE "^ldshim-(.*)\\.tar\\.gz$" "\\1" version "${tarball}")
message(STATUS "the reference release of ${head}: ${reference_files}")

# Usage.
release(--help 0 "^usage: tools/make_release.sh " --help)
release(-h 0 "^usage: tools/make_release.sh " -h)
foreach(case IN ITEMS "--bogus|unknown option: --bogus" "--output-dir|--output-dir needs a value"
                      "--site|--site needs a value" "HEAD|HEAD|one commit only")
  string(REPLACE "|" ";" arguments "${case}")
  list(POP_BACK arguments message)
  release("${arguments}" 2 "${message}" ${arguments})
  if(release_stdout OR NOT release_stderr MATCHES "\nusage: tools/make_release.sh ")
    message(FATAL_ERROR "${arguments}: the usage is not on stderr alone:\n${release_stdout}---\n${release_stderr}")
  endif()
endforeach()
message(STATUS "usage: --help and -h exit 0; an unknown option, a missing value, two commits exit 2 with it on stderr")

# Arguments wherever they stand (after the commit, --opt=value).
set(site https://mirror.example/ldshim)
set(orders "--output-dir|<dir>|HEAD" "HEAD|--output-dir|<dir>" "--site|${site}|HEAD|--output-dir|<dir>"
           "--output-dir=<dir>|--site=${site}|HEAD")
set(index 0)
foreach(order IN LISTS orders)
  math(EXPR index "${index} + 1")
  set(directory ${WORK_DIR}/order-${index})
  string(REPLACE "<dir>" "${directory}" arguments "${order}")
  string(REPLACE "|" ";" arguments "${arguments}")
  release("${order}" 0 "" ${arguments})
  expect_release("make_release.sh ${arguments}" ${directory} ${tarball} ${tarball}.sha256)
endforeach()
file(GLOB written ${cwd}/*)
if(written)
  message(FATAL_ERROR "the runs with --output-dir wrote into the current directory: ${written}")
endif()
message(STATUS "arguments in every order, --opt=value too: the files where --output-dir says")

# Sites: each refused, with nothing written and nothing run. The values hold
# no ";" (a CMake list's separator): <semicolon> stands for it.
set(ran ${WORK_DIR}/ran)
set(hostile_sites [[https://example.com/$(shell touch RAN)]] [[https://example.com/${@open('RAN','w').write('x')}]]
    "https://example.com/a\nLDSHIM_SITE_METHOD = local" "https://example.com/a b" "https://example.com/a\tb"
    [[https://example.com/a"b]] [[https://example.com/a'b]] [[https://example.com/a#b]] [[https://example.com/a\b]]
    [[https://example.com/a<semicolon>touch RAN]] [[https://example.com/`touch RAN`]] "not a url" "example.com/r"
    "https://" "https:///" "://example.com")
foreach(hostile IN LISTS hostile_sites)
  string(REPLACE "<semicolon>" ";" hostile "${hostile}")
  string(REPLACE "RAN" "${ran}" hostile "${hostile}")
  set(directory ${WORK_DIR}/site)
  release("--site '${hostile}'" 2 "--site must be a URL with a scheme" --site "${hostile}" --output-dir ${directory})
  if(EXISTS ${directory} OR EXISTS ${ran})
    message(FATAL_ERROR "--site '${hostile}' refused, yet the output directory or ${ran} was written")
  endif()
endforeach()
list(LENGTH hostile_sites count)
message(STATUS "${count} hostile sites refused, nothing written or run")
# Good ones, trailing slashes dropped, each the same URL in both files.
foreach(case IN ITEMS "https://user@mirror.example:8443/~ldshim/r%20x(1)///|https://user@mirror.example:8443/~ldshim/r%20x(1)"
                      "file:///srv/mirror/|file:///srv/mirror")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 given)
  list(GET case 1 wanted)
  string(MAKE_C_IDENTIFIER "${wanted}" directory)
  set(directory ${WORK_DIR}/site-${directory})
  release("--site ${given}" 0 "" --site ${given} --output-dir ${directory})
  file(READ ${directory}/buildroot/package/ldshim/ldshim.mk makefile)
  file(READ ${directory}/meta-ldshim/recipes-support/ldshim/ldshim_${version}.bb recipe)
  string(FIND "${makefile}" "\nLDSHIM_SITE = ${wanted}\n" in_makefile)
  string(FIND "${recipe}" "\nSRC_URI = \"${wanted}/\${BP}.tar.gz\"\n" in_recipe)
  if(in_makefile EQUAL -1 OR in_recipe EQUAL -1)
    message(FATAL_ERROR "--site ${given}: ldshim.mk and the recipe do not both name ${wanted}:\n${makefile}\n${recipe}")
  endif()
endforeach()
message(STATUS "good sites written as given, trailing slashes dropped, the same URL in ldshim.mk and the recipe")

# Output directories. The user's own files, each of which must survive.
set(user_package "buildroot/package/mypkg/mypkg.mk")
set(user_text "MYPKG_VERSION = 1\n")
# The user's own Buildroot tree in the current directory, and as --output-dir.
set(user_tree ${WORK_DIR}/user-tree)
file(WRITE ${user_tree}/${user_package} "${user_text}")
release("the user's tree, the current directory" 1 "holds what this script did not write.*\n  buildroot\n" IN ${user_tree})
release("the user's tree, --output-dir" 1 "\n  buildroot\n" --output-dir ${user_tree})
expect_file("the user's tree" ${user_tree}/${user_package} "${user_text}")
# A regular file.
file(WRITE ${WORK_DIR}/a-file "${user_text}")
release("a file" 1 "is not a directory" --output-dir ${WORK_DIR}/a-file)
expect_file("a file" ${WORK_DIR}/a-file "${user_text}")
# A release directory, written again as it is; then with the user's package
# added; then with its README changed.
set(again ${WORK_DIR}/written-before)
release("a new directory" 0 "" --output-dir ${again})
release("its own directory, again" 0 "" --output-dir ${again})
expect_release("its own directory, again" ${again})
file(WRITE ${again}/${user_package} "${user_text}")
release("a package added to its directory" 1 "\n  buildroot/package/mypkg\n  buildroot/package/mypkg/mypkg.mk\n"
        --output-dir ${again})
expect_file("a package added to its directory" ${again}/${user_package} "${user_text}")
file(REMOVE_RECURSE ${again}/buildroot/package/mypkg)
file(APPEND ${again}/meta-ldshim/README.md "The user's line.\n")
file(READ ${again}/meta-ldshim/README.md edited)
release("a file changed in its directory" 1 "\n  meta-ldshim/README.md\n" --output-dir ${again})
expect_file("a file changed in its directory" ${again}/meta-ldshim/README.md "${edited}")
file(MAKE_DIRECTORY ${WORK_DIR}/empty)
release("an empty directory" 0 "" --output-dir ${WORK_DIR}/empty)
expect_release("an empty directory" ${WORK_DIR}/empty)
# In the source tree: contrib/ (holding the user's untracked package) and the
# top are refused; what git ignores (dist/, build/) is written.
file(WRITE ${clone}/contrib/${user_package} "${user_text}")
release("contrib" 1 "is in the source tree, and git does not ignore it" IN ${clone} --output-dir contrib)
release("the top of the source tree" 1 "is in the source tree, and git does not ignore it" IN ${clone})
expect_file("contrib" ${clone}/contrib/${user_package} "${user_text}")
foreach(ignored dist build/release)
  release("${ignored}" 0 "" IN ${clone} --output-dir ${ignored})
  expect_release("${ignored}" ${clone}/${ignored})
endforeach()
message(STATUS "output directories: the user's files survive, each refusal names what is in the way")

# Git settings: the same release as with none.
execute_process(COMMAND ${GIT} -C ${clone} rev-parse --git-path info/attributes OUTPUT_VARIABLE info_attributes
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(info_attributes ${info_attributes} ABSOLUTE BASE_DIR ${clone})
file(WRITE ${WORK_DIR}/export-ignore "* export-ignore\n")
file(WRITE ${WORK_DIR}/home/.gitconfig "[core]\n\tautocrlf = true\n[tar]\n\tumask = 0077\n")
set(settings "config|core.autocrlf|true" "attributes|* text eol=crlf" "config|core.eol|crlf,attributes|* text"
             "attributes|*.md export-ignore" "attributes|* export-subst" "config|core.attributesFile|${WORK_DIR}/export-ignore"
             "config|tar.umask|0077" "env|HOME=${WORK_DIR}/home"
             "env|GIT_CONFIG_COUNT=1|GIT_CONFIG_KEY_0=core.autocrlf|GIT_CONFIG_VALUE_0=true")
set(index 0)
foreach(setting IN LISTS settings)
  math(EXPR index "${index} + 1")
  string(REPLACE "," ";" steps "${setting}")
  set(environment "")
  foreach(step IN LISTS steps)
    string(REPLACE "|" ";" step "${step}")
    list(POP_FRONT step kind)
    if(kind STREQUAL "config")
      run(${GIT} -C ${clone} config ${step})
    elseif(kind STREQUAL "attributes")
      file(WRITE ${info_attributes} "${step}\n")
    else()
      list(APPEND environment ${step})
    endif()
  endforeach()
  release("${setting}" 0 "" ENV ${environment} ARGS --output-dir ${WORK_DIR}/setting-${index})
  expect_release("${setting}" ${WORK_DIR}/setting-${index})
  file(REMOVE ${info_attributes})
  foreach(key core.autocrlf core.eol core.attributesFile tar.umask)
    execute_process(COMMAND ${GIT} -C ${clone} config --unset ${key})
  endforeach()
endforeach()
# An archive whose LICENSE is not the commit's: refused, no .sha256.
file(WRITE ${WORK_DIR}/fake/gzip [[#!/bin/sh
case " $* " in *" -d "*) exec /bin/gzip "$@" ;; esac
sed 's/Permission is hereby/Permission is herebY/' | exec /bin/gzip "$@"
]])
file(CHMOD ${WORK_DIR}/fake/gzip PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
release("a gzip that rewrites LICENSE" 1 "in the archive, these files are not [0-9a-f]+'s:\n  LICENSE\n"
        ENV "PATH=${WORK_DIR}/fake:$ENV{PATH}" ARGS --output-dir ${WORK_DIR}/rewritten)
if(EXISTS ${WORK_DIR}/rewritten)
  message(FATAL_ERROR "the rewritten archive was refused, yet ${WORK_DIR}/rewritten was written")
endif()
message(STATUS "git settings: ${settings}: the reference release; a rewritten archive refused")

# Tags.
release("untagged" 0 "\\(not a release: no tag v${version} names ${head}\\)" --output-dir ${WORK_DIR}/untagged)
run(${GIT} -C ${clone} -c user.name=ldshim -c user.email=ldshim@example.invalid tag -a v${version} -m release)
set(index 0)
foreach(name v${version} tags/v${version} refs/tags/v${version} v${version}^{})
  math(EXPR index "${index} + 1")
  release("${name}" 0 "" --output-dir ${WORK_DIR}/tagged-${index} ${name})
  if(release_stdout MATCHES "not a release")
    message(FATAL_ERROR "${name}: the release of the tag v${version} says it is none:\n${release_stdout}")
  endif()
endforeach()
run(${GIT} -C ${clone} tag v9.9.9)
foreach(name v9.9.9 refs/tags/v9.9.9 v9.9.9^{} HEAD)
  release("${name}" 1 "v9.9.9 names ${head}, whose CMakeLists.txt gives version ${version}" ${name})
endforeach()
message(STATUS "tags: v${version} named every way is a release, an untagged commit says so, v9.9.9 refused")

# A commit that holds a .gitattributes, which git archive would apply.
file(WRITE ${clone}/.gitattributes "*.md export-ignore\n")
run(${GIT} -C ${clone} add .gitattributes)
run(${GIT} -C ${clone} -c user.name=ldshim -c user.email=ldshim@example.invalid commit --quiet -m attributes)
release(".gitattributes" 1 "has a .gitattributes, which git archive would apply" --output-dir ${WORK_DIR}/attributes)
message(STATUS "a commit with a .gitattributes refused")
