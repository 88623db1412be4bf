#!/usr/bin/env bash
# Installs what building and testing need on a fresh Debian 12 machine: the
# one package list, used by .ci/run and by hand. Run as root
# (in a root shell, or with sudo).
set -euo pipefail
cd "$(dirname "$0")/.."

# Each target's compiler packages, from its row of the target table (the
# seventh of the columns that | separates).
mapfile -t target_packages < <(sed -n 's/^ *"\([^"]*\)"[ )]*$/\1/p' cmake/targets.cmake | cut -d'|' -f7 | tr ' ' '\n')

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
  # The targets' compilers, and qemu-user to run their tests.
  "${target_packages[@]}" qemu-user
  # The Clang presets.
  clang
  # dpkg-buildflags, for the test that builds with a distribution's flags.
  dpkg-dev
  # The bare-metal build's toolchain (bare_metal): Arm's GCC and newlib.
  gcc-arm-none-eabi libnewlib-arm-none-eabi
)
apt-get update
apt-get install -y --no-install-recommends "${packages[@]}"
