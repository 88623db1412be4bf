# SPDX-License-Identifier: MIT
# The distributions' package flags, for packager_builds.cmake and
# packaged_tests.cmake, included after target_script.cmake.
# Defines: <distribution>_CFLAGS, _CXXFLAGS, _CPPFLAGS, _LDFLAGS for debian,
#   ubuntu, fedora, yocto (Fedora's without -specs=, whose files are missing);
#   distribution_environment(<variable> <distribution> [LDFLAGS <flags>]): the
#   settings of such a build for this target: CFLAGS and CXXFLAGS (CPPFLAGS
#   appended, as Debian's tooling does, then EXTRA_FLAGS) and LDFLAGS (the
#   distribution's, or those given); x86-only options dropped on other
#   targets, told by TARGET_TRIPLE whatever the toolchain file calls the processor.

# Debian: dpkg-buildflags with LTO and all hardening, for the triple's Debian
# architecture (dpkg-architecture warns on, and accepts, a vendor field, as in
# Clang's x86_64-pc-linux-gnu).
execute_process(COMMAND dpkg-architecture -t${TARGET_TRIPLE} -qDEB_HOST_ARCH
                OUTPUT_VARIABLE debian_arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
foreach(variable CFLAGS CXXFLAGS CPPFLAGS LDFLAGS)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_HOST_ARCH=${debian_arch}
                          "DEB_BUILD_MAINT_OPTIONS=hardening=+all optimize=+lto" dpkg-buildflags --get ${variable}
                  OUTPUT_VARIABLE debian_${variable} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endforeach()

set(ubuntu_CFLAGS "-g -O2 -fno-omit-frame-pointer -mno-omit-leaf-frame-pointer -flto=auto -ffat-lto-objects -fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security -fcf-protection")
set(ubuntu_CPPFLAGS "-D_FORTIFY_SOURCE=3")
set(ubuntu_LDFLAGS "-Wl,-Bsymbolic-functions -flto=auto -ffat-lto-objects -Wl,-z,relro")

set(fedora_CFLAGS "-O2 -flto=auto -ffat-lto-objects -fexceptions -g -grecord-gcc-switches -pipe -Wall -Werror=format-security -Wp,-U_FORTIFY_SOURCE,-D_FORTIFY_SOURCE=3 -Wp,-D_GLIBCXX_ASSERTIONS -fstack-protector-strong -fasynchronous-unwind-tables -fstack-clash-protection -fcf-protection -fno-omit-frame-pointer -mno-omit-leaf-frame-pointer")
set(fedora_CPPFLAGS "")
set(fedora_LDFLAGS "-Wl,-z,relro -Wl,--as-needed -Wl,-z,pack-relative-relocs -Wl,-z,now")

set(yocto_CFLAGS "-O2 -pipe -g -feliminate-unused-debug-types -fstack-protector-strong -D_FORTIFY_SOURCE=2 -Wformat -Wformat-security -Werror=format-security")
set(yocto_CPPFLAGS "")
set(yocto_LDFLAGS "-Wl,-O1 -Wl,--hash-style=gnu -Wl,--as-needed -Wl,-z,relro,-z,now")

foreach(distribution ubuntu fedora yocto)
  set(${distribution}_CXXFLAGS "${${distribution}_CFLAGS}")
endforeach()

# x86 options, which other targets' compilers reject.
set(x86_only -mno-omit-leaf-frame-pointer -fcf-protection)
set(target_is_x86 FALSE)
if(TARGET_TRIPLE MATCHES "^(x86_64|i[3-7]86)-")
  set(target_is_x86 TRUE)
endif()

function(distribution_environment variable distribution)
  cmake_parse_arguments(PARSE_ARGV 2 ARG "" "LDFLAGS" "")
  set(ldflags "${${distribution}_LDFLAGS}")
  if(DEFINED ARG_LDFLAGS)
    set(ldflags "${ARG_LDFLAGS}")
  endif()
  set(environment "")
  foreach(language C CXX)
    set(flags "${${distribution}_${language}FLAGS} ${${distribution}_CPPFLAGS} ${EXTRA_FLAGS}")
    if(NOT target_is_x86)
      separate_arguments(flags UNIX_COMMAND "${flags}")
      list(REMOVE_ITEM flags ${x86_only})
      list(JOIN flags " " flags)
    endif()
    list(APPEND environment "${language}FLAGS=${flags}")
  endforeach()
  list(APPEND environment "LDFLAGS=${ldflags}")
  set(${variable} "${environment}" PARENT_SCOPE)
endfunction()
