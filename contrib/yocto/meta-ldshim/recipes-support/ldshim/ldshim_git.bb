# SPDX-License-Identifier: MIT
SUMMARY = "Long-double math functions for a libm that has only the double ones"
DESCRIPTION = "The long-double math functions (sinl, powl, hypotl and the rest \
of C89's, and with the c99 PACKAGECONFIG the rest of C99's) for a C \
library whose libm has only the double ones, on targets where long double is \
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
PACKAGECONFIG[c99] = "-DLDSHIM_C99_FUNCTIONS=ON,-DLDSHIM_C99_FUNCTIONS=OFF"
