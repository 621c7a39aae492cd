#!/usr/bin/python3
"""Bad input over every documented operation of a service with demo data: nothing may answer 500.

  hostile_sweep.py DOCUMENT --service BINARY [--database sqlite|postgresql]

Every operation of docs/openapi.yaml is called with its path filled from real records and with
ids that do not exist or do not parse, with every documented query parameter set to nonsense, and
(for writes) with bodies that are not JSON objects, are empty, or carry a hostile value in every
documented member: wrong types, numbers beyond 64 bits (and past the largest amount, so sums
would pass them), numbers past 32 bits, control characters and bidirectional overrides inside
numbers, ids and choices, boolean spellings other than JSON's, a formula, 100 KB of text,
impossible dates. Every answer must be a 4xx or a success with the JSON envelope (or a documented
file), every refusal must say what is wrong, and the service must still be up and answering its
health check at the end. Deletes run last so the other calls find their records.

Some answers are known exactly: a body nested 10,000 levels deep is a 400 wherever a body is
read; a path id spelled "+1", "01" or "%201" is a 404 like any id that names nothing. And a member
the service refuses when it holds "12abc" is refused just the same, with a message of its own,
when it holds a nearly right value instead: a control character or bidirectional override inside
a number, id or choice ("5\u0001"), an id of 0, a boolean spelled 0, 1 or "true", a whole number
past 32 bits, an amount past the largest or past 64 bits. Such a value is never read as blank, 0,
"none" or the default.

Last, sums: vouchers of the largest amount, and every member of every write set to the largest
amount, and then every documented GET (reports, balances, totals) must still answer without a
5xx and the trial balance must balance.
"""

import argparse
import http.client
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.error
import urllib.parse
import urllib.request

import yaml

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from openapi_contract import SKIPPED, Service, database_for, fill, resolve  # noqa: E402

BAD_VALUES = [
    None, "", "   ", "x" * 100_000, "abc\u0000def", "line\u0007bell", "=HYPERLINK(\"x\")",
    -1, 0, 1e308, -9223372036854775809, 9223372036854775808, 1.5, 0.0001, True, [], {},
    "2024-02-30", "2024-01-01 DROP TABLE staff", "9999-99-99T99:99", "\u200bKJA-123-XA",
    "'; DROP TABLE users; --", "%", "\\", {"nested": {"deep": [1, 2, 3]}},
    "5\u0001", "\u0001", "12\u202e", "active\u0001", 2147483648, -2147483649, "4294967301",
    "1000000000000.01", "92233720368547758.08", 99999999999999999999, "1e400", 0, 1, "TRUE",
    "yes", "+1", "01",
]
BAD_QUERY = ["", "-1", "0", "abc", "9223372036854775808", "x" * 4000, "2024-13-45", "%25",
             "'; DROP TABLE staff; --", "1e308", "true", "\u00e9\u00e8", "2147483648",
             "-2147483649", "TRUE", "bogus", "\u0000", "1\u0001", "+1", "yes"]
BAD_IDS = ["0", "-1", "abc", "9223372036854775808", "1.5", "999999999", "2147483648"]
DEEP = 10_000
# Values refused like "12abc" by every member that refuses "12abc", by the member's type (any
# member, members named *_id, booleans, integers, numbers).
NOT_A_VALUE = "12abc"
NEARLY_RIGHT = [
    ("any", "5\u0001"), ("any", "1\u202e"), ("any", "active\u0001"), ("any", "\u0001"),
    ("id", 0), ("id", "0"), ("boolean", 0), ("boolean", 1), ("boolean", "true"),
    ("integer", 2147483648), ("integer", "4294967301"), ("number", "1000000000000.01"),
    ("number", "92233720368547758.08"), ("number", 99999999999999999999),
]
SKIP = {("post", "/auth/logout")}  # it would end the sweep's own session
# Writes whose refusal the sweep cannot repeat: sign-in attempts are throttled per address.
NO_REPEAT = {("post", "/auth/login")}
# Reset requests are throttled too, and a wrong current password counts as a failed sign-in.
NO_REPEAT |= {("post", "/auth/forgot-password"), ("put", "/auth/change-password")}


