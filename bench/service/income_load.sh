#!/usr/bin/env bash
# Income report benchmark: one generated office, then wrk against the last full week's income
# preview and the tracking week report, and the time of finalizing the week's largest section
# (lines applied, snapshot stored, sales voucher posted: one transaction), then of finalizing it
# again (reversal and repost). The machine's load average is printed with each figure.
#   bench/service/income_load.sh [build-dir]
# BENCH_TRIPS (default 1000000), BENCH_DAYS (1825), BENCH_TRUCKS (300), BENCH_DURATION (10s),
# BENCH_CONNECTIONS (16), BENCH_DATABASE (an empty database URL; default a fresh SQLite file),
# BENCH_PORT, BENCH_GENERATE=0 with BENCH_PASSWORD (measure a database generated before).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
duration="${BENCH_DURATION:-10s}"
connections="${BENCH_CONNECTIONS:-16}"
command -v wrk >/dev/null || { echo "needs wrk: apt-get install wrk" >&2; exit 2; }

work="$(mktemp -d /tmp/fleet-income-bench.XXXXXX)"
. "$root/bench/service/bench_common.sh"
database="${BENCH_DATABASE:-sqlite:$work/fleet.db}"
password="${BENCH_PASSWORD:-$(head -c 12 /dev/urandom | base64 | tr -d '/+=')}"
load() { cut -d' ' -f1-3 /proc/loadavg; }

start_office "$database" "$password"
echo "load average before: $(load)"

read -r week year < <(python3 -c '
import datetime
t = datetime.date.today() - datetime.timedelta(days=7); y, w, _ = t.isocalendar(); print(w, y)')
curl -sf "$api/reports/income/preview?week=$week&year=$year" -H "Authorization: Bearer $token" \
  > "$work/preview.json"
read -r lines section largest < <(python3 - "$work/preview.json" <<'PY'
import json, sys
sections = json.load(open(sys.argv[1]))["data"]["sections"]
key = max(sections, key=lambda k: len(sections[k]["lines"]))
print(sum(len(s["lines"]) for s in sections.values()), key, len(sections[key]["lines"]))
PY
)
echo "week $week of $year: $lines trips; largest section $section with $largest lines"

# Plain, then compressed as the program asks for them.
for target in "reports/income/preview?week=$week&year=$year" "reports/tracking/$week?year=$year"; do
  for encoding in identity gzip; do
    wrk -t2 -c"$connections" -d"$duration" --latency -H "Authorization: Bearer $token" \
      -H "Accept-Encoding: $encoding" "$api/$target" > "$work/wrk.txt"
    echo "GET /$target ($encoding), $connections connections: $(p99 "$work/wrk.txt")  load $(load)"
  done
done
# The first preview after a change (a line's T-Mate set through the service) pays for the build.
trip="$(python3 -c 'import json,sys; s=json.load(open(sys.argv[1]))["data"]["sections"][sys.argv[2]]; print(s["lines"][0]["trip_id"])' "$work/preview.json" "$section")"
for run in 1 2 3; do
  curl -sf -o /dev/null -X PATCH "$api/reports/income/line" -H "Authorization: Bearer $token" \
    -H 'Content-Type: application/json' \
    -d "{\"week\":$week,\"year\":$year,\"section\":\"$section\",\"trip_id\":$trip,\"tmate_name\":\"Bench $run\"}"
  first="$(curl -sf -o /dev/null -w '%{time_total}' -H 'Accept-Encoding: gzip' "$api/reports/income/preview?week=$week&year=$year" -H "Authorization: Bearer $token")"
  echo "preview after a line edit, run $run: first $(python3 -c "print(f'{float(\"$first\")*1000:.0f} ms')")"
done

# Every line priced, as the screen sends them.
python3 - "$work/preview.json" "$section" "$week" "$year" > "$work/finalize.json" <<'PY'
import json, sys
sections = json.load(open(sys.argv[1]))["data"]["sections"]
items = [{"trip_id": l["trip_id"], "freight": l["freight"] if l["freight"] is not None else 1000}
         for l in sections[sys.argv[2]]["lines"]]
print(json.dumps({"week": int(sys.argv[3]), "year": int(sys.argv[4]), "section": sys.argv[2],
                  "line_items": items}))
PY
for run in first again; do
  seconds="$(curl -sf -o /dev/null -w '%{time_total}' -X POST "$api/reports/income/finalize" \
    -H "Authorization: Bearer $token" -H 'Content-Type: application/json' -d @"$work/finalize.json")"
  echo "finalize $section ($largest lines), $run: $(python3 -c "print(f'{float(\"$seconds\")*1000:.0f} ms')")  load $(load)"
done
