#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need, only when some are missing.
set -euo pipefail

packages=(
  cmake ninja-build ccache g++ pkg-config clang-format clang-tidy
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-svg-dev
  libxlsxwriter-dev libbrotli-dev brotli fonts-inter
  librestinio-dev libasio-dev libhttp-parser-dev libfmt-dev libssl-dev
  libsoci-dev libboost-dev libsqlite3-dev libpq-dev postgresql zlib1g-dev
  nlohmann-json3-dev libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils curl openssl
  python3 python3-yaml python3-jsonschema
  debootstrap lintian desktop-file-utils appstream  # the Debian packages: their checkers, and
  # their install test on a fresh root
  nginx-light  # the balancer of the scale-out test (two service instances on one PostgreSQL)
  libcurl4-openssl-dev python3-aiosmtpd chromium  # accounts: mail over SMTP, its test sink, the reset page in a real browser
  libzip-dev  # imports: reading XLSX files (a zip of XML parts; Qt reads the XML)
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The third-party OpenAPI linter the suite runs over docs/openapi.yaml, from the npm registry at the
# versions package-lock.json pins. Node.js comes from Debian unless the machine already has one. A
# machine that cannot reach the registry still builds and tests; the suite then skips that lint.
if ! command -v npm >/dev/null 2>&1; then
  echo "Installing: nodejs npm"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends nodejs npm
fi
lint_dir="$(cd "$(dirname "$0")" && pwd)/contract-lint"
if ! cmp -s "$lint_dir/package-lock.json" "$lint_dir/node_modules/.installed-from-lock"; then
  # --ignore-scripts: nothing the registry sends runs at install time.
  if npm ci --prefix "$lint_dir" --ignore-scripts --no-audit --no-fund --loglevel=error; then
    cp "$lint_dir/package-lock.json" "$lint_dir/node_modules/.installed-from-lock"
  else
    echo "warning: the OpenAPI linter could not be installed from the npm registry;" \
      "the suite will skip the openapi_lint test" >&2
  fi
fi
