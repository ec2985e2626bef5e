#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The SPDX script on a scratch repository: each kind of source gets its line in its comment form
# (behind a "#!" line), files that are no source stay as they are, a second run changes nothing,
# and --check fails exactly while a source lacks the line.
# Usage: add_spdx_test.sh PATH/TO/add-spdx.sh
set -euo pipefail
script=$(realpath "$1")
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
cd "$tree"
git init -q .

fail() { echo "add-spdx test: $*" >&2; exit 1; }

mkdir -p src scripts cmake
printf '#pragma once\nint f();\n' > src/a.h
printf '#include "a.h"\n' > src/a.cpp
printf 'project(x)\n' > CMakeLists.txt
printf 'set(y 1)\n' > cmake/y.cmake
printf '#!/usr/bin/env bash\necho hi\n' > scripts/run.sh
printf '#!/usr/bin/env python3\nprint(1)\n' > scripts/tool.py
printf '// SPDX-License-Identifier: GPL-3.0-or-later\nint g();\n' > src/done.h
printf '# Title\n' > README.md
printf 'untracked\n' > src/untracked.cpp
git add src/a.h src/a.cpp CMakeLists.txt cmake/y.cmake scripts/run.sh scripts/tool.py \
  src/done.h README.md

if "$script" --check . >/dev/null; then fail "--check passed on sources without the line"; fi
[ "$("$script" --check . | wc -l)" -eq 6 ] || fail "--check did not list the six sources"

"$script" .
expect() {  # file, line number, text
  [ "$(sed -n "$2p" "$1")" = "$3" ] || fail "$1 line $2 is '$(sed -n "$2p" "$1")', not '$3'"
}
expect src/a.h 1 "// SPDX-License-Identifier: GPL-3.0-or-later"
expect src/a.h 2 "#pragma once"
expect src/a.cpp 1 "// SPDX-License-Identifier: GPL-3.0-or-later"
expect CMakeLists.txt 1 "# SPDX-License-Identifier: GPL-3.0-or-later"
expect cmake/y.cmake 1 "# SPDX-License-Identifier: GPL-3.0-or-later"
expect scripts/run.sh 1 "#!/usr/bin/env bash"
expect scripts/run.sh 2 "# SPDX-License-Identifier: GPL-3.0-or-later"
expect scripts/tool.py 2 "# SPDX-License-Identifier: GPL-3.0-or-later"
[ "$(cat src/done.h | wc -l)" -eq 2 ] || fail "a source that had the line got another"
[ "$(cat README.md)" = "# Title" ] || fail "a file that is no source was changed"
[ "$(cat src/untracked.cpp)" = "untracked" ] || fail "an untracked file was changed"

before=$(git diff | sha256sum)
"$script" .
[ "$(git diff | sha256sum)" = "$before" ] || fail "a second run changed files"
"$script" --check . || fail "--check failed after the lines were added"
echo "add-spdx test: passed"
