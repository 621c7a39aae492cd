#!/usr/bin/env python3
"""No secret in the service's log: signs in (rightly and wrongly), uses the token every way a
caller may send it, reads the metrics with their token and signs out, on a service whose database
URL holds a password; then runs the contract checks (every documented call, and bad input to
each) through a stand-in that keeps their services' logs. Every password, token and the database
password must be absent from all of it, and so must the words of an Authorization header.

  log_secrets.py --service BIN --source DIR"""
import argparse
import json
import os
import secrets
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request


def call(port, method, path, body=None, headers=None):
    data = json.dumps(body).encode() if body is not None else None
    request = urllib.request.Request(f"http://127.0.0.1:{port}{path}", data=data, method=method,
                                     headers={"Content-Type": "application/json",
                                              **(headers or {})})
    try:
        with urllib.request.urlopen(request, timeout=60) as answer:
            return answer.status, answer.read()
    except urllib.error.HTTPError as error:
        return error.code, error.read()


def own_scenario(binary, work, log_path, found_secrets):
    password = "pw-" + secrets.token_urlsafe(18)
    metrics_token = "mt-" + secrets.token_urlsafe(18)
    port_file = os.path.join(work, "port")
    env = dict(os.environ, FLEET_ADMIN_EMAIL="it@brenmoor.test", FLEET_ADMIN_PASSWORD=password,
               FLEET_ADMIN_NAME="Office IT", FLEET_METRICS_TOKEN=metrics_token)
    with open(log_path, "a") as log:
        process = subprocess.Popen(
            [binary, "--listen", "127.0.0.1:0", "--port-file", port_file, "--database",
             "sqlite:" + os.path.join(work, "fleet.db")],
            env=env, stdout=log, stderr=log)
    try:
        deadline = time.monotonic() + 60
        while not os.path.exists(port_file):
            if process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("the service did not start")
            time.sleep(0.05)
        port = int(open(port_file).read())
        call(port, "POST", "/api/v1/auth/login", {"email": "it@brenmoor.test",
                                                  "password": password + "x"})
        status, body = call(port, "POST", "/api/v1/auth/login",
                            {"email": "it@brenmoor.test", "password": password})
        if status != 200:
            raise RuntimeError(f"sign-in answered {status}")
        token = json.loads(body)["data"]["token"]
        found_secrets += [password, password + "x", metrics_token, token]
        call(port, "GET", "/api/v1/staff?search=" + token, headers={"Authorization": "Bearer " + token})
        call(port, "GET", "/api/v1/staff/999999", headers={"X-Auth-Token": token})
        call(port, "GET", "/api/v1/no-such/" + token[:8], headers={"Authorization": "bearer " + token})
        call(port, "GET", "/metrics", headers={"Authorization": "Bearer " + metrics_token})
        call(port, "POST", "/api/v1/auth/logout", {}, headers={"Authorization": "Bearer " + token})
        call(port, "GET", "/api/v1/auth/me", headers={"Authorization": "Bearer " + token})
    finally:
        process.terminate()
        process.wait(30)
    # A database URL with a password that cannot be reached: the start fails, and says why
    # without the password.
    db_password = "dbpw-" + secrets.token_urlsafe(12)
    found_secrets.append(db_password)
    with open(log_path, "a") as log:
        subprocess.run([binary, "--listen", "127.0.0.1:0", "--database",
                        f"postgresql://fleet:{db_password}@127.0.0.1:1/fleet"],
                       stdout=log, stderr=log, timeout=60)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--service", required=True)
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        log_path = os.path.join(work, "all.log")
        secrets_path = os.path.join(work, "secrets")
        found = []
        own_scenario(args.service, work, log_path, found)
        env = dict(os.environ, FLEET_REAL_SERVICE=args.service, FLEET_LOG_FILE=log_path,
                   FLEET_SECRETS_FILE=secrets_path)
        stand_in = os.path.join(args.source, "tests/ops/logged_service.sh")
        document = os.path.join(args.source, "docs/openapi.yaml")
        for check in [["tests/server/openapi_contract.py", document],
                      ["tests/server/hostile_sweep.py", document]]:
            run = subprocess.run([sys.executable, os.path.join(args.source, check[0]), check[1],
                                  "--service", stand_in, "--database", "sqlite"],
                                 env=env, capture_output=True, text=True)
            if run.returncode not in (0, 77):
                print(run.stdout[-3000:], run.stderr[-3000:])
                print(f"FAIL: {check[0]} failed under the logging stand-in")
                return 1
        if os.path.exists(secrets_path):
            found += [line for line in open(secrets_path).read().split("\n") if line]
        text = open(log_path, errors="replace").read()
        lines = text.count("\n")
        leaks = [s for s in set(found) if len(s) >= 6 and s in text]
        lowered = text.lower()
        leaks += [word for word in ["bearer ", "authorization:", "x-auth-token"] if word in lowered]
        if lines < 500:
            print(f"FAIL: only {lines} log lines: the checks did not run through the stand-in")
            return 1
        if leaks:
            for leak in leaks:
                where = text.find(leak) if leak in text else lowered.find(leak)
                print(f"FAIL: the log holds a secret ({leak[:4]}…): "
                      f"{text[max(0, where - 80):where + 40]!r}")
            return 1
        print(f"ok: {lines} log lines, none with any of {len(set(found))} secrets")
        return 0


if __name__ == "__main__":
    sys.exit(main())
