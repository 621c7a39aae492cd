#!/usr/bin/env python3
"""Two service instances on one PostgreSQL database behind Debian's nginx, as an office that
outgrew one machine runs them: a sign-in on one is valid on the other and a sign-out on either
ends it on both; a write through one is read through the other at once; kill -9 of one instance
under a write load through the balancer loses no acknowledged write while the balancer keeps
answering; a rolling restart of both instances fails no request.

  scale_out.py --service BIN [--bench SECONDS]

Needs FLEET_TEST_PG_URL (the test cluster), psql and nginx; skips (exit 77) without them. With
--bench it then measures, with wrk, the write and read throughput of one instance and of two
behind the balancer, in one run, and prints the figures (bench/service/scale_out.sh)."""
import argparse
import glob
import http.client
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

PASSWORD = "scale-out-" + os.urandom(8).hex()
EMAIL = "it@brenmoor.test"


class UnixConnection(http.client.HTTPConnection):
    """HTTP over the balancer's Unix socket: no port to choose, so none to race for."""

    def __init__(self, path):
        super().__init__("localhost", timeout=30)
        self.path = path

    def connect(self):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(30)
        self.sock.connect(self.path)


class Endpoint:
    """One way in: an instance's TCP port, or the balancer's socket."""

    def __init__(self, port=None, unix=None):
        self.port, self.unix = port, unix

    def request(self, method, path, body=None, token=None):
        connection = (UnixConnection(self.unix) if self.unix
                      else http.client.HTTPConnection("127.0.0.1", self.port, timeout=30))
        headers = {"Content-Type": "application/json"}
        if token:
            headers["Authorization"] = "Bearer " + token
        try:
            connection.request(method, "/api/v1" + path,
                               json.dumps(body) if body is not None else None, headers)
            answer = connection.getresponse()
            raw = answer.read()
            try:
                return answer.status, json.loads(raw)
            except ValueError:
                return answer.status, raw.decode(errors="replace")
        except (OSError, http.client.HTTPException) as error:
            return 0, str(error)
        finally:
            connection.close()


