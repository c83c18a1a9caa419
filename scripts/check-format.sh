#!/usr/bin/env bash
# Checks every tracked C++ file against .clang-format without changing it. Prints the files that
# differ (with the number of places in each) and exits non-zero when there is any.
# To see what would change in one file:  clang-format FILE | diff -u FILE -
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
version=$(clang-format --version | sed -n 's/.*version \([0-9]*\).*/\1/p')
if [ "$version" != "14" ]; then
  echo "check-format: note: clang-format $version here; the layout is checked with Debian 12's clang-format 14" >&2
fi

if ! clang-format --dump-config >/dev/null; then
  echo "check-format: FAILED: clang-format cannot read .clang-format" >&2
  exit 2
fi

# The tracked files (those still present: a file being moved is checked at its new path).
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' | while IFS= read -r f; do
  [ -f "$f" ] && printf '%s\n' "$f"
done)
if [ ${#files[@]} -eq 0 ]; then
  echo "check-format: no C++ files found" >&2
  exit 2
fi

# Batches of files, two at a time; each batch writes its own output file (and its exit status when
# clang-format failed), so that the diagnostics of the two never mix.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf '%s\0' "${files[@]}" | xargs -0 -P2 -n 20 bash -c '
  out=$(mktemp -p "$0")
  clang-format --dry-run -Werror --ferror-limit=0 "$@" >"$out" 2>&1 || echo $? >"$out.rc"' "$tmp"

pattern=': (error|warning): code should be clang-formatted'
for rc in "$tmp"/*.rc; do
  [ -e "$rc" ] || continue
  if ! grep -qE "$pattern" "${rc%.rc}"; then
    echo "check-format: FAILED: clang-format stopped with an error:" >&2
    head -n 20 "${rc%.rc}" >&2
    exit 2
  fi
done

# "FILE:LINE:COL: error: code should be clang-formatted": one per place that would change.
report=$(cat "$tmp"/* | grep -hE "$pattern" | cut -d: -f1,2 | sort -u | cut -d: -f1 | uniq -c || true)
if [ -z "$report" ]; then
  echo "check-format: ${#files[@]} files follow .clang-format"
  exit 0
fi
echo "check-format: FAILED: files that differ from .clang-format (lines with changes):"
# The first 40 files; the count below covers all of them.
awk '{ printf "  %s (%d)\n", $2, $1 }' <<<"$report" | head -n 40
awk 'END { if (NR > 40) printf "  ... and %d files more\n", NR - 40 }' <<<"$report"
awk -v total="${#files[@]}" '{ n++; lines += $1 } END {
  printf "check-format: %d of %d files, %d lines differ; see one with: clang-format FILE | diff -u FILE -\n", n, total, lines
}' <<<"$report"
exit 1
