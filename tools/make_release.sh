#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the release of a commit (default HEAD): ldshim-<version>.tar.gz (its
# tracked files under ldshim-<version>/, nothing else), its .sha256, and
# what goes upstream, from its contrib/ (buildroot/ and meta-ldshim/, left
# out with a note where it has none), into the output directory. The same
# commit gives the same bytes anywhere, whatever the git configuration. What
# it promises, and why: docs/packaging.md, "Releases and the license".
#
#   tools/make_release.sh [--output-dir <dir>] [--site <url>] [<commit>]
set -euo pipefail

usage() {
  cat <<'USAGE'
usage: tools/make_release.sh [--output-dir <dir>] [--site <url>] [<commit>]
  --output-dir <dir>  where the tarball, its .sha256, buildroot/ and meta-ldshim/ go
                      (default: the current directory): a new or empty directory, or
                      one this script wrote before
  --site <url>        the directory URL the tarball is downloaded from
                      (default: a placeholder)
  <commit>            the commit to release, its tag v<version> (default: HEAD)
  -h, --help          this text
USAGE
}
# usage_error <message>: the message and the usage on stderr; exit 2.
usage_error() {
  echo "make_release.sh: $1" >&2
  usage >&2
  exit 2
}
fail() {
  echo "make_release.sh: $1" >&2
  exit 1
}

output_dir=.
site=https://downloads.ldshim.invalid/releases
placeholder=1
commit_name=""
while (($#)); do
  argument="$1"
  shift
  case "${argument}" in
    -h | --help) usage; exit 0 ;;
    --output-dir=* | --site=*) set -- "${argument%%=*}" "${argument#*=}" "$@" ;;
    --output-dir | --site)
      [[ -n "${1:-}" ]] || usage_error "${argument} needs a value"
      if [[ "${argument}" == --site ]]; then
        site="$1"
        placeholder=0
      else
        output_dir="$1"
      fi
      shift ;;
    -*) usage_error "unknown option: ${argument}" ;;
    *)
      [[ -z "${commit_name}" ]] || usage_error "one commit only, not ${commit_name} and ${argument}"
      commit_name="${argument}" ;;
  esac
done

if ((!placeholder)); then
  while [[ "${site}" == */ ]]; do
    site="${site%/}"
  done
  site_pattern='^[A-Za-z][A-Za-z0-9+.-]*://[^[:space:][:cntrl:]"'\''\$#;`]+$'
  if [[ ! "${site}" =~ ${site_pattern} ]]; then
    echo "make_release.sh: --site must be a URL with a scheme (https://host/path), without whitespace, quotes," \
         "\\, \$, #, ; or a backquote: not '${site}'" >&2
    exit 2
  fi
fi

output_dir="$(realpath -m -- "${output_dir}")"
cd "$(dirname "$0")/.."
tree="$(pwd -P)"
git_error="$(git rev-parse --git-dir 2>&1 >/dev/null)" || fail "git cannot read ${tree}: ${git_error}"
commit="$(git rev-parse --verify --quiet "${commit_name:-HEAD}^{commit}")" || fail "not a commit: ${commit_name:-HEAD}"

# clean_git <git arguments>: git in the script's own repository, which
# borrows this one's objects and has no configuration but the lines below:
# none of the user's, the system's or this repository's (hooks, attributes,
# replace refs, autocrlf) applies.
work="$(mktemp -d)"
trap 'rm -rf "${work}"' EXIT
objects="$(cd "$(git rev-parse --git-path objects)" && pwd -P)"
clean_git() {
  env -u GIT_WORK_TREE -u GIT_COMMON_DIR -u GIT_INDEX_FILE -u GIT_OBJECT_DIRECTORY \
      -u GIT_ALTERNATE_OBJECT_DIRECTORIES -u GIT_CONFIG -u GIT_CONFIG_PARAMETERS -u GIT_CONFIG_COUNT \
      -u GIT_ATTR_SOURCE -u GIT_NAMESPACE GIT_DIR="${work}/repository" HOME="${work}" XDG_CONFIG_HOME="${work}" \
      GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null GIT_NO_REPLACE_OBJECTS=1 \
    git -c core.autocrlf=false -c core.eol=lf -c core.attributesFile=/dev/null -c tar.umask=0022 "$@"
}
clean_git init --quiet --bare --template= "${work}/repository"
mkdir -p "${work}/repository/objects/info"
echo "${objects}" >"${work}/repository/objects/info/alternates"

version="$(clean_git show "${commit}:CMakeLists.txt" 2>/dev/null |
           sed -n 's/^project(ldshim VERSION \([0-9][0-9.]*\).*/\1/p')" || true
[[ -n "${version}" ]] || fail "no project(ldshim VERSION ...) in ${commit}'s CMakeLists.txt"
name="ldshim-${version}"

