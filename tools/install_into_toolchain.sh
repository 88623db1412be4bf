#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs ldshim into a GCC toolchain whose C library has no long-double math, so that every program built with
# that toolchain gets the long-double functions from <math.h> and -lm, with no flag of ldshim's.
#
#   tools/install_into_toolchain.sh --compiler <C compiler> [--cxx-compiler <C++ compiler>] [--c99]
#                                   [--build-dir <dir>]
#   tools/install_into_toolchain.sh --compiler <C compiler> --uninstall
#
#   --compiler      the toolchain's C compiler (e.g. .../bin/powerpc-linux-uclibc-gcc); its sysroot is what
#                   -print-sysroot prints, its include-fixed what -print-file-name=include-fixed prints.
#   --cxx-compiler  its C++ compiler (default: the C compiler's name with gcc, clang or cc made g++, clang++ or c++).
#   --c99           the rest of C99's long-double functions too (LDSHIM_C99_FUNCTIONS), which C++11's <cmath> needs.
#   --build-dir     where ldshim is built (default: a directory under /tmp, removed afterwards).
#   --uninstall     removes what an earlier run installed, leaving the toolchain as it was before.
#
# What it writes where, what it refuses and why: docs/packaging.md, "In the toolchain itself". It never overwrites
# a file it did not write; <sysroot>/usr/share/ldshim/toolchain-install lists each it wrote, with its SHA-256.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

usage() { sed -n '5,16p' "$0" | sed 's/^# \{0,1\}//'; }
die() { echo "install_into_toolchain: $*" >&2; exit 1; }

cc="" cxx="" c99=OFF uninstall=0 build_dir=""
while [[ $# -gt 0 ]]; do
  case $1 in
    --compiler) cc=${2:?--compiler needs a value}; shift 2 ;;
    --cxx-compiler) cxx=${2:?--cxx-compiler needs a value}; shift 2 ;;
    --c99) c99=ON; shift ;;
    --uninstall) uninstall=1; shift ;;
    --build-dir) build_dir=${2:?--build-dir needs a value}; shift 2 ;;
    -h|--help) usage; exit 0 ;;
    *) usage >&2; exit 2 ;;
  esac
