#!/usr/bin/env bash
# Spreadsheet import benchmark: a fresh office, then a 5,000-row file of staff, of trucks and of
# trips, each previewed (dry run) and imported; prints each call's time against its goal (the
# preview within 2 s, the import within 5 s).
#   bench/service/import_load.sh [build-dir]
# BENCH_ROWS (default 5000), BENCH_DATABASE (an empty database's URL; default a fresh SQLite file).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
work="$(mktemp -d /tmp/fleet-import-bench.XXXXXX)"
. "$root/bench/service/bench_common.sh"
database="${BENCH_DATABASE:-sqlite:$work/fleet.db}"
password="$(head -c 12 /dev/urandom | base64 | tr -d '/+=')"
BENCH_GENERATE=0 start_office "$database" "$password"
python3 - "$api" "$token" "${BENCH_ROWS:-5000}" <<'PY'
import json, sys, time, urllib.request
api, token, rows = sys.argv[1], sys.argv[2], int(sys.argv[3])

def call(method, path, body):
    request = urllib.request.Request(api + path, method=method, data=json.dumps(body).encode(),
                                     headers={"Authorization": "Bearer " + token,
                                              "Content-Type": "application/json"})
    started = time.monotonic()
    try:
        with urllib.request.urlopen(request) as answer:
            status, data = answer.status, json.load(answer)
    except urllib.error.HTTPError as error:
        status, data = error.code, json.load(error)
    return status, data, time.monotonic() - started

def measure(kind, headings, cells):
    sheet = {"headings": headings, "rows": cells}
    for dry, goal in (("true", 2.0), ("false", 5.0)):
        status, data, seconds = call("POST", f"/imports/{kind}?dry_run={dry}", sheet)
        what = "preview" if dry == "true" else "import "
        print(f"{kind:7} {what} {len(cells):6} rows  {seconds:6.2f} s  goal {goal:.0f} s"
              f"  ({seconds / goal:5.0%} of it)  {status} {data.get('message', '')}")

model = call("POST", "/truck-models", {"name": "F&V", "slug": "fnv", "default_fuel_source": "brewery"})[1]
call("POST", "/truck-brands", {"name": "Hino", "model_id": model["data"]["id"]})
call("POST", "/products", {"name": "Star Lager", "quantity_per_crate": 12, "product_price": 7300,
                           "crate_price": 500, "bottle_price": 200})
measure("staff", ["Staff Code", "Name", "Type", "Phone", "Employment Date", "Base Salary"],
        [[f"DRV-{i}", f"Driver {i}", "Driver", f"0803{i:07d}", "2025-01-01", "90000"]
         for i in range(rows)])
measure("trucks", ["Plate Number", "Brand", "Year", "Current Odometer (km)", "Status"],
        [[f"BEN-{i:05d}", "Hino", 2021, 1000, "Active"] for i in range(rows)])
measure("trips", ["Date", "Shipment No", "Truck", "Driver", "Products", "Customer", "Location",
                  "Kilometer", "Diesel (L)"],
        [["2026-01-05", f"SH-{i}", f"BEN-{i:05d}", f"DRV-{i}", "Star Lager (10)", "Shoprite",
          "Ikeja", 100, 40] for i in range(rows)])
PY
