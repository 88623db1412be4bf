# SPDX-License-Identifier: MIT
# How tests/CMakeLists.txt registers its tests: one ldshim_test() call a test,
# naming its conditions (docs/testing.md, "How the tests are registered").
#
# ldshim_program(<variable> <name>...): find_program, the names kept for
# the messages of the tests that need it.
function(ldshim_program variable)
  find_program(${variable} NAMES ${ARGN})
  list(JOIN ARGN " or " names)
  set(${variable}_NAMES "${names}" PARENT_SCOPE)
endfunction()

# ldshim_condition(<name> <condition>...): the condition <name> holds in this
# build where the if() condition given does.
function(ldshim_condition name)
  set(holds OFF)
  if(${ARGN})
    set(holds ON)
  endif()
  set(ldshim_condition_${name} ${holds} PARENT_SCOPE)
endfunction()

# ldshim_conditions_hold(<variable> <condition>...): whether every condition
# holds; a condition after NOT must not. Where one fails, <variable>_FAILED
# says which: "<condition> does not hold" or, after NOT, "<condition> holds".
function(ldshim_conditions_hold variable)
  set(negate OFF)
  foreach(condition IN LISTS ARGN)
    if(condition STREQUAL "NOT")
      set(negate ON)
      continue()
    endif()
    if(condition MATCHES "^(is|runs):(.+)$")
      string(TOUPPER ${CMAKE_MATCH_1} column)
      set(holds OFF)
      if(CMAKE_MATCH_2 IN_LIST LDSHIM_ROW_${column})
        set(holds ON)
      endif()
    elseif(DEFINED ldshim_condition_${condition})
      set(holds ${ldshim_condition_${condition}})
    else()
      message(FATAL_ERROR "ldshim: no test condition is named ${condition}")
    endif()
    if(holds STREQUAL negate)  # it does not hold, or holds after NOT
      set(${variable} OFF PARENT_SCOPE)
      set(failed "${condition} does not hold")
      if(negate)
        set(failed "${condition} holds (NOT ${condition})")
      endif()
      set(${variable}_FAILED "${failed}" PARENT_SCOPE)
      return()
    endif()
    set(negate OFF)
  endforeach()
  set(${variable} ON PARENT_SCOPE)
  set(${variable}_FAILED "" PARENT_SCOPE)
endfunction()