# The commit's files, read once: each one's mode and blob, for the archive
# to be checked against below. A .gitattributes could leave files out of the
# archive (export-ignore) or rewrite them (export-subst): the tarball would no
# longer be the tracked files.
declare -A mode_of=([100644]=-rw-r--r-- [100755]=-rwxr-xr-x [120000]=lrwxrwxrwx)
expected="${work}/expected"
paths=()
blobs=()
while IFS= read -r -d '' entry; do
  meta="${entry%%$'\t'*}"
  path="${entry#*$'\t'}"
  read -r mode _ blob <<<"${meta}"
  [[ "${path##*/}" != .gitattributes ]] || fail "${commit} has a .gitattributes, which git archive would apply"
  [[ -n "${mode_of[${mode}]:-}" ]] || fail "${commit} holds ${path} (mode ${mode}), which a tarball cannot carry"
  echo "${mode_of[${mode}]} 0/0 ${name}/${path}" >>"${expected}"
  paths+=("${path}")
  blobs+=("${blob}")
done < <(clean_git ls-tree -r -z "${commit}")
((${#paths[@]})) || fail "${commit} tracks no files"

# A release tag names the version it releases, however the commit was named.
tags="$(git tag --points-at "${commit}")"
tagged=0
for tag in ${tags}; do
  if [[ "${tag}" == "v${version}" ]]; then
    tagged=1
  elif [[ "${tag}" =~ ^v[0-9]+(\.[0-9]+)*$ ]]; then
    fail "${tag} names ${commit}, whose CMakeLists.txt gives version ${version}: it is not that version's tag"
  fi
done

# The output directory: outside the source tree or ignored by git, and new,
# empty, or holding only what this script wrote there, unchanged.
marker=.ldshim-release-files
if [[ "${output_dir}" == "${tree}" || "${output_dir}" == "${tree}"/* ]]; then
  relative="${output_dir#"${tree}"}"
  if [[ -z "${relative}" ]] || ! git check-ignore -q "${relative#/}/"; then
    fail "${output_dir} is in the source tree, and git does not ignore it: give --output-dir a directory outside it, or dist"
  fi
fi
[[ ! -e "${output_dir}" || -d "${output_dir}" ]] || fail "${output_dir} is not a directory"
# listing <dir>: what is below it but the list, sorted, one a line:
# "f <SHA-256> <path>" for a file, "<find's type letter> <path>" for the rest.
listing() {
  (cd "$1" && find . -mindepth 1 ! -path "./${marker}" -printf '%y %P\n' |
     while IFS= read -r line; do
       if [[ "${line}" == "f "* ]]; then
         echo "f $(sha256sum <"${line#f }" | cut -d' ' -f1) ${line#f }"
       else
         echo "${line}"
       fi
     done | LC_ALL=C sort)
}
if [[ -d "${output_dir}" ]]; then
  if [[ -f "${output_dir}/${marker}" ]]; then
    in_the_way="$(LC_ALL=C comm -23 <(listing "${output_dir}") <(LC_ALL=C sort "${output_dir}/${marker}") |
                  sed 's/^f [0-9a-f]* //; s/^[a-z] //' | LC_ALL=C sort)"
  else
    in_the_way="$(cd "${output_dir}" && find . -mindepth 1 -maxdepth 1 -printf '%P\n' | LC_ALL=C sort)"
  fi
  if [[ -n "${in_the_way}" ]]; then
    {
      echo "make_release.sh: ${output_dir} holds what this script did not write there (or what changed since)," \
           "which it neither replaces nor removes:"
      head -n 20 <<<"${in_the_way}" | sed 's/^/  /'
      echo "Give --output-dir a new or empty directory."
    } >&2
    exit 1
  fi
fi

# Everything is made in ${out}, and moves into the output directory at the end.
out="${work}/out"
mkdir "${out}"
clean_git archive --format=tar --prefix="${name}/" "${commit}" | gzip -n -9 >"${out}/${name}.tar.gz"

# The archive against the commit: the same names, modes (owner root) and contents.
tar --list --verbose --numeric-owner --quoting-style=literal -zf "${out}/${name}.tar.gz" |
  while read -r mode owner _ _ _ path; do
    [[ "${mode}" == d* ]] || echo "${mode} ${owner} ${path% -> *}"
  done >"${work}/members"
if ! differences="$(diff <(LC_ALL=C sort "${expected}") <(LC_ALL=C sort "${work}/members"))"; then
  fail "the archive is not ${commit}'s files (< the commit's, > the archive's):
${differences}"
fi
mkdir "${work}/unpacked"
tar -xzf "${out}/${name}.tar.gz" -C "${work}/unpacked" --no-same-owner
# (A symbolic link's blob is its target; hash-object would read the file it names.)
for path in "${paths[@]}"; do
  file="${work}/unpacked/${name}/${path}"
  if [[ -L "${file}" ]]; then
    readlink "${file}" | tr -d '\n' >"${file}.target"
    file="${file}.target"
  fi
  echo "${file}"
done | clean_git hash-object --no-filters --stdin-paths >"${work}/contents"
differences="$(printf '%s\n' "${blobs[@]}" | paste -d ' ' - "${work}/contents" <(printf '%s\n' "${paths[@]}") |
               awk '$1 != $2 { print "  " substr($0, length($1 $2) + 3) }')"
[[ -z "${differences}" ]] || fail "in the archive, these files are not ${commit}'s:
${differences}"

(cd "${out}" && sha256sum "${name}.tar.gz" >"${name}.tar.gz.sha256")

# What goes upstream: the commit's contrib/ files as they are, but the lines
# that build the checkout (each file says which) give way to the release's, and
# the SPDX line goes from those for Buildroot's and OpenEmbedded's trees.
upstream=1
if ! clean_git cat-file -e "${commit}:contrib/buildroot/package/ldshim/ldshim.mk" 2>/dev/null ||
   ! clean_git cat-file -e "${commit}:contrib/yocto/meta-ldshim/recipes-support/ldshim/ldshim_git.bb" 2>/dev/null; then
  upstream=0
fi
if ((upstream)); then
  tarball_sha256="$(cut -d' ' -f1 "${out}/${name}.tar.gz.sha256")"
  license_sha256="$(clean_git show "${commit}:LICENSE" | sha256sum | cut -d' ' -f1)"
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
    mkdir -p "${out}/$2"
    clean_git archive --format=tar "${commit}" "contrib/$1" |
      tar -xf - -C "${out}/$2" --strip-components=$(($(tr -cd / <<<"$1" | wc -c) + 2))
  }
  # replace <file> <first line> <last line> <replacement>: the lines from the
  # one starting with <first line> to the one starting with <last line> give
  # way to <replacement>, taken as it is (from the environment: awk's -v would
  # read its backslashes as escapes); the SPDX line goes. Fails if they are
  # not there.
  replace() {
    first="$2" last="$3" with="$4" awk '
      /^# SPDX-License-Identifier: / { next }
      state == 0 && index($0, ENVIRON["first"]) == 1 { state = 1 }
      state == 1 { if (index($0, ENVIRON["last"]) == 1) { print ENVIRON["with"]; state = 2 } next }
      { print }
      END { exit state == 2 ? 0 : 1 }' "$1" >"$1.new" || fail "$1: no lines from '$2' to '$3'"
    mv "$1.new" "$1"
  }

  copy buildroot buildroot
  package="${out}/buildroot/package/ldshim"
  replace "${package}/ldshim.mk" "# The checkout this tree stands in" "LDSHIM_OVERRIDE_SRCDIR_RSYNC_EXCLUSIONS" \
"LDSHIM_VERSION = ${version}
$(where "a mirror (BR2_PRIMARY_SITE) or BR2_DL_DIR")
LDSHIM_SITE = ${site}"
  sed -i '/^# SPDX-License-Identifier: /d' "${package}/Config.in"
  printf '# Locally computed\nsha256  %s  %s\nsha256  %s  LICENSE\n' "${tarball_sha256}" "${name}.tar.gz" \
    "${license_sha256}" >"${package}/ldshim.hash"

  copy yocto/meta-ldshim meta-ldshim
  recipes="${out}/meta-ldshim/recipes-support/ldshim"
  mv "${recipes}/ldshim_git.bb" "${recipes}/ldshim_${version}.bb"
  replace "${recipes}/ldshim_${version}.bb" "# The checkout this layer stands in" "PV = " \
"$(where "a mirror (PREMIRRORS) or DL_DIR")
SRC_URI = \"${site}/\${BP}.tar.gz\"
SRC_URI[sha256sum] = \"${tarball_sha256}\""
fi
listing "${out}" >"${out}/${marker}"

# Into the output directory: what this script wrote there before goes
# first (the list says what, and nothing else is there), then the new files.
mkdir -p "${output_dir}"
if [[ -f "${output_dir}/${marker}" ]]; then
  while IFS= read -r line; do
    if [[ "${line}" == "f "* ]]; then
      line="${line#f }"
      rm -f "${output_dir}/${line#* }"
    fi
  done <"${output_dir}/${marker}"
  sed -n 's/^d //p' "${output_dir}/${marker}" | LC_ALL=C sort -r |
    while IFS= read -r directory; do
      rmdir --ignore-fail-on-non-empty "${output_dir}/${directory}" 2>/dev/null || true
    done
  rm "${output_dir}/${marker}"
fi
mv "${out}"/* "${out}/${marker}" "${output_dir}/"

echo "${output_dir}/${name}.tar.gz (${commit})"
cat "${output_dir}/${name}.tar.gz.sha256"
if ((!tagged)); then
  other="$(git rev-parse --verify --quiet "refs/tags/v${version}^{commit}" || true)"
  echo "(not a release: no tag v${version} names ${commit}${other:+; it names ${other}})"
fi
if ((upstream)); then
  echo "${output_dir}/buildroot (package/ldshim for Buildroot's tree; the whole a BR2_EXTERNAL tree)"
  echo "${output_dir}/meta-ldshim (recipes-support/ldshim/ldshim_${version}.bb)"
else
  echo "(${commit} has no contrib/buildroot and contrib/yocto: no Buildroot package or recipe written)"
fi