def schema_members(document, schema, seen=None):
    """The member names a request body schema documents (through $ref and allOf)."""
    seen = seen or set()
    if not isinstance(schema, dict):
        return []
    if "$ref" in schema:
        if schema["$ref"] in seen:
            return []
        seen.add(schema["$ref"])
        return schema_members(document, resolve(document, schema["$ref"]), seen)
    names = list(schema.get("properties", {}))
    for part in schema.get("allOf", []) + schema.get("oneOf", []) + schema.get("anyOf", []):
        names += schema_members(document, part, seen)
    if schema.get("type") == "array":
        names += schema_members(document, schema.get("items", {}), seen)
    return list(dict.fromkeys(names))


def member_types(document, schema, seen=None):
    """Each documented member of a request body schema with its type ("boolean", "integer",
    "number" or None), through $ref, allOf and arrays."""
    seen = seen or set()
    if not isinstance(schema, dict):
        return {}
    if "$ref" in schema:
        if schema["$ref"] in seen:
            return {}
        seen.add(schema["$ref"])
        return member_types(document, resolve(document, schema["$ref"]), seen)
    types = {}
    for name, member in schema.get("properties", {}).items():
        if isinstance(member, dict) and "$ref" in member:
            member = resolve(document, member["$ref"])
        types[name] = member.get("type") if isinstance(member, dict) else None
    for part in schema.get("allOf", []) + schema.get("oneOf", []) + schema.get("anyOf", []):
        types = {**member_types(document, part, seen), **types}
    if schema.get("type") == "array":
        types = {**member_types(document, schema.get("items", {}), seen), **types}
    return types


def body_member_types(document, operation):
    content = operation.get("requestBody", {}).get("content", {})
    schema = content.get("application/json", {}).get("schema")
    return member_types(document, schema) if schema else {}


def body_members(document, operation):
    content = operation.get("requestBody", {}).get("content", {})
    schema = content.get("application/json", {}).get("schema")
    return schema_members(document, schema) if schema else []


def raw(service, method, path, data, content_type="application/json"):
    request = urllib.request.Request(f"http://127.0.0.1:{service.port}/api/v1{path}", data=data,
                                     method=method.upper())
    request.add_header("Content-Type", content_type)
    request.add_header("Authorization", "Bearer " + service.token)
    try:
        with urllib.request.urlopen(request, timeout=120) as answer:
            return answer.status, answer.headers.get("Content-Type", ""), answer.read()
    except urllib.error.HTTPError as error:
        return error.code, error.headers.get("Content-Type", ""), error.read()
    except (urllib.error.URLError, ConnectionError, http.client.HTTPException) as error:
        return 0, "", str(error).encode()


def verdict(status, content_type, body):
    """What is wrong with one answer, or None."""
    if status == 0:
        return f"no answer: {body[:200]!r}"
    if status >= 500:
        return f"answered {status}: {body[:200]!r}"
    if not content_type.startswith("application/json"):
        return None if status < 400 else f"refused with {content_type!r}"
    try:
        payload = json.loads(body)
    except ValueError:
        return f"answered {status} with a body that is not JSON"
    if status >= 400 and not str(payload.get("message") or "").strip():
        return f"refused with {status} and no message"
    return None


def bodies(members):
    """Bodies for a write: not objects, empty, then every member hostile at once, rotating."""
    yield "no body", None
    yield "malformed", b'{"name": '
    for label, value in (("array", []), ("string", "text"), ("number", 12), ("null", None)):
        yield label, json.dumps(value).encode()
    yield "empty object", b"{}"
    if not members:
        return
    for k in range(len(BAD_VALUES)):
        body = {name: BAD_VALUES[(k + i) % len(BAD_VALUES)] for i, name in enumerate(members)}
        yield f"hostile members #{k}", json.dumps(body).encode()


def deep_body(members):
    return ('{"' + (members[0] if members else "a") + '":' + "[" * DEEP + "1" + "]" * DEEP +
            "}").encode()


def refused_members(service, method, url, body):
    """The members a 422 names, or None for any other answer."""
    status, content_type, answer = raw(service, method, url, json.dumps(body).encode())
    if status != 422 or not content_type.startswith("application/json"):
        return None
    return set((json.loads(answer).get("errors") or {}).keys())


