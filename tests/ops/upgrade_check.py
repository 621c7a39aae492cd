#!/usr/bin/env python3
"""Upgrades from the previous release: a database that release made (the demo office, kept under
tests/fixtures/release-VERSION/ as an SQLite file and a PostgreSQL dump) is opened by this build,
which must bring its schema up to date and show every figure as that release did: the trial
balance, the stock on hand and the odometers, and every list readable.

  upgrade_check.py --service BIN --fixture DIR --database sqlite|postgresql
  upgrade_check.py --service BIN --fixture DIR --newer     (a newer release's database)
  upgrade_check.py --service BIN --fixture DIR --make      (a release renews its fixture)

PostgreSQL runs need FLEET_TEST_PG_URL (the test cluster) and pg_restore/pg_dump; without them
the run is skipped (exit 77)."""
import argparse
import glob
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request

# The fixture's office day, and the demo accounts' shared password: test data only.
TODAY = "2026-03-18"
DEMO_PASSWORD = "fixture-demo-office"
READABLE = ["/staff?per_page=500", "/departments", "/trucks?per_page=500", "/trips?per_page=500",
            "/truck-maintenance?per_page=500", "/inventory/items?per_page=500",
            "/accounting/ledgers", "/accounting/vouchers?per_page=500",
            "/payroll/driver-payslips", "/payroll/invoices"]


def postgresql_tool(name):
    found = sorted(glob.glob(f"/usr/lib/postgresql/*/bin/{name}"))
    return found[-1] if found else shutil.which(name)


class Service:
    def __init__(self, binary, url, work, demo=False):
        port_file = os.path.join(work, "port")
        if os.path.exists(port_file):
            os.remove(port_file)
        self.log_path = os.path.join(work, "service.log")
        self.log = open(self.log_path, "a")
        args = [binary, "--listen", "127.0.0.1:0", "--port-file", port_file, "--database", url,
                "--today", TODAY, "--workers", "2"]
        env = dict(os.environ)
        if demo:
            args.append("--demo-data")
            env.update(FLEET_DEMO_PASSWORD=DEMO_PASSWORD, FLEET_ADMIN_EMAIL="it@brenmoor.test",
                       FLEET_ADMIN_PASSWORD=DEMO_PASSWORD, FLEET_ADMIN_NAME="Office IT")
        self.process = subprocess.Popen(args, env=env, stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 180
        while not os.path.exists(port_file):
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.stop()
                raise RuntimeError("the service did not start: " + open(self.log_path).read()[-2000:])
            time.sleep(0.05)
        self.port = int(open(port_file).read())
        self.token = None

    def get(self, path):
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}/api/v1{path}")
        if self.token:
            request.add_header("Authorization", "Bearer " + self.token)
        try:
            with urllib.request.urlopen(request, timeout=60) as answer:
                return answer.status, json.loads(answer.read())
        except urllib.error.HTTPError as error:
            return error.code, error.read().decode(errors="replace")

    def sign_in(self, email):
        body = json.dumps({"email": email, "password": DEMO_PASSWORD}).encode()
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}/api/v1/auth/login",
                                         data=body, method="POST",
                                         headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=60) as answer:
            self.token = json.loads(answer.read())["data"]["token"]

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(30)
        self.log.close()


def superadmin_email(url):
    """The demo office's first superadmin, read from the database itself."""
    query = "SELECT email FROM users WHERE role = 'superadmin' ORDER BY id LIMIT 1"
    if url.startswith("sqlite:"):
        with sqlite3.connect(url[len("sqlite:"):]) as db:
            return db.execute(query).fetchone()[0]
    return subprocess.run([postgresql_tool("psql"), "-Atc", query, url], check=True,
                          capture_output=True, text=True).stdout.strip()


def schema_steps(url):
    query = "SELECT version FROM schema_migrations ORDER BY version"
    if url.startswith("sqlite:"):
        with sqlite3.connect(url[len("sqlite:"):]) as db:
            return [row[0] for row in db.execute(query)]
    out = subprocess.run([postgresql_tool("psql"), "-Atc", query, url], check=True,
                         capture_output=True, text=True).stdout
    return [int(line) for line in out.split()]


def figures(service):
    """What must not change across an upgrade, as the service shows it."""
    def data(path):
        status, body = service.get(path)
        if status != 200:
            raise RuntimeError(f"GET {path} answered {status}: {str(body)[:300]}")
        return body["data"]

    def rows(payload):
        return payload["data"] if isinstance(payload, dict) and "data" in payload else payload

    out = {"trial_balance": data("/accounting/trial-balance?from=2000-01-01&to=2100-12-31"),
           "stock": {str(i["id"]): [i["name"], i["quantity"], i["unit_cost"]]
                     for i in rows(data("/inventory/items?per_page=500"))},
           "odometers": {str(t["id"]): [t["plate_number"], t["current_odometer"]]
                         for t in rows(data("/trucks?per_page=500"))},
           "readable": {}}
    for path in READABLE:
        out["readable"][path] = len(rows(data(path)))
    return out


def database_url(engine, work):
    if engine == "sqlite":
        return "sqlite:" + os.path.join(work, "fleet.db"), None
    admin = os.environ.get("FLEET_TEST_PG_URL")
    if not admin or not postgresql_tool("pg_restore") or not postgresql_tool("psql"):
        return None, None
    name = f"fleet_upgrade_{os.getpid()}"
    subprocess.run([postgresql_tool("psql"), "-qc", f"CREATE DATABASE {name}", admin], check=True)
    return admin.rsplit("/", 1)[0] + "/" + name, (admin, name)


