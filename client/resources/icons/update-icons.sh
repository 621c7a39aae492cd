#!/usr/bin/env bash
# Copies the icons named in icons.txt (and the set's licence) from the lucide-static npm package.
# Only the icons the program uses are kept in the repository; the build reads them from here.
set -euo pipefail
version="1.87.0"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm pack --silent "lucide-static@$version" >/dev/null && tar xzf lucide-static-*.tgz)
src="$work/package/icons"

find "$here" -maxdepth 1 -name '*.svg' -delete
grep -v -e '^#' -e '^[[:space:]]*$' "$here/icons.txt" | while read -r name; do
  if [ ! -f "$src/$name.svg" ]; then
    echo "no icon named $name in lucide-static $version" >&2
    exit 1
  fi
  cp "$src/$name.svg" "$here/$name.svg"
done
cp "$work/package/LICENSE" "$here/LICENSE"
echo "lucide-static $version" > "$here/VERSION"
