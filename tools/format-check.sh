#!/usr/bin/env bash
# SPDX-License-Identifier: BSD-3-Clause
# Fails when a C++ file is not laid out as clang-format lays it out (.clang-format at the top
# of the tree). clang-format 14, 19 and 21 (Debian 12, 13 and testing) agree on the tree.
#   tools/format-check.sh                 checks every tracked C++ file (*.cpp, *.h)
#   tools/format-check.sh --fix           formats them in place
#   tools/format-check.sh [--fix] FILE... checks (or formats) only those
# Only C++ files: clang-format takes anything else for C++ too and mangles it (a CMake
# comment becomes "#SPDX - License - Identifier", a path "DIR / FILE"), so other files
# named are refused.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(--dry-run -Werror)
if [ "${1:-}" = "--fix" ]; then
  mode=(-i)
  shift
fi
files=()
if (($#)); then
  for file in "$@"; do
    case "$file" in
      *.cpp | *.h) files+=("$file") ;;
      *)
        echo "format-check: $file is not a C++ file (*.cpp, *.h); only those are formatted" >&2
        exit 2
        ;;
    esac
  done
else
  mapfile -d '' files < <(git ls-files -z '*.cpp' '*.h')
fi
if ! clang-format "${mode[@]}" -- "${files[@]}"; then
  echo "format-check: the files above are not formatted (tools/format-check.sh --fix formats them)" >&2
  exit 1
fi
