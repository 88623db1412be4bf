# SPDX-License-Identifier: MIT
SUMMARY = "Long-double math functions for a libm that has only the double ones"
DESCRIPTION = "The long-double forms of C89's math functions (sinl, powl, fabsl \
and the rest) and hypotl, and with the c99 PACKAGECONFIG the rest of C99's, for \
a C library whose libm has only the double ones, on targets where long double is \
the same format as double: uClibc-ng built without UCLIBC_HAS_LONG_DOUBLE_MATH, \
for one. Each returns what the double function returns. glibc and musl have \
these functions: the recipe is not needed with them."
SECTION = "libs"
LICENSE = "MIT"
LIC_FILES_CHKSUM = "file://LICENSE;md5=2445d606087e2c10180294d5e61e6c56"

# The checkout this layer stands in, at the version its CMakeLists.txt gives
# (read at parse time, and parsed again when that file changes);
# tools/make_release.sh writes a release's SRC_URI in place of these lines.
inherit externalsrc
EXTERNALSRC = "${@os.path.abspath(os.path.join(os.path.dirname(d.getVar('FILE')), '../../../../..'))}"
def ldshim_checkout_version(d):
    import re
    path = os.path.join(d.getVar('EXTERNALSRC'), 'CMakeLists.txt')
    bb.parse.mark_dependency(d, path)
    with open(path) as f:
        return re.search(r'^project\(ldshim VERSION ([0-9.]+)', f.read(), re.M).group(1)
PV = "${@ldshim_checkout_version(d)}+git"

inherit cmake pkgconfig

EXTRA_OECMAKE += "-DBUILD_TESTING=OFF"

PACKAGECONFIG ??= ""
# C99's other long-double functions (acoshl to truncl), which C++11's <cmath> needs: the C++ library's <cmath> names
# every one.
PACKAGECONFIG[c99] = "-DLDSHIM_C99_FUNCTIONS=ON,-DLDSHIM_C99_FUNCTIONS=OFF"

# The library is for a C library without long-double math on a target whose long double is binary64. Elsewhere the
# build goes on (so that a layer's checks still run), and BitBake's own output says what the library would do there.
LDSHIM_BINARY64_ARCHS = "arm armeb mips mipsel sh3 sh4 arc arceb hppa microblaze microblazeel nios2"
python ldshim_warn_where_not_needed() {
    reasons = []
    libc = d.getVar('TCLIBC')
    if libc in ('glibc', 'musl'):
        reasons.append('TCLIBC is %s, whose libm has the long-double functions: linked ahead of it, ldshim would '
                       'replace them with its own, which give the double functions\' results' % libc)
    arch = d.getVar('TARGET_ARCH')
    ccargs = (d.getVar('TUNE_CCARGS') or '').split()
    if '-mlong-double-64' not in ccargs and arch not in d.getVar('LDSHIM_BINARY64_ARCHS').split():
        reasons.append('long double on %s is not binary64 here (no -mlong-double-64 in TUNE_CCARGS): ldshim\'s '
                       'functions would round their arguments to double and return the double functions\' '
                       '53-bit results' % arch)
    for reason in reasons:
        bb.warn('ldshim is for a C library without long-double math on a target whose long double is binary64; '
                + reason + '.')
}
do_configure[prefuncs] += "ldshim_warn_where_not_needed"