# ldshim_test(<name> <how> [WHEN <condition>...] [UNLESS <condition>...]
#             [NEEDS <program variable>...] [REQUIRES <program variable>...]
#             [PROPERTIES <property> <value>...])
# registers <name> where every WHEN condition holds and not every UNLESS one
# does (ldshim_conditions_hold), the NEEDS programs were found (else it is left
# out, with a warning) and the REQUIRES ones too (else configure stops). <how>:
#   CHECK <check> <argument>...   a check of the built files: ldshim_<check>_check
#                                 (checks/commands.cmake)
#   PROGRAM <source> [<library>...]  a test program: GoogleTest, the project's
#                                 math flags, no long double passed to the C or
#                                 C++ library (float_support.h); the libraries
#                                 first, so their names win over the platform's
#   COMMAND <command>...          the command as it is
#   NESTED <script> [<NAME>=<value>...]  `cmake -P nested/<script>` with the
#                                 arguments every nested script takes and these
#                                 (its arguments file: nested/common.cmake), in
#                                 tests/<name> of this build; labelled nested (it
#                                 builds projects of its own: the quick loop,
#                                 tools/run_tests.sh --quick, leaves it out)
#   SCRIPT <script> [<NAME>=<value>...]   the same, not labelled nested
# Every test is recorded for cmake/summary.cmake in global properties:
# LDSHIM_TESTS (the names, in order), LDSHIM_TEST_CONDITIONS_<name>,
# LDSHIM_TEST_LABELS_<name>, and LDSHIM_TEST_LEFT_OUT_<name>, why it is left out.
function(ldshim_test name how)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "WHEN;UNLESS;NEEDS;REQUIRES;PROPERTIES")
  set(conditions "")
  foreach(keyword WHEN UNLESS NEEDS)
    if(ARG_${keyword})
      list(JOIN ARG_${keyword} " " words)
      list(APPEND conditions "${keyword} ${words}")
    endif()
  endforeach()
  list(JOIN conditions " " conditions)
  set_property(GLOBAL APPEND PROPERTY LDSHIM_TESTS ${name})
  set_property(GLOBAL PROPERTY LDSHIM_TEST_CONDITIONS_${name} "${conditions}")
  ldshim_conditions_hold(wanted ${ARG_WHEN})
  set(left_out_because "${wanted_FAILED}")
  if(ARG_UNLESS)
    ldshim_conditions_hold(excluded ${ARG_UNLESS})
    if(excluded AND wanted)
      set(wanted OFF)
      list(JOIN ARG_UNLESS " " words)
      set(left_out_because "UNLESS ${words}: all hold")
    endif()
  endif()
  if(NOT wanted)
    set_property(GLOBAL PROPERTY LDSHIM_TEST_LEFT_OUT_${name} "${left_out_because}")
    return()
  endif()
  foreach(program IN LISTS ARG_REQUIRES)
    if(NOT ${program})
      message(FATAL_ERROR "ldshim: the ${name} test needs ${${program}_NAMES}, which is not found (${program})")
    endif()
  endforeach()
  set(names "")
  set(missing OFF)
  foreach(program IN LISTS ARG_NEEDS)
    list(APPEND names "${${program}_NAMES}")
    if(NOT ${program})
      set(missing ON)
    endif()
  endforeach()
  if(missing)
    list(JOIN names " or " names)
    message(WARNING "ldshim: ${names} not found: the ${name} test is left out")
    set_property(GLOBAL PROPERTY LDSHIM_TEST_LEFT_OUT_${name} "${names} not found")
    return()
  endif()
  set(what ${ARG_UNPARSED_ARGUMENTS})
  if(how STREQUAL "CHECK")
    list(POP_FRONT what check)
    # Each argument quoted, so that an empty one (no ELF header expected) keeps its place.
    set(call "ldshim_${check}_check(command")
    foreach(argument IN LISTS what)
      string(APPEND call " [==[${argument}]==]")
    endforeach()
    cmake_language(EVAL CODE "${call})")
    add_test(NAME ${name} COMMAND ${command})
  elseif(how STREQUAL "PROGRAM")
    list(POP_FRONT what source)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${what} GTest::gtest_main ldshim_test_support)
    target_compile_options(${name} PRIVATE -Wall -Wextra)
    add_test(NAME ${name} COMMAND ${name})
  elseif(how STREQUAL "COMMAND")
    add_test(NAME ${name} COMMAND ${what})
  elseif(how MATCHES "^(NESTED|SCRIPT)$")
    # Read from the parsed list itself: a copy (or list(POP_FRONT)) would split a list (ENTRY_POINTS).
    set(script "")
    set(content "# The arguments of the test ${name} (generated; see ${CMAKE_CURRENT_SOURCE_DIR}/nested/common.cmake).\n")
    foreach(argument IN LISTS LDSHIM_NESTED_ARGUMENTS ARG_UNPARSED_ARGUMENTS ITEMS WORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/${name})
      if(NOT argument MATCHES "^([A-Z0-9_]+)=(.*)$")
        if(script)
          message(FATAL_ERROR "ldshim_test(${name}): '${argument}' is no <NAME>=<value>")
        endif()
        set(script ${argument})
        continue()
      endif()
      string(APPEND content "ldshim_argument(${CMAKE_MATCH_1} [==[${CMAKE_MATCH_2}]==])\n")
    endforeach()
    set(arguments ${CMAKE_CURRENT_BINARY_DIR}/arguments/${name}.cmake)
    file(GENERATE OUTPUT ${arguments} CONTENT "${content}")
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -DARGUMENTS=${arguments} -P ${CMAKE_CURRENT_SOURCE_DIR}/nested/${script})
    if(how STREQUAL "NESTED")
      set_tests_properties(${name} PROPERTIES LABELS nested)
    endif()
  else()
    message(FATAL_ERROR "ldshim_test(${name}): ${how} is not CHECK, PROGRAM, COMMAND, NESTED or SCRIPT")
  endif()
  if(ARG_PROPERTIES)
    set_tests_properties(${name} PROPERTIES ${ARG_PROPERTIES})
  endif()
  get_test_property(${name} LABELS labels)
  if(labels)
    set_property(GLOBAL PROPERTY LDSHIM_TEST_LABELS_${name} "${labels}")
  endif()
endfunction()
