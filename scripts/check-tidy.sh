#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy at the root) over the program's sources: the .cpp files of platform,
# settings, catalogue, patterns, printing, import, ui, app and readers (not tests or benchmarks), with
# the compile commands of a build folder. Prints one line per finding and exits non-zero when there is any.
#
#   scripts/check-tidy.sh [--changed BASE] [BUILD_DIR]
#
# BUILD_DIR defaults to build-tidy, configured here (Debug, no tests) when it has no
# compile_commands.json yet. --changed BASE checks only the sources changed since the git revision
# BASE (committed or not), for a quick look before a commit; the whole tree takes some minutes.
# The full clang-tidy output is kept in BUILD_DIR/clang-tidy.log.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

base=""
build="build-tidy"
while [ $# -gt 0 ]; do
  case "$1" in
    --changed) base=${2:?"--changed needs a git revision"}; shift 2 ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) build=$1; shift ;;
  esac
done
jobs=${TIDY_JOBS:-2}

if ! command -v clang-tidy >/dev/null; then
  echo "check-tidy: clang-tidy is not installed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi

# The build folder's compile commands. The build's own folder is configured again each time, so
# that a source added since is in them; nothing is compiled (the sources include no generated file).
if [ "$build" = "build-tidy" ] || [ ! -f "$build/compile_commands.json" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSARA_TESTS=OFF -DTESSARA_BENCH=OFF \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DCMAKE_CXX_COMPILER_LAUNCHER= -DCMAKE_C_COMPILER_LAUNCHER= >/dev/null
fi
build=$(cd "$build" && pwd)

# The program's sources in the compile commands: generated files (moc, rcc) live in the build
# folder and never match.
mapfile -t sources < <(python3 - "$build/compile_commands.json" "$root" <<'EOF'
import json, os, re, sys
commands, root = sys.argv[1], sys.argv[2]
# ui/ keeps its files in rooms, one folder deeper (ui/main/MainForm.cpp).
folders = re.compile(re.escape(root) + r"/(platform|settings|catalogue|patterns|printing|import|ui|app|readers)/([a-z]+/)?[^/]+\.cpp$")
seen = set()
for entry in json.load(open(commands)):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if folders.match(path) and path not in seen:
        seen.add(path)
        print(path)
EOF
)
if [ ${#sources[@]} -eq 0 ]; then
  echo "check-tidy: no program sources in $build/compile_commands.json" >&2
  exit 2
fi

if [ -n "$base" ]; then
  mapfile -t changed < <(git diff --name-only --diff-filter=d "$base" -- '*.cpp' '*.h'
                         git ls-files --others --exclude-standard -- '*.cpp' '*.h')
  # A changed header brings in every source of its folder, the place its users most likely are.
  keep=()
  for s in "${sources[@]}"; do
    rel=${s#"$root"/}
    for c in "${changed[@]}"; do
      if [ "$c" = "$rel" ] || { [[ "$c" == *.h ]] && [ "$(dirname "$c")" = "$(dirname "$rel")" ]; }; then
        keep+=("$s")
        break
      fi
    done
  done
  sources=("${keep[@]}")
  if [ ${#sources[@]} -eq 0 ]; then
    echo "check-tidy: no program source changed since $base"
    exit 0
  fi
fi

log="$build/clang-tidy.log"
echo "check-tidy: ${#sources[@]} files, $jobs at a time (clang-tidy $(clang-tidy --version | sed -n 's/.*version \([0-9.]*\).*/\1/p'))"
start=$(date +%s)
status=0
if command -v run-clang-tidy >/dev/null; then
  # run-clang-tidy takes regular expressions of file names: one that matches exactly these files.
  pattern=$(printf '%s\n' "${sources[@]}" | python3 -c 'import re, sys
print("^(" + "|".join(re.escape(l.strip()) for l in sys.stdin if l.strip()) + ")$")')
  # It always asks for colours: they are taken out of the log.
  run-clang-tidy -p "$build" -j "$jobs" -quiet "$pattern" 2>&1 | sed 's/\x1b\[[0-9;]*m//g' >"$log" || status=$?
else
  printf '%s\0' "${sources[@]}" | xargs -0 -P "$jobs" -n 1 clang-tidy -p "$build" --quiet >"$log" 2>&1 || status=$?
fi
elapsed=$(( $(date +%s) - start ))

# "FILE:LINE:COL: error: MESSAGE [CHECK,-warnings-as-errors]", once each (a header is seen once per
# source that includes it), as "FILE:LINE:COL: CHECK: MESSAGE" with the path from the root.
findings=$(grep -E '^/.*:[0-9]+:[0-9]+: (warning|error): .*\[[^]]+\]$' "$log" |
  sed -E "s#^$root/##; s#: (warning|error): (.*) \\[([^],]+)[^]]*\\]\$#: \\3: \\2#" | sort -t: -k1,1 -k2,2n -k3,3n | uniq || true)
if [ -n "$findings" ]; then
  echo "$findings"
  echo "check-tidy: FAILED: $(wc -l <<<"$findings") findings in ${elapsed}s (full output: $log)"
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "check-tidy: FAILED: clang-tidy stopped with status $status; the end of $log:" >&2
  tail -n 20 "$log" >&2
  exit 2
fi
echo "check-tidy: no findings in ${elapsed}s"