class Instance:
    def __init__(self, binary, url, work, name, port=0):
        self.binary, self.url, self.work, self.name = binary, url, work, name
        self.start(port)

    def start(self, port=0):
        port_file = os.path.join(self.work, self.name + ".port")
        if os.path.exists(port_file):
            os.remove(port_file)
        env = dict(os.environ, FLEET_ADMIN_EMAIL=EMAIL, FLEET_ADMIN_PASSWORD=PASSWORD,
                   FLEET_ADMIN_NAME="Office IT")
        self.log = open(os.path.join(self.work, self.name + ".log"), "a")
        self.process = subprocess.Popen(
            [self.binary, "--listen", f"127.0.0.1:{port}", "--port-file", port_file,
             "--database", self.url, "--workers", "4"],
            env=env, stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 60
        while not os.path.exists(port_file):
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError(f"{self.name} did not start; see {self.log.name}")
            time.sleep(0.02)
        self.port = int(open(port_file).read())
        self.endpoint = Endpoint(port=self.port)
        while self.endpoint.request("GET", "/health")[0] != 200:
            time.sleep(0.02)

    def stop(self, sig=signal.SIGTERM):
        if self.process.poll() is None:
            self.process.send_signal(sig)
            self.process.wait(60)
        self.log.close()


class Balancer:
    def __init__(self, work, instances, tcp_port=None):
        self.socket = os.path.join(work, "nginx.sock")
        for sub in ["body", "proxy", "fastcgi", "uwsgi", "scgi"]:
            os.makedirs(os.path.join(work, sub), exist_ok=True)
        upstreams = "\n".join(f"    server 127.0.0.1:{i.port} max_fails=0;" for i in instances)
        config = os.path.join(work, "nginx.conf")
        with open(config, "w") as f:
            f.write(f"""
daemon off;
worker_processes 2;
pid {work}/nginx.pid;
error_log {work}/nginx-error.log warn;
events {{ worker_connections 1024; }}
http {{
  access_log {work}/nginx-access.log;
  client_body_temp_path {work}/body;
  proxy_temp_path {work}/proxy;
  fastcgi_temp_path {work}/fastcgi;
  uwsgi_temp_path {work}/uwsgi;
  scgi_temp_path {work}/scgi;
  upstream fleet {{
{upstreams}
    keepalive 16;
  }}
  server {{
    listen unix:{self.socket};
{f"    listen 127.0.0.1:{tcp_port};" if tcp_port else ""}
    location = /metrics {{ return 404; }}
    location / {{
      proxy_pass http://fleet;
      proxy_http_version 1.1;
      proxy_set_header Connection "";
      proxy_set_header X-Request-Id $request_id;
      proxy_next_upstream error timeout;
      proxy_connect_timeout 2s;
    }}
  }}
}}
""")
        self.log = open(os.path.join(work, "nginx.out"), "w")
        self.process = subprocess.Popen(["/usr/sbin/nginx", "-c", config, "-p", work],
                                        stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 30
        self.endpoint = Endpoint(unix=self.socket)
        while self.endpoint.request("GET", "/health")[0] != 200:
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("nginx did not start: " + open(f"{work}/nginx-error.log").read())
            time.sleep(0.05)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(30)
        self.log.close()


def psql(url, query):
    tool = sorted(glob.glob("/usr/lib/postgresql/*/bin/psql"))[-1]
    return subprocess.run([tool, "-Atc", query, url], check=True, capture_output=True,
                          text=True).stdout.strip()


def sign_in(endpoint):
    status, body = endpoint.request("POST", "/auth/login", {"email": EMAIL, "password": PASSWORD})
    assert status == 200, f"sign-in answered {status}: {body}"
    return body["data"]["token"]


class Load:
    """Writers and readers through one endpoint until stopped; notes what was acknowledged."""

    def __init__(self, endpoint, token, item, writers=4, readers=2):
        self.endpoint, self.token, self.item = endpoint, token, item
        self.acknowledged, self.failed, self.reads, self.failed_reads = [], [], 0, []
        self.lock = threading.Lock()
        self.running = True
        self.threads = [threading.Thread(target=self.write) for _ in range(writers)]
        self.threads += [threading.Thread(target=self.read) for _ in range(readers)]
        for thread in self.threads:
            thread.start()

    def write(self):
        while self.running:
            status, body = self.endpoint.request(
                "POST", f"/inventory/items/{self.item}/stock-in",
                {"quantity": 1, "unit_cost": "100"}, self.token)
            with self.lock:
                if status == 201:
                    self.acknowledged.append(body["data"]["id"])
                else:
                    self.failed.append((status, str(body)[:200]))

    def read(self):
        while self.running:
            status, body = self.endpoint.request("GET", f"/inventory/items/{self.item}",
                                                 token=self.token)
            with self.lock:
                if status == 200:
                    self.reads += 1
                else:
                    self.failed_reads.append((status, str(body)[:200]))

    def count(self):
        with self.lock:
            return len(self.acknowledged)

    def wait_for(self, more):
        target = self.count() + more
        deadline = time.monotonic() + 60
        while self.count() < target and time.monotonic() < deadline:
            time.sleep(0.01)
        return self.count() >= target

    def stop(self):
        self.running = False
        for thread in self.threads:
            thread.join()


def check(problems, condition, message):
    print(("ok: " if condition else "FAIL: ") + message)
    if not condition:
        problems.append(message)


def stock_sound(url, item, acknowledged):
    present = set(int(x) for x in psql(
        url, f"SELECT id FROM stock_movements WHERE item_id = {item}").split())
    lost = [i for i in acknowledged if i not in present]
    quantity = psql(url, f"SELECT quantity FROM inventory_items WHERE id = {item}")
    moved = psql(url, "SELECT COALESCE(SUM(quantity_after - quantity_before), 0) FROM "
                      f"stock_movements WHERE item_id = {item}")
    return lost, quantity == moved


def free_port():
    # Benchmarks only: nginx takes a port of its own, chosen here just before it starts.
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wrk(url, token, seconds, script=None):
    args = ["wrk", "-t2", "-c16", f"-d{seconds}s", "-H", f"Authorization: Bearer {token}"]
    if script:
        args += ["-s", script]
    out = subprocess.run(args + [url], capture_output=True, text=True, check=True).stdout
    if "Non-2xx" in out:
        raise RuntimeError("answers other than success while measuring: " + out)
    for line in out.splitlines():
        if line.startswith("Requests/sec:"):
            return float(line.split()[1])
    raise RuntimeError("wrk printed no rate: " + out)


def bench(work, a, balancer_port, token, item, seconds):
    """Requests per second of one instance and of two behind the balancer, measured one after
    the other in one run, with wrk on this same machine: stock-ins and reads of one item, then
    stock-ins spread over 50 items."""
    items = [item]
    for n in range(49):
        status, body = a.endpoint.request("POST", "/inventory/items",
                                          {"name": f"Part {n}", "unit": "pcs"}, token)
        items.append(body["data"]["id"])
    one_item = os.path.join(work, "one.lua")
    spread = os.path.join(work, "spread.lua")
    body = '{"quantity": 1, "unit_cost": "100"}'
    with open(one_item, "w") as f:
        f.write(f'wrk.method = "POST"\nwrk.headers["Content-Type"] = "application/json"\n'
                f"wrk.body = '{body}'\n")
    with open(spread, "w") as f:
        f.write(f'wrk.headers["Content-Type"] = "application/json"\n'
                f"local items = {{{', '.join(str(i) for i in items)}}}\n"
                f"request = function()\n"
                f"  local id = items[math.random(#items)]\n"
                f'  return wrk.format("POST", "/api/v1/inventory/items/" .. id .. "/stock-in", '
                f"nil, '{body}')\n"
                f"end\n")
    rows = []
    for label, path, script in [("reads of one stores item", f"/inventory/items/{item}", None),
                                ("stock-ins of one item", f"/inventory/items/{item}/stock-in",
                                 one_item),
                                ("stock-ins spread over 50 items", "/health", spread)]:
        figures = [wrk(f"http://127.0.0.1:{port}/api/v1{path}", token, seconds, script)
                   for port in (a.port, balancer_port)]
        rows.append((label, figures[0], figures[1]))
    for label, one, two in rows:
        print(f"bench: {label}: one instance {one:.0f}/s, two behind nginx {two:.0f}/s, "
              f"two/one {two / one:.2f}")
    print(f"bench: load {open('/proc/loadavg').read().split()[0]}, {os.cpu_count()} CPUs")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--service", required=True)
    parser.add_argument("--bench", type=float, default=0)
    args = parser.parse_args()
    admin = os.environ.get("FLEET_TEST_PG_URL")
    if not admin:
        print("SKIP: FLEET_TEST_PG_URL is not set (no PostgreSQL test cluster)")
        return 77
    if not os.path.exists("/usr/sbin/nginx") or not glob.glob("/usr/lib/postgresql/*/bin/psql"):
        print("SKIP: nginx or psql is missing (scripts/deps.sh installs them)")
        return 77
    name = f"fleet_scale_{os.getpid()}"
    psql(admin, f"CREATE DATABASE {name}")
    url = admin.rsplit("/", 1)[0] + "/" + name
    work = tempfile.mkdtemp(prefix="fleet-scale-")
    os.chmod(work, 0o755)
    started = []
    problems = []
    try:
        a = Instance(args.service, url, work, "a")
        started.append(a)
        b = Instance(args.service, url, work, "b")
        started.append(b)
        balancer_port = free_port() if args.bench else None
        balancer = Balancer(work, [a, b], balancer_port)
        started.append(balancer)

        # Sessions live in the database: valid on both, ended on both.
        token = sign_in(a.endpoint)
        check(problems, b.endpoint.request("GET", "/auth/profile", token=token)[0] == 200,
              "a sign-in on one instance is valid on the other")
        other = sign_in(b.endpoint)
        b.endpoint.request("POST", "/auth/logout", {}, other)
        check(problems, a.endpoint.request("GET", "/auth/profile", token=other)[0] == 401 and
              b.endpoint.request("GET", "/auth/profile", token=other)[0] == 401,
              "a sign-out on one instance ends the session on both")

        # A write through one is read through the other at once, kept answers included.
        b.endpoint.request("GET", "/departments", token=token)
        b.endpoint.request("GET", "/staff", token=token)
        status, body = a.endpoint.request("POST", "/departments", {"name": "Night shift"}, token)
        assert status == 201, body
        status, body = b.endpoint.request("GET", "/departments", token=token)
        names = [d["name"] for d in (body["data"] if status == 200 else [])]
        check(problems, "Night shift" in names, "a write through one instance is read through the other")

        status, body = a.endpoint.request("POST", "/inventory/items",
                                          {"name": "Tyre", "unit": "pcs"}, token)
        assert status == 201, body
        item = body["data"]["id"]

        # kill -9 of one instance under writes through the balancer.
        load = Load(balancer.endpoint, token, item)
        load.wait_for(100)
        a.stop(signal.SIGKILL)
        kept_answering = load.wait_for(200)
        load.stop()
        lost, sound = stock_sound(url, item, load.acknowledged)
        check(problems, kept_answering, f"the balancer kept answering after kill -9 "
              f"({len(load.acknowledged)} writes acknowledged, {len(load.failed)} failed)")
        check(problems, len(load.failed) <= 4,
              f"only writes in flight at the kill failed: {load.failed[:4]}")
        check(problems, not lost, f"no acknowledged write lost ({len(lost)} lost)")
        check(problems, sound, "the stock equals its movements")
        a.start(a.port)

        # A rolling restart: each instance stopped and started again in turn, under load.
        load = Load(balancer.endpoint, token, item)
        load.wait_for(50)
        for instance in [a, b]:
            instance.stop(signal.SIGTERM)
            load.wait_for(50)
            instance.start(instance.port)
            load.wait_for(50)
        load.stop()
        lost, sound = stock_sound(url, item, load.acknowledged)
        check(problems, not load.failed and not load.failed_reads,
              f"a rolling restart failed no request ({len(load.acknowledged)} writes, "
              f"{load.reads} reads; failed: writes {load.failed[:3]}, reads "
              f"{load.failed_reads[:3]})")
        check(problems, not lost and sound, "and lost no write")
        if args.bench:
            bench(work, a, balancer_port, token, item, int(args.bench))
    finally:
        for process in reversed(started):
            try:
                process.stop()
            except Exception:
                pass
        psql(admin, f"DROP DATABASE IF EXISTS {name} WITH (FORCE)")
        if not problems:
            shutil.rmtree(work, ignore_errors=True)
        else:
            print("logs kept in", work)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
