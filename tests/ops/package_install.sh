#!/usr/bin/env bash
# Installs the two Debian packages with apt on a brand-new Debian 12 root, as an office's IT
# would: the program must start (it prints its version with every library it needs resolved,
# its modules' too), and the service, started with its unit's own command line and settings
# file under its own user, must answer its health check with the packages' version and publish
# the program's package. The unit passes systemd-analyze verify there.
#
# The fresh root is made once by debootstrap and kept, untouched, under a stable folder (with
# apt's downloads beside it); each run installs into a copy of it.
# Usage: package_install.sh SOURCE_DIR BUILD_DIR        Exit 77: skipped (the reason is printed).
set -euo pipefail
src=$1
build=$2
skip() {
  echo "SKIP: $*"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "installing into a fresh root needs root (debootstrap, chroot)"
command -v debootstrap >/dev/null || skip "debootstrap is missing (scripts/deps.sh installs it)"
command -v curl >/dev/null || skip "curl is missing (scripts/deps.sh installs it)"

cache=${BRENMOOR_FRESH_ROOT_CACHE:-/var/tmp/brenmoor-fresh-root}
base=$cache/base
work=$cache/work
archives=$cache/archives
mkdir -p "$cache" "$archives/partial"
# One run at a time uses the kept root (two build folders may test at once).
exec 9>"$cache/lock"
flock 9
mirror=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
mirror=${mirror:-$(awk '/^deb /{print $2; exit}' /etc/apt/sources.list 2>/dev/null || true)}
mirror=${mirror:-http://deb.debian.org/debian}

if [ ! -x "$base/bin/bash" ]; then
  echo "making a fresh Debian 12 root in $base (a few minutes, once)"
  rm -rf "$base.partial"
  if ! debootstrap --cache-dir="$archives" bookworm "$base.partial" "$mirror" \
    >"$cache/debootstrap.log" 2>&1; then
    tail -n 5 "$cache/debootstrap.log"
    rm -rf "$base.partial"
    skip "debootstrap could not make a Debian 12 root from $mirror (no network?)"
  fi
  mv "$base.partial" "$base"
fi

# Packages of this build.
BRENMOOR_BUILD_DIR=$build "$src/scripts/package.sh" --no-build >"$cache/package.log" 2>&1 ||
  { cat "$cache/package.log"; exit 1; }

umount_all() {
  for m in var/cache/apt/archives dev/pts dev sys proc; do
    umount -l "$work/$m" 2>/dev/null || true
  done
}
cleanup() {
  if [ -n "${service_pid:-}" ]; then kill "$service_pid" 2>/dev/null || true; wait "$service_pid" 2>/dev/null || true; fi
  umount_all
  rm -rf "$work"
}
umount_all
rm -rf "$work"
cp -a "$base" "$work"
trap cleanup EXIT
for m in proc sys dev dev/pts; do mount --bind "/$m" "$work/$m"; done
mount --bind "$archives" "$work/var/cache/apt/archives"
cp /etc/resolv.conf "$work/etc/resolv.conf" 2>/dev/null || true
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  cp /etc/apt/sources.list.d/debian.sources "$work/etc/apt/sources.list.d/"
  rm -f "$work/etc/apt/sources.list"
fi
mkdir -p "$work/root/packages"
cp "$build"/packages/*.deb "$work/root/packages/"

in_root() {
  chroot "$work" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}
in_root apt-get update -qq >"$cache/apt.log" 2>&1 ||
  { tail -n 5 "$cache/apt.log"; skip "apt could not reach $mirror (no network?)"; }
echo "installing the packages with apt"
in_root bash -c 'cd /root/packages && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
  --no-install-recommends ./brenmoor_*.deb ./fleet-service_*.deb' >>"$cache/apt.log" 2>&1 ||
  { tail -n 30 "$cache/apt.log"; echo "FAIL: apt-get install of the packages"; exit 1; }

version=$(sed -n 's/^project(brenmoor VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
fail() {
  echo "FAIL: $*"
  exit 1
}

# The program: its version, and every library of it and its modules found.
got=$(in_root env QT_QPA_PLATFORM=offscreen brenmoor --version) || fail "brenmoor --version failed"
[ "$got" = "brenmoor $version" ] || fail "brenmoor --version printed '$got'"
for file in "$work"/usr/libexec/brenmoor/*; do
  missing=$(in_root ldd "/usr/libexec/brenmoor/$(basename "$file")" | grep "not found" || true)
  [ -z "$missing" ] || fail "$(basename "$file") lacks: $missing"
done
# And it starts: offscreen, with its Qt platform plugin loaded, and is still running then.
# (chroot and env replace themselves by the program, so $! is the program's own id.)
chroot "$work" /usr/bin/env -i HOME=/root LANG=C.UTF-8 PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen \
  BRENMOOR_SERVICE_URL=http://127.0.0.1:9/api/v1 brenmoor >"$cache/program.log" 2>&1 9>&- &
program_pid=$!
started=
for _ in $(seq 1 300); do
  kill -0 "$program_pid" 2>/dev/null || break
  if grep -q libqoffscreen "/proc/$program_pid/maps" 2>/dev/null; then
    started=yes
    break
  fi
  sleep 0.1
done
kill -0 "$program_pid" 2>/dev/null || { cat "$cache/program.log"; fail "brenmoor exited at start"; }
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
[ -n "$started" ] || fail "brenmoor did not load its offscreen platform"
grep -q '^MimeType=x-scheme-handler/brenmoor;' \
  "$work/usr/share/applications/com.brenmoorlogistics.desktop.desktop" ||
  fail "the desktop entry does not register brenmoor:// links"
echo "ok: brenmoor $version starts offscreen, its libraries and modules resolve, brenmoor:// is registered"

# The unit, as systemd reads it.
if in_root sh -c 'command -v systemd-analyze' >/dev/null; then
  in_root systemd-analyze verify /lib/systemd/system/fleet-service.service ||
    fail "systemd-analyze verify fleet-service.service"
  echo "ok: systemd-analyze verify"
fi

# The service: the unit's own command line, user, folder and settings file. Only the listen
# address is moved to a free port, so a service already on this machine is no obstacle.
unit=$work/lib/systemd/system/fleet-service.service
exec_start=$(sed -n 's/^ExecStart=//p' "$unit")
user=$(sed -n 's/^User=//p' "$unit")
folder=$(sed -n 's/^WorkingDirectory=//p' "$unit")
env_file=$(sed -n 's/^EnvironmentFile=//p' "$unit")
mode=$(in_root stat -c '%U:%G %a' "$env_file")
[ "$mode" = "root:$user 640" ] || fail "$env_file should be root:$user 0640, is $mode"
log=$cache/service.log
# Started so that its pid is the service's own (chroot, setpriv and bash each exec the next),
# and without the lock's descriptor, which it would otherwise hold after this script ends.
chroot "$work" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  setpriv --reuid "$user" --regid "$user" --init-groups \
  bash -c "set -a; . '$env_file'; set +a; cd '$folder'; FLEET_LISTEN=127.0.0.1:0 exec $exec_start" \
  >"$log" 2>&1 9>&- &
service_pid=$!
port=
for _ in $(seq 1 600); do
  port=$(sed -n 's/^fleet-service listening on http:\/\/127.0.0.1:\([0-9]*\).*/\1/p' "$log")
  [ -n "$port" ] && break
  kill -0 "$service_pid" 2>/dev/null || { cat "$log"; fail "the service stopped at start"; }
  sleep 0.1
done
[ -n "$port" ] || { cat "$log"; fail "the service did not start listening"; }
health=$(curl -sf "http://127.0.0.1:$port/api/v1/health") || fail "no health answer"
echo "$health" | grep -q "\"version\":\"$version\"" || fail "health answered $health"
listing=$(curl -sf "http://127.0.0.1:$port/downloads/") || fail "no /downloads/ answer"
echo "$listing" | grep -q "\"url\":\"/downloads/brenmoor_${version}_" ||
  fail "/downloads/ lists $listing"
[ -f "$work$folder/fleet.db" ] || fail "the database is not in $folder"
echo "ok: fleet-service $version answers its health check and publishes the program"
