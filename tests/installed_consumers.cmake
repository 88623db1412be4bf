# Installs the built library into a fresh prefix, then builds and runs the
# example consumer against that install: through the CMake package (shared
# and static) and from a plain compiler line through pkg-config.
#
# cmake -DBUILD_DIR=... -DWORK_DIR=... -DCONSUMER_DIR=... -DLIBDIR=lib
#       -DC_COMPILER=... -DC_FLAGS=... -DREADELF=... -DPKG_CONFIG=...
#       [-DTOOLCHAIN_FILE=...] [-DEMULATOR=qemu;-L;root] [-DEXTRA_LIBRARY_PATH=...]
#       -P installed_consumers.cmake
cmake_minimum_required(VERSION 3.25)

set(prefix ${WORK_DIR}/prefix)
set(libdir ${prefix}/${LIBDIR})
file(REMOVE_RECURSE ${WORK_DIR})

function(run)
  execute_process(COMMAND ${ARGN} COMMAND_ECHO STDOUT COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# Runs a consumer with the installed library directory on the loader's path.
function(run_consumer program)
  set(path ${libdir})
  if(EXTRA_LIBRARY_PATH)
    set(path ${EXTRA_LIBRARY_PATH}:${libdir})
  endif()
  if(EMULATOR)
    run(${EMULATOR} -E LD_LIBRARY_PATH=${path} ${program})
  else()
    run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${path} ${program})
  endif()
endfunction()

function(expect_needed program library wanted)
  execute_process(COMMAND ${READELF} --dynamic ${program} OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
  string(FIND "${dynamic}" "[${library}]" at)
  if(wanted AND at EQUAL -1)
    message(FATAL_ERROR "${program} does not need ${library}")
  elseif(NOT wanted AND NOT at EQUAL -1)
    message(FATAL_ERROR "${program} needs ${library}, but should have the static archive linked in")
  endif()
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# A cross build finds packages only under the target's root, so it names the
# package directory itself.
set(find_ldshim -DCMAKE_PREFIX_PATH=${prefix})
if(TOOLCHAIN_FILE)
  set(find_ldshim -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN_FILE} -Dldshim_DIR=${libdir}/cmake/ldshim)
endif()

# Through the CMake package: the shared library by default, the archive when asked.
foreach(static OFF ON)
  set(build ${WORK_DIR}/cmake-static-${static})
  run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${build} ${find_ldshim}
      -DCMAKE_C_COMPILER=${C_COMPILER} "-DCMAKE_C_FLAGS=${C_FLAGS}" -DLDSHIM_USE_STATIC_LIBS=${static})
  run(${CMAKE_COMMAND} --build ${build})
  if(static)
    expect_needed(${build}/consumer libldshim.so.1 FALSE)
  else()
    expect_needed(${build}/consumer libldshim.so.1 TRUE)
  endif()
  run_consumer(${build}/consumer)
endforeach()

# From a plain compiler line, with the flags pkg-config gives.
execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_LIBDIR=${libdir}/pkgconfig ${PKG_CONFIG} --libs ldshim
                OUTPUT_VARIABLE pc_libs OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(pc_libs UNIX_COMMAND "${pc_libs}")
separate_arguments(c_flags UNIX_COMMAND "${C_FLAGS}")
run(${C_COMPILER} ${c_flags} -fno-builtin ${CONSUMER_DIR}/consumer.c -o ${WORK_DIR}/consumer-pkg-config ${pc_libs})
expect_needed(${WORK_DIR}/consumer-pkg-config libldshim.so.1 TRUE)
run_consumer(${WORK_DIR}/consumer-pkg-config)