def same_refusals(service, method, url, types):
    """Members that refuse "12abc" yet let a nearly right value through."""
    baseline = {name: NOT_A_VALUE for name in types}
    refusing = refused_members(service, method, url, baseline)
    if not refusing:
        return 1, []
    calls, problems = 1, []
    for kind, value in NEARLY_RIGHT:
        tried = [name for name, kind_of in types.items() if name in refusing and (
            kind == "any" or kind_of == kind or (kind == "id" and name.endswith("_id")))]
        if kind in ("integer", "number"):
            # An id may be any 64-bit number; whether it names a record is asked only of a form
            # that is otherwise good.
            tried = [name for name in tried if not name.endswith("_id")]
        if not tried:
            continue
        calls += 1
        refused = refused_members(service, method, url, {**baseline, **{n: value for n in tried}})
        missed = tried if refused is None else [name for name in tried if name not in refused]
        if missed:
            problems.append(f"{value!r} not refused in {', '.join(missed)}")
    return calls, problems


def queries(operation):
    names = [p["name"] for p in operation.get("parameters", []) if p.get("in") == "query"]
    if not names:
        return
    for k in range(len(BAD_QUERY)):
        pairs = [(name, BAD_QUERY[(k + i) % len(BAD_QUERY)]) for i, name in enumerate(names)]
        yield "?" + urllib.parse.urlencode(pairs)


def respelled_ids(template, path):
    """The filled path with its last id spelled with a sign, a leading zero or a blank."""
    found = list(re.finditer(r"\{[^}]+\}", template))
    if not found:
        return
    segments = path.strip("/").split("/")
    position = template.strip("/").split("/").index(found[-1].group(0))
    if not segments[position].isdigit():
        return  # a key such as a setting's name
    for spelling in ("+{}", "0{}", "%20{}"):
        respelled = list(segments)
        respelled[position] = spelling.format(segments[position])
        yield "/" + "/".join(respelled)


def with_bad_id(template):
    """The template with its last {parameter} replaced by each id that cannot be found."""
    found = list(re.finditer(r"\{[^}]+\}", template))
    if not found:
        return
    last = found[-1]
    for bad in BAD_IDS:
        yield template[: last.start()] + bad + template[last.end():]


def sweep(document, service):
    problems, calls = [], 0
    operations = [(method, template, operation)
                  for template, item in document["paths"].items()
                  for method, operation in item.items()
                  if method in ("get", "post", "put", "patch", "delete")
                  and (method, template) not in SKIP
                  # pages outside /api/v1 (the reset page) have a browser test of their own
                  and "servers" not in item]
    operations.sort(key=lambda o: o[0] == "delete")
    for method, template, operation in operations:
        writes = method in ("post", "put", "patch")
        attempts = []
        path, _ = fill(template, service)
        if path is not None:
            attempts.append(("plain", path, None))
            attempts += [(f"query {q[:60]}", path + q, None) for q in queries(operation)]
            if writes:
                members = body_members(document, operation)
                attempts += [(label, path, data) for label, data in bodies(members)]
        # A record that cannot be found is refused before its body is read.
        for bad in with_bad_id(template):
            filled, _ = fill(bad, service) if "{" in bad else (bad, None)
            if filled is not None:
                attempts.append(("unknown id", filled, b"{}" if writes else None))
        for label, url, data in attempts:
            calls += 1
            status, content_type, body = raw(service, method, url, data)
            wrong = verdict(status, content_type, body)
            if wrong:
                problems.append(f"{method.upper()} {url[:120]} ({label}): {wrong}")
        # Answers known exactly. Deletes are left out: they must keep their records for later.
        strict = []
        if path is not None and method != "delete":
            if writes and "requestBody" in operation:
                strict.append(("nested 10,000 levels", path,
                               deep_body(body_members(document, operation)), lambda s: s == 400,
                               "400"))
                types = body_member_types(document, operation)
                if types and (method, template) not in NO_REPEAT:
                    made, missed = same_refusals(service, method, path, types)
                    calls += made
                    problems += [f"{method.upper()} {path[:120]}: {m}" for m in missed]
            strict += [("respelled id", url, b"{}" if writes else None, lambda s: s == 404, "404")
                        for url in respelled_ids(template, path)]
        for label, url, data, test, want in strict:
            calls += 1
            status, content_type, body = raw(service, method, url, data)
            wrong = verdict(status, content_type, body)
            if wrong is None and not test(status):
                wrong = f"answered {status} where {want} was due: {body[:160]!r}"
            if wrong:
                problems.append(f"{method.upper()} {url[:120]} ({label}): {wrong}")
    return calls, problems