def drop(created):
    if created:
        admin, name = created
        subprocess.run([postgresql_tool("psql"), "-qc", f"DROP DATABASE IF EXISTS {name} WITH (FORCE)",
                        admin], check=False)


def make(binary, fixture):
    os.makedirs(fixture, exist_ok=True)
    for engine in ["sqlite", "postgresql"]:
        with tempfile.TemporaryDirectory() as work:
            url, created = database_url(engine, work)
            if url is None:
                sys.exit("making the fixture needs FLEET_TEST_PG_URL, psql, pg_dump and pg_restore")
            try:
                service = Service(binary, url, work, demo=True)
                try:
                    service.sign_in(superadmin_email(url))
                    found = figures(service)
                finally:
                    service.stop()
                if engine == "sqlite":
                    with sqlite3.connect(url[len("sqlite:"):]) as db:
                        db.execute("PRAGMA journal_mode=DELETE")
                        db.execute("VACUUM")
                    shutil.copy(url[len("sqlite:"):], os.path.join(fixture, "fleet.db"))
                else:
                    subprocess.run([postgresql_tool("pg_dump"), "-Fc", "--no-owner", "-d", url,
                                    "-f", os.path.join(fixture, "fleet.pgdump")], check=True)
                with open(os.path.join(fixture, f"figures-{engine}.json"), "w") as out:
                    json.dump(found, out, indent=1, sort_keys=True)
            finally:
                drop(created)
    print("fixture written to", fixture)


def check(binary, fixture, engine):
    with open(os.path.join(fixture, f"figures-{engine}.json")) as f:
        expected = json.load(f)
    with tempfile.TemporaryDirectory() as work:
        url, created = database_url(engine, work)
        if url is None:
            print("SKIP: FLEET_TEST_PG_URL, psql or pg_restore missing: PostgreSQL upgrade not checked")
            return 77
        try:
            if engine == "sqlite":
                shutil.copy(os.path.join(fixture, "fleet.db"), url[len("sqlite:"):])
            else:
                subprocess.run([postgresql_tool("pg_restore"), "--no-owner", "--exit-on-error",
                                "-d", url, os.path.join(fixture, "fleet.pgdump")], check=True)
            before = schema_steps(url)
            service = Service(binary, url, work)
            try:
                service.sign_in(superadmin_email(url))
                found = figures(service)
            finally:
                service.stop()
            after = schema_steps(url)
        finally:
            drop(created)
        with tempfile.TemporaryDirectory() as fresh_work:
            fresh_url, fresh_created = database_url(engine, fresh_work)
            try:
                Service(binary, fresh_url, fresh_work).stop()
                current = schema_steps(fresh_url)
            finally:
                drop(fresh_created)
    problems = []
    if after != current:
        problems.append(f"schema steps after the upgrade {after} differ from a new database's")
    for name in ["trial_balance", "stock", "odometers", "readable"]:
        if found[name] != expected[name]:
            problems.append(f"{name} changed:\n  was {json.dumps(expected[name])[:600]}\n"
                            f"  now {json.dumps(found[name])[:600]}")
    if problems:
        print("FAIL:\n" + "\n".join(problems))
        return 1
    print(f"ok: {engine} fixture upgraded from {len(before)} to {len(after)} schema steps, "
          f"figures unchanged")
    return 0


def newer(binary, fixture):
    """A database a newer release has migrated is refused at start, and left as it was."""
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "fleet.db")
        shutil.copy(os.path.join(fixture, "fleet.db"), path)
        with sqlite3.connect(path) as db:
            db.execute("INSERT INTO schema_migrations (version, name, applied_at)"
                       " VALUES (999999, 'a later release', '2030-01-01T00:00:00Z')")
        before = schema_steps("sqlite:" + path)
        shape = "SELECT type, name, sql FROM sqlite_master ORDER BY type, name"
        with sqlite3.connect(path) as db:
            tables = db.execute(shape).fetchall()
        run = subprocess.run([binary, "--listen", "127.0.0.1:0", "--database", "sqlite:" + path],
                             capture_output=True, text=True, timeout=120)
        problems = []
        if run.returncode != 3:
            problems.append(f"exit status {run.returncode}, not 3")
        if "newer release" not in run.stderr or "999999" not in run.stderr:
            problems.append(f"message: {run.stderr.strip()!r}")
        if schema_steps("sqlite:" + path) != before:
            problems.append("schema steps were applied")
        with sqlite3.connect(path) as db:
            if db.execute(shape).fetchall() != tables:
                problems.append("the schema was changed")
    if problems:
        print("FAIL: " + "; ".join(problems))
        return 1
    print("ok: refused with: " + run.stderr.strip())
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--service", required=True)
    parser.add_argument("--fixture", required=True)
    parser.add_argument("--database", choices=["sqlite", "postgresql"], default="sqlite")
    parser.add_argument("--make", action="store_true")
    parser.add_argument("--newer", action="store_true")
    args = parser.parse_args()
    if args.newer:
        return newer(args.service, args.fixture)
    if args.make:
        make(args.service, args.fixture)
        return 0
    return check(args.service, args.fixture, args.database)


if __name__ == "__main__":
    sys.exit(main())
