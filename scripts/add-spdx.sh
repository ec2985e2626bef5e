#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence's SPDX line at the top of every tracked source that lacks it, in the comment
# form of its language; running it again changes nothing.
#   scripts/add-spdx.sh [--check] [tree, default: this repository]
# With --check it changes nothing, lists the sources without the line and fails if there are any.
set -euo pipefail
check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
cd "${1:-$(dirname "$0")/..}"

readonly id="SPDX-License-Identifier: GPL-3.0-or-later"

# The comment that carries the line, by file name; nothing for files that are no source.
comment_for() {
  case "$1" in
    *.cpp | *.h | *.h.in) echo "// $id" ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | *.py | .ci/run) echo "# $id" ;;
  esac
}

missing=0
while IFS= read -r -d '' file; do
  line=$(comment_for "$file")
  [ -n "$line" ] || continue
  head -n 3 "$file" | grep -q "SPDX-License-Identifier:" && continue
  if [ "$check" -eq 1 ]; then
    echo "no SPDX line: $file"
    missing=1
    continue
  fi
  # Behind the "#!" line of a script, else first.
  if head -n 1 "$file" | grep -q '^#!'; then
    sed -i "1a $line" "$file"
  else
    sed -i "1i $line" "$file"
  fi
done < <(git ls-files -z)
exit "$missing"
