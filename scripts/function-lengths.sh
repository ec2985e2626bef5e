#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lists the functions of src/ (or of the folders given) longer than 40 lines, longest first, and
# fails when one is longer than 60. Needs Universal Ctags (Debian: universal-ctags).
#   scripts/function-lengths.sh [FOLDER...]
set -euo pipefail
cd "$(dirname "$0")/.."
report=40
limit=60
if ! command -v ctags >/dev/null || ! ctags --version 2>/dev/null | grep -q Universal; then
  echo "function-lengths: Universal Ctags is needed (apt-get install universal-ctags)" >&2
  exit 2
fi
folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=(src)
ctags -R --languages=C++ --kinds-C++=f --fields=+ne -o - "${folders[@]}" |
  awk -F'\t' -v report="$report" -v limit="$limit" '
    {
      line = ""; end = ""
      for (i = 4; i <= NF; i++) {
        if ($i ~ /^line:/) line = substr($i, 6)
        if ($i ~ /^end:/) end = substr($i, 5)
      }
      if (line == "" || end == "") next
      n = end - line + 1
      if (n > report) printf "%d\t%s:%s\t%s\n", n, $2, line, $1
      if (n > limit) over = 1
    }
    END { exit over ? 1 : 0 }' | sort -rn
exit "${PIPESTATUS[1]}"
