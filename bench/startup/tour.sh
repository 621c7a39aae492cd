#!/usr/bin/env bash
# The program's resident memory after signing in and opening eight screens, against the sample
# office on a local fleet service, and after each step on the way.
#
#   bench/startup/tour.sh [build-dir] [runs]
#
# Runs under its own Xvfb; signs in by typing into the sign-in card (xdotool), then lets the
# program open the screens itself (BRENMOOR_BENCH_TOUR). Prints every run's steps and the median
# of the final figure.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
runs="${2:-3}"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "needs $tool: apt-get install xvfb xdotool" >&2; exit 2; }
done
tour="${BENCH_TOUR:-/dashboard/staff /dashboard/trucks /dashboard/trips /dashboard/inventory /dashboard/maintenance /dashboard/breakages /dashboard/accounting/vouchers /dashboard/reports /dashboard}"

work="$(mktemp -d /tmp/brenmoor-tour.XXXXXX)"
cleanup() {
  [ -n "${program_pid:-}" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "${service_pid:-}" ] && kill "$service_pid" 2>/dev/null || true
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
free_port() { python3 -c 'import socket;s=socket.socket();s.bind(("127.0.0.1",0));print(s.getsockname()[1])'; }

display="${BENCH_DISPLAY:-:$(( 90 + RANDOM % 100 ))}"  # BENCH_DISPLAY: a display of your own
Xvfb "$display" -screen 0 1400x900x24 >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
password="$(head -c 12 /dev/urandom | base64 | tr -d '/+=')"
port="$(free_port)"
FLEET_ADMIN_EMAIL=tour@brenmoor.bench FLEET_ADMIN_PASSWORD="$password" \
  "$build/server/fleet-service" --listen "127.0.0.1:$port" --database "sqlite:$work/fleet.db" \
  --demo-data 2>"$work/service.log" &
service_pid=$!
for _ in $(seq 1 100); do curl -sf "http://127.0.0.1:$port/api/v1/health" >/dev/null && break; sleep 0.1; done

finals=()
for run in $(seq 1 "$runs"); do
  rm -rf "$work/home" && mkdir -p "$work/home"
  HOME="$work/home" XDG_DATA_HOME="$work/home/data" BRENMOOR_SERVICE_URL="http://127.0.0.1:$port/api/v1" \
    BRENMOOR_BENCH_TOUR="$tour" "$build/client/brenmoor" >"$work/tour.txt" 2>/dev/null &
  program_pid=$!
  # The sign-in card: e-mail first (it has the focus), then the password.
  window=
  for _ in $(seq 1 100); do
    window="$(xdotool search --onlyvisible --name Brenmoor 2>/dev/null | head -1)" && [ -n "$window" ] && break
    sleep 0.1
  done
  sleep 1
  # No window manager under Xvfb gives the window the keyboard: give it by hand.
  xdotool windowfocus --sync "$window"
  xdotool mousemove --window "$window" 20 20
  xdotool type --delay 5 "tour@brenmoor.bench"
  xdotool key Tab
  xdotool type --delay 5 "$password"
  xdotool key Return
  wait "$program_pid" || true
  program_pid=
  echo "run $run:"
  sed 's/^/  /' "$work/tour.txt"
  finals+=("$(sed -n 's/^tour rss_kb=//p' "$work/tour.txt")")
done
printf '%s\n' "${finals[@]}" | sort -n | awk '{v[NR]=$1} END {m = NR % 2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2; printf "after sign-in and eight screens: %.1f MiB (median of %d)\n", m/1024, NR}'