LARGEST = "1000000000000.00"


def largest_sums(document, service):
    """Writes of the largest amounts, then every documented GET and the trial balance."""
    problems, calls = [], 0
    status, _, body = raw(service, "get", "/accounting/ledgers?active=true", None)
    ledgers = [l["id"] for l in json.loads(body)["data"]] if status == 200 else []
    for _ in range(3 if len(ledgers) >= 2 else 0):
        calls += 1
        voucher = {"voucher_type": "journal", "date": "2026-03-02", "narration": "Largest",
                   "lines": [{"ledger_account_id": ledgers[0], "debit_amount": LARGEST},
                             {"ledger_account_id": ledgers[1], "credit_amount": LARGEST}]}
        status, content_type, answer = raw(service, "post", "/accounting/vouchers",
                                           json.dumps(voucher).encode())
        wrong = verdict(status, content_type, answer) or (
            None if status == 201 else f"answered {status}: {answer[:160]!r}")
        if wrong:
            problems.append(f"POST /accounting/vouchers (largest amounts): {wrong}")
    for template, item in document["paths"].items():
        for method, operation in item.items():
            if method not in ("post", "put") or (method, template) in SKIP | NO_REPEAT:
                continue
            types = body_member_types(document, operation)
            path, _ = fill(template, service)
            if path is None or "number" not in types.values():
                continue
            calls += 1
            body = {name: LARGEST if kind == "number" else None for name, kind in types.items()}
            status, content_type, answer = raw(service, method, path, json.dumps(body).encode())
            wrong = verdict(status, content_type, answer)
            if wrong:
                problems.append(f"{method.upper()} {path[:120]} (largest amounts): {wrong}")
    for template, item in document["paths"].items():
        if "get" not in item:
            continue
        path, _ = fill(template, service)
        if path is None:
            continue
        calls += 1
        status, content_type, answer = raw(service, "get", path, None)
        wrong = verdict(status, content_type, answer)
        if wrong:
            problems.append(f"GET {path[:120]} (after the largest amounts): {wrong}")
    calls += 1
    status, _, answer = raw(service, "get", "/accounting/trial-balance?from=2026-01-01"
                            "&to=2026-12-31", None)
    if status != 200 or not json.loads(answer)["data"]["totals"]["balanced"]:
        problems.append(f"the trial balance after the largest amounts: {status} {answer[:200]!r}")
    return calls, problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("document")
    parser.add_argument("--service", required=True)
    parser.add_argument("--database", default="sqlite", choices=["sqlite", "postgresql"])
    args = parser.parse_args()
    with open(args.document) as f:
        document = yaml.safe_load(f)

    work = tempfile.mkdtemp(prefix="fleet-sweep-")
    url, pg = database_for(args.database, work)
    if url is None:
        print("FLEET_TEST_PG_URL is not set: PostgreSQL sweep skipped")
        shutil.rmtree(work, ignore_errors=True)
        return SKIPPED
    service = None
    try:
        service = Service(args.service, url, work)
        calls, problems = sweep(document, service)
        more, found = largest_sums(document, service)
        calls, problems = calls + more, problems + found
        status, _, _ = raw(service, "get", "/health", None)
        if status != 200 or service.process.poll() is not None:
            problems.append(f"the service is not answering after the sweep ({status})")
        for problem in problems:
            print(problem)
        print(f"{calls} call(s), {len(problems)} problem(s)")
        return 1 if problems else 0
    finally:
        if service:
            service.stop()
        if pg:
            subprocess.run(["psql", pg[0], "-qc", f"DROP DATABASE IF EXISTS {pg[1]} WITH (FORCE)"])
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