done
[[ -n $cc ]] || { usage >&2; exit 2; }
command -v "$cc" >/dev/null || die "no compiler $cc"
cc=$(command -v "$cc")
[[ $cc == /* ]] || cc=$PWD/$cc

sysroot=$("$cc" -print-sysroot 2>/dev/null || true)
[[ -n $sysroot && -d $sysroot ]] || die "$cc -print-sysroot names no sysroot directory ('$sysroot'): a toolchain built with a sysroot is needed"
sysroot=$(cd "$sysroot" && pwd)
fixed=$("$cc" -print-file-name=include-fixed)
[[ $fixed == /* && -d $fixed ]] || die "$cc has no include-fixed directory (-print-file-name=include-fixed gives '$fixed')"
fixed=$(cd "$fixed" && pwd)
manifest=$sysroot/usr/share/ldshim/toolchain-install

# The manifest's lines, each "<kind> <root> <path> [<value>]": root is sysroot or include-fixed (so that the
# toolchain may be moved), kind file (value: SHA-256), link (value: its target), dir (made by this command), or
# replaced-link (the C library's libm.so symlink the script stands in for; value: its target).
root_dir() { if [[ $1 == sysroot ]]; then echo "$sysroot"; else echo "$fixed"; fi; }

# Checks that every file the manifest lists is as written, then removes them (restoring a replaced symlink).
remove_installed() {
  [[ -f $manifest ]] || return 0
  local kind root path value full changed="" text
  text=$(cat "$manifest")
  while read -r kind root path value; do
    full=$(root_dir "$root")/$path
    case $kind in
      file) [[ -f $full && ! -L $full && $(sha256sum <"$full" | cut -d' ' -f1) == "$value" ]] || changed+=" $full" ;;
      link) [[ -L $full && $(readlink "$full") == "$value" ]] || changed+=" $full" ;;
    esac
  done <<<"$text"
  [[ -z $changed ]] || die "changed since ldshim installed them, so left as they are:$changed (remove or restore them, then run again)"
  while read -r kind root path value; do
    [[ $kind == file || $kind == link ]] && rm -f "$(root_dir "$root")/$path"
  done <<<"$text"
  while read -r kind root path value; do
    [[ $kind == replaced-link ]] && ln -s "$value" "$(root_dir "$root")/$path"
  done <<<"$text"
  rm -f "$manifest"
  # Directories last, deepest first, and only where they are empty.
  while read -r kind root path value; do
    [[ $kind == dir ]] && echo "$(root_dir "$root")/$path"
  done <<<"$text" | sort -r | while read -r full; do rmdir "$full" 2>/dev/null || true; done
}

if [[ $uninstall == 1 ]]; then
  [[ -f $manifest ]] || { echo "install_into_toolchain: nothing of ldshim's installed in $sysroot"; exit 0; }
  remove_installed
  echo "install_into_toolchain: removed ldshim from $sysroot and $fixed"
  exit 0
fi

if [[ -z $cxx ]]; then
  name=$(basename "$cc")
  case $name in
    *gcc*) cxx_name=${name/gcc/g++} ;;
    *clang*) cxx_name=${name/clang/clang++} ;;
    *cc) cxx_name=${name%cc}c++ ;;
    *) die "no C++ compiler to derive from the name $name: give one with --cxx-compiler" ;;
  esac
  cxx=$(dirname "$cc")/$cxx_name
  [[ -x $cxx ]] || cxx=$(command -v "$cxx_name" || true)
  [[ -n $cxx && -x $cxx ]] || die "no C++ compiler $cxx_name beside $cc: give one with --cxx-compiler"
fi

# What an earlier run installed goes first: configure must see the toolchain as it was (an include-fixed math.h
# of ldshim's would declare every name), and so must the checks below.
remove_installed

work=$(mktemp -d /tmp/ldshim-toolchain-XXXXXX)
trap 'rm -rf "$work"' EXIT
[[ -n $build_dir ]] || build_dir=$work/build

# The refusals: a long double that is not binary64, and a C library that has the long-double functions, where
# ldshim would stand in for them with its double-precision forwarders.
defines=$("$cc" -dM -E -x c /dev/null)
digits=$(sed -n 's/^#define __LDBL_MANT_DIG__ //p' <<<"$defines")
[[ $digits == 53 ]] || die "long double here has $digits significand bits, not binary64's 53: ldshim would round every argument to double; it is for toolchains whose long double is double's format"
# A declaration of its own for each, so that only the C library's definitions are asked about.
names=$(sed -n 's/^LDSHIM_[A-Z]*(long double, \([a-z0-9]*\),.*/\1/p' "$here/cmake/entry_points.def")
{
  for n in $names; do echo "long double $n();"; done
  echo 'int main(void) { long double (*volatile f[])() = {'
  for n in $names; do echo "  $n,"; done
  echo '  0 }; return f[0] == 0; }'
} >"$work/has_functions.c"
linked=1
"$cc" -fno-builtin "$work/has_functions.c" -o "$work/has_functions" -lm >"$work/has_functions.log" 2>&1 || linked=0
have="" missing=""
for n in $names; do
  if grep -q "undefined reference to .$n'" "$work/has_functions.log"; then missing+=" $n"; else have+=" $n"; fi
done
[[ $linked == 1 || -n $missing ]] || { cat "$work/has_functions.log" >&2; die "$cc cannot link a program with -lm (above)"; }
have=${have# }
[[ -n $missing ]] || die "the C library already has the long-double functions (${have// /, }): ldshim, linked through -lm, would only stand in for them"
# A C library may define one or two anyway (uClibc-ng's log10l); linked through -lm, ahead of the C library, ldshim's
# definitions of them are the ones programs bind.
[[ -z $have ]] || echo "install_into_toolchain: the C library defines ${have// /, } itself; programs linked with -lm will bind ldshim's"

# ldshim, built for this compiler and installed in a staging root, as a package build does.
libc=$("$cc" -print-file-name=libc.so)
[[ $libc == "$sysroot"/* ]] || die "the C library's libc.so is not in the sysroot ($libc)"
libdir=$(dirname "${libc#"$sysroot"/}")
case $libdir in usr/*) cmake_libdir=${libdir#usr/} ;; *) cmake_libdir=/$libdir ;; esac
cat >"$work/toolchain.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR $("$cc" -dumpmachine | cut -d- -f1))
set(CMAKE_C_COMPILER "$cc")
set(CMAKE_CXX_COMPILER "$cxx")
set(CMAKE_FIND_ROOT_PATH "$sysroot")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
cmake -S "$here" -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" -DBUILD_TESTING=OFF \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_LIBDIR="$cmake_libdir" \
  -DLDSHIM_C99_FUNCTIONS=$c99 >"$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; die "configure failed"; }
cmake --build "$build_dir" >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; die "build failed"; }
stage=$work/stage
DESTDIR=$stage cmake --install "$build_dir" >"$work/install.log" || die "install failed"

# What goes where: the staged tree into the sysroot, the generated math.h into include-fixed (where the C++
# library's <cmath> reaches it with #include_next, before the C library's), and libm.so.
declare -a entries=()   # "<root> <path> <source>"
while IFS= read -r path; do entries+=("sysroot ${path#./} $stage/${path#./}"); done < <(cd "$stage" && find . -mindepth 1 | sort)
generated=$stage/usr/include/ldshim/math.h
[[ -f $generated ]] && entries+=("include-fixed math.h $generated")
libm=$sysroot/$libdir/libm.so
previous=""   # what -lm linked before, as the script names it
replaced=""
if [[ -L $libm ]]; then
  replaced=$(readlink "$libm")
  previous="/$libdir/$replaced"; [[ $replaced == /* ]] && previous=$replaced
elif [[ -e $libm ]]; then
  die "$libm is the C library's own (not a symlink to its libm.so.N), so it cannot be kept beside ldshim's: link -lldshim -lm instead"
elif [[ -e $sysroot/$libdir/libm.a ]]; then
  previous="/$libdir/libm.a"
fi
cat >"$work/libm.so" <<EOF
/* GNU ld script, written by ldshim's tools/install_into_toolchain.sh (--uninstall removes it):
   -lm links what it linked before and, as needed, ldshim's long-double functions. */
GROUP ( $previous AS_NEEDED ( /$libdir/libldshim.so.1 ) )
EOF
entries+=("sysroot $libdir/libm.so $work/libm.so")

# Nothing is written until every file is known not to be there already (the replaced symlink aside).
clash=""
for e in "${entries[@]}"; do
  read -r root path source <<<"$e"
  full=$(root_dir "$root")/$path
  [[ -d $source && ! -L $source && -d $full && ! -L $full ]] && continue
  [[ "$root $path" == "sysroot $libdir/libm.so" && -n $replaced ]] && continue
  [[ -e $full || -L $full ]] && clash+=" $full"
done
[[ -z $clash ]] || die "would overwrite what ldshim did not install:$clash"

mkdir -p "$work/manifest"
record=$work/manifest/toolchain-install
: >"$record"
[[ -n $replaced ]] && { echo "replaced-link sysroot $libdir/libm.so $replaced" >>"$record"; rm "$libm"; }
for e in "${entries[@]}"; do
  read -r root path source <<<"$e"
  full=$(root_dir "$root")/$path
  if [[ -L $source ]]; then
    ln -s "$(readlink "$source")" "$full"; echo "link $root $path $(readlink "$source")" >>"$record"
  elif [[ -d $source ]]; then
    [[ -d $full ]] || { mkdir "$full"; echo "dir $root $path" >>"$record"; }
  else
    cp "$source" "$full"; echo "file $root $path $(sha256sum <"$full" | cut -d' ' -f1)" >>"$record"
  fi
done
for d in usr/share usr/share/ldshim; do
  [[ -d $sysroot/$d ]] || { mkdir "$sysroot/$d"; echo "dir sysroot $d" >>"$record"; }
done
cp "$record" "$manifest"

# A program that knows nothing of ldshim must now compile and link.
printf '#include <math.h>\nint main(void) { volatile long double x = 0.5L; return sinl(x) > 1.0L; }\n' >"$work/plain.c"
if ! "$cc" -Werror=implicit-function-declaration -fno-builtin "$work/plain.c" -o "$work/plain" -lm >"$work/plain.log" 2>&1; then
  cat "$work/plain.log" >&2
  remove_installed
  die "a program calling sinl does not build with -lm alone even so (output above): this compiler's search does not take what was installed; removed again"
fi
echo "install_into_toolchain: installed ldshim (C99's functions: $c99) into $sysroot, math.h into $fixed"
sed 's/^/  /' "$manifest"
