#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the release tarball of a commit (by default HEAD):
# ldshim-<version>.tar.gz, every file tracked in that commit under
# ldshim-<version>/ and nothing else, and ldshim-<version>.tar.gz.sha256
# beside it (sha256sum's format, so `sha256sum -c` checks it). The version
# is project(VERSION) in that commit's CMakeLists.txt.
#
#   tools/make_release.sh [--output-dir <dir>] [<commit>]
#
# The files go into the output directory, by default the current one.
# The same commit gives the same bytes every time and on any machine: git
# archive takes every file's time from the commit and names the owner root
# (uid and gid 0) whoever runs it, the modes are 644 and 755 whatever the
# local umask (tar.umask), and gzip -n writes no name or time into its
# header.
set -euo pipefail

output_dir=.
if [[ "${1:-}" == "--output-dir" ]]; then
  output_dir="$2"
  shift 2
fi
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
