# SPDX-License-Identifier: MIT
# ldshim.pc for an install prefix, at configure time (the build tree's, for
# the tests) and at install time (the prefix installed to), from the
# template install.cmake configures once (build/ldshim.pc.in).
# "#" is escaped, paths with more than [A-Za-z0-9/._+,:=@%^~-] quoted, and
# what pkg-config cannot read back refused, naming it (docs/packaging.md,
# "pkg-config in a sysroot").

# ldshim_pc_values(<prefix> <libdir> <includedir>): sets LDSHIM_PC_PREFIX,
# LDSHIM_PC_LIBDIR, LDSHIM_PC_INCLUDEDIR and LDSHIM_PC_QUOTE (a double quote
# or nothing) in the caller's scope, for GNUInstallDirs' libdir and
# includedir, relative to the prefix or absolute.
function(ldshim_pc_values prefix libdir includedir)
  set(LDSHIM_PC_QUOTE "")
  foreach(what IN ITEMS prefix libdir includedir)
    set(path "${${what}}")
    set(found "")
    if(path MATCHES "([\"\\\\])")
      set(found "'${CMAKE_MATCH_1}'")
    elseif(path MATCHES "(\\$[{$])")
      set(found "'${CMAKE_MATCH_1}'")
    elseif(path MATCHES "[ \t]$")
      set(found "whitespace at its end")
    else()
      foreach(code RANGE 1 31)
        string(ASCII ${code} character)
        string(FIND "${path}" "${character}" at)
        if(NOT at EQUAL -1)
          set(found "the control character ${code}")
          break()
        endif()
      endforeach()
    endif()
    if(found)
      message(FATAL_ERROR "ldshim: the install ${what} '${path}' holds ${found}, which pkg-config would not read "
                          "back from ldshim.pc: install to another prefix (see docs/packaging.md, pkg-config in "
                          "a sysroot)")
    endif()
    if(NOT path MATCHES "^[A-Za-z0-9/._+,:=@%^~-]*$")
      set(LDSHIM_PC_QUOTE "\"")
    endif()
    string(REPLACE "#" "\\#" escaped_${what} "${path}")
  endforeach()
  set(LDSHIM_PC_PREFIX "${escaped_prefix}" PARENT_SCOPE)
  set(LDSHIM_PC_LIBDIR "\${exec_prefix}/${escaped_libdir}" PARENT_SCOPE)
  if(IS_ABSOLUTE "${libdir}")
    set(LDSHIM_PC_LIBDIR "${escaped_libdir}" PARENT_SCOPE)
  endif()
  set(LDSHIM_PC_INCLUDEDIR "\${prefix}/${escaped_includedir}" PARENT_SCOPE)
  if(IS_ABSOLUTE "${includedir}")
    set(LDSHIM_PC_INCLUDEDIR "${escaped_includedir}" PARENT_SCOPE)
  endif()
  set(LDSHIM_PC_QUOTE "${LDSHIM_PC_QUOTE}" PARENT_SCOPE)
endfunction()

# ldshim_install_pc(<template> <prefix> <libdir> <includedir>), run by the
# install: writes <libdir>/pkgconfig/ldshim.pc under the prefix (and DESTDIR)
# through a file of its own in the build tree, so simultaneous installs from
# one build tree each write their own prefix.
function(ldshim_install_pc template prefix libdir includedir)
  ldshim_pc_values("${prefix}" "${libdir}" "${includedir}")
  string(RANDOM LENGTH 16 tag)
  get_filename_component(directory "${template}" DIRECTORY)
  set(own "${directory}/installed/${tag}")
  configure_file("${template}" "${own}/ldshim.pc" @ONLY)
  set(destination "${prefix}/${libdir}/pkgconfig")
  if(IS_ABSOLUTE "${libdir}")
    set(destination "${libdir}/pkgconfig")
  endif()
  file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${own}/ldshim.pc")
  file(REMOVE_RECURSE "${own}")
  set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES}" PARENT_SCOPE)
endfunction()
