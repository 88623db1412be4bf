#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the release tarball of a commit (by default HEAD):
# ldshim-<version>.tar.gz, every file tracked in that commit under
# ldshim-<version>/ and nothing else, and ldshim-<version>.tar.gz.sha256
# beside it (sha256sum's format, so `sha256sum -c` checks it). The version
# is project(VERSION) in that commit's CMakeLists.txt.
# Beside them, what goes upstream, made from that commit's contrib/ files
# (left out, with a note, for a commit that has none):
#   buildroot/    contrib/buildroot with package/ldshim/ for Buildroot's own
#                 tree: ldshim.mk downloading the tarball from LDSHIM_SITE,
#                 and ldshim.hash with the tarball's and LICENSE's SHA-256;
#   meta-ldshim/  contrib/yocto/meta-ldshim with the release's recipe,
#                 ldshim_<version>.bb, fetching the tarball (SRC_URI and its
#                 sha256sum) instead of building a checkout.
#
#   tools/make_release.sh [--output-dir <dir>] [--site <url>] [<commit>]
#
# The files go into the output directory, by default the current one.
# --site names the directory URL the tarball is downloaded from. No public
# one exists yet: by default a placeholder, which a mirror or a download
# directory (Buildroot's BR2_PRIMARY_SITE or DL_DIR, Yocto's PREMIRRORS or
# DL_DIR) serves.
# The same commit gives the same bytes every time and on any machine: git
# archive takes every file's time from the commit and names the owner root
# (uid and gid 0) whoever runs it, the modes are 644 and 755 whatever the
# local umask (tar.umask), and gzip -n writes no name or time into its
# header.
set -euo pipefail

output_dir=.
site=https://downloads.ldshim.invalid/releases
placeholder=1
while [[ "${1:-}" == --* ]]; do
  case "$1" in
    --output-dir) output_dir="$2" ;;
    --site) site="${2%/}"; placeholder=0 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
  shift 2
done
commit="${1:-HEAD}"
mkdir -p "${output_dir}"
output_dir="$(cd "${output_dir}" && pwd)"
cd "$(dirname "$0")/.."

commit="$(git rev-parse --verify --quiet "${commit}^{commit}")" || { echo "not a commit: ${1:-HEAD}" >&2; exit 1; }
version="$(git show "${commit}:CMakeLists.txt" | sed -n 's/^project(ldshim VERSION \([0-9][0-9.]*\).*/\1/p')"
if [[ -z "${version}" ]]; then
  echo "no project(ldshim VERSION ...) in ${commit}'s CMakeLists.txt" >&2
  exit 1
fi
# A .gitattributes could leave files out of the archive (export-ignore) or
# rewrite them (export-subst): the tarball would no longer be the tracked files.
if git ls-tree -r --name-only "${commit}" | grep -q '\(^\|/\)\.gitattributes$'; then
  echo "${commit} has a .gitattributes, which git archive would apply" >&2
  exit 1
fi

# A release tag names the version it releases.
if [[ "${1:-}" == v* && "$1" != "v${version}" ]]; then
  echo "$1 is not the tag of version ${version}, which its CMakeLists.txt gives" >&2
  exit 1
fi

name="ldshim-${version}"
git -c tar.umask=0022 archive --format=tar --prefix="${name}/" "${commit}" | gzip -n -9 >"${output_dir}/${name}.tar.gz"
(cd "${output_dir}" && sha256sum "${name}.tar.gz" >"${name}.tar.gz.sha256")
echo "${output_dir}/${name}.tar.gz (${commit})"
cat "${output_dir}/${name}.tar.gz.sha256"

# What goes upstream: the commit's contrib/ files, copied as they are, but
# for the lines that build the checkout (each file says which), which give
# way to the release's, and for the SPDX line of the files that go into
# Buildroot's and OpenEmbedded's trees, which carry none of their own.
if ! git cat-file -e "${commit}:contrib/buildroot/package/ldshim/ldshim.mk" 2>/dev/null ||
   ! git cat-file -e "${commit}:contrib/yocto/meta-ldshim/recipes-support/ldshim/ldshim_git.bb" 2>/dev/null; then
  echo "(${commit} has no contrib/buildroot and contrib/yocto: no Buildroot package or recipe written)"
  exit 0
fi
tarball_sha256="$(cut -d' ' -f1 "${output_dir}/${name}.tar.gz.sha256")"
license_sha256="$(git show "${commit}:LICENSE" | sha256sum | cut -d' ' -f1)"
# where <the mirror and the download directory>: the comment above the
# download location.
where() {
  if ((placeholder)); then
    printf '# No public download location exists yet: the one below is a\n# placeholder, served by %s.' "$1"
  else
    printf "# The release's download location."
  fi
}
# copy <tree> <output subdirectory>: the commit's files under contrib/<tree>.
copy() {
  rm -rf "${output_dir:?}/$2"
  mkdir -p "${output_dir}/$2"
  git archive --format=tar "${commit}" "contrib/$1" | tar -xf - -C "${output_dir}/$2" --strip-components=$(($(tr -cd / <<<"$1" | wc -c) + 2))
}
# replace <file> <first line> <last line> <replacement>: the lines from the
# one starting with <first line> to the one starting with <last line> give
# way to <replacement>; the SPDX line goes. Fails if they are not there.
replace() {
  awk -v first="$2" -v last="$3" -v with="$4" '
    /^# SPDX-License-Identifier: / { next }
    state == 0 && index($0, first) == 1 { state = 1 }
    state == 1 { if (index($0, last) == 1) { print with; state = 2 } next }
    { print }
    END { exit state == 2 ? 0 : 1 }' "$1" >"$1.new" || { echo "$1: no lines from '$2' to '$3'" >&2; exit 1; }
  mv "$1.new" "$1"
}

copy buildroot buildroot
package="${output_dir}/buildroot/package/ldshim"
replace "${package}/ldshim.mk" "# The checkout this tree stands in" "LDSHIM_OVERRIDE_SRCDIR_RSYNC_EXCLUSIONS" \
"LDSHIM_VERSION = ${version}
$(where "a mirror (BR2_PRIMARY_SITE) or BR2_DL_DIR")
LDSHIM_SITE = ${site}"
sed -i '/^# SPDX-License-Identifier: /d' "${package}/Config.in"
printf '# Locally computed\nsha256  %s  %s\nsha256  %s  LICENSE\n' "${tarball_sha256}" "${name}.tar.gz" \
  "${license_sha256}" >"${package}/ldshim.hash"
echo "${output_dir}/buildroot (package/ldshim for Buildroot's tree; the whole a BR2_EXTERNAL tree)"

copy yocto/meta-ldshim meta-ldshim
recipes="${output_dir}/meta-ldshim/recipes-support/ldshim"
mv "${recipes}/ldshim_git.bb" "${recipes}/ldshim_${version}.bb"
replace "${recipes}/ldshim_${version}.bb" "# The checkout this layer stands in" "PV = " \
"$(where "a mirror (PREMIRRORS) or DL_DIR")
SRC_URI = \"${site}/\${BP}.tar.gz\"
SRC_URI[sha256sum] = \"${tarball_sha256}\""
echo "${output_dir}/meta-ldshim (recipes-support/ldshim/ldshim_${version}.bb)"
