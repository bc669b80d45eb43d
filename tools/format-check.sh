#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Fails when a tracked C++ file is not laid out as clang-format lays it out (.clang-format at
# the top of the tree). To format them all:
#   git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."
if ! git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror; then
  echo "format-check: the files above are not formatted (see tools/format-check.sh)" >&2
  exit 1
fi
