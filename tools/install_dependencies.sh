#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building and testing need on a fresh Debian 12 machine: the
# one package list, used by .ci/run and by hand. Run as root
# (in a root shell, or with sudo).
set -euo pipefail
cd "$(dirname "$0")/.."

export DEBIAN_FRONTEND=noninteractive
packages=(
  # Building the library for the host: the presets' generator is Ninja.
  cmake ninja-build g++ python3 pkg-config
  # The tests (googletest), the tools (libmpfr-dev) and the benchmark
  # (libbenchmark-dev), which the host presets build.
  googletest libbenchmark-dev libmpfr-dev
  # The checks of the built files read them with pyelftools (under Debian's
  # own python3, which the build looks for on PATH).
  python3-pyelftools
  # libabigail's abidw and abidiff, for the test of the released ABI (abi).
  abigail-tools
  # Static analysis of the library source (tools/lint.sh).
  clang-tidy cppcheck
  # qemu-user, to run the targets' tests (their compilers are below).
  qemu-user
  # The Clang presets.
  clang
  # dpkg-buildflags, for the tests that build with a distribution's flags,
  # and make, for those that build under Unix Makefiles too.
  dpkg-dev make
  # The bare-metal build's toolchain (bare_metal): Arm's GCC and newlib.
  gcc-arm-none-eabi libnewlib-arm-none-eabi
  # What Buildroot and its check-package need, for the Buildroot build of
  # buildroot_package (../shared/buildroot/build.sh would install them as it
  # runs).
  cpio rsync file bc unzip wget patch perl python3-magic flake8
)
apt-get update
apt-get install -y --no-install-recommends "${packages[@]}"

# Each target's compiler packages, from its row of the target table, as
# CMake (installed above) reads it; a list that cannot be read, or is empty,
# stops here rather than at a later configure.
if ! listed="$(cmake -P cmake/targets.cmake |
  /usr/bin/python3 -c 'import json, sys; print("\n".join(sorted({p for t in json.load(sys.stdin)["targets"] for p in t["packages"]})))')" ||
   [[ -z "${listed}" ]]; then
  echo "install_dependencies.sh: no target compiler packages from cmake/targets.cmake (cmake -P cmake/targets.cmake)" >&2
  exit 1
fi
mapfile -t target_packages <<<"${listed}"
apt-get install -y --no-install-recommends "${target_packages[@]}"
