#!/usr/bin/env bash
# Installs what building and testing need on a fresh Debian 12 machine: the
# one package list, used by .ci/run and by hand. Run as root
# (in a root shell, or with sudo).
set -euo pipefail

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
  # Static analysis of the library source (tools/lint.sh).
  clang-tidy cppcheck
  # The 32-bit cross targets, and qemu-user to run their tests.
  g++-powerpc-linux-gnu g++-arm-linux-gnueabihf g++-arm-linux-gnueabi g++-mips-linux-gnu g++-mipsel-linux-gnu
  g++-hppa-linux-gnu g++-sh4-linux-gnu g++-mipsisa32r6-linux-gnu g++-mipsisa32r6el-linux-gnu g++-arc-linux-gnu
  qemu-user
  # The Clang presets.
  clang
  # dpkg-buildflags, for the test that builds with a distribution's flags.
  dpkg-dev
)
apt-get update
apt-get install -y --no-install-recommends "${packages[@]}"
