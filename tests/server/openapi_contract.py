#!/usr/bin/python3
"""Keeps docs/openapi.yaml a valid OpenAPI 3.0 document that tells the truth.

  openapi_contract.py DOCUMENT                     checks the document only
  openapi_contract.py DOCUMENT --service BINARY     also checks the live answers of every
      [--database sqlite|postgresql]                documented GET of a service with demo data

Only Debian 12 packages are used (python3-yaml, python3-jsonschema). Debian ships no OpenAPI
validator, so the document is checked against a JSON Schema of the OpenAPI 3.0 structure written
here (every object's members by name, so a stray key from an unquoted comma is caught), plus the
rules a JSON Schema cannot say: every $ref resolves, every path template parameter is declared,
and a nullable enumeration lists null. Live answers are checked against their response schemas,
converted to JSON Schema (nullable becomes "or null").
"""

import argparse
import copy
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request
import uuid

import jsonschema
import yaml

EXT = {"^x-": {}}
SCHEMA_KEYWORDS = [
    "title", "multipleOf", "maximum", "exclusiveMaximum", "minimum", "exclusiveMinimum",
    "maxLength", "minLength", "pattern", "maxItems", "minItems", "uniqueItems", "maxProperties",
    "minProperties", "required", "enum", "type", "allOf", "oneOf", "anyOf", "not", "items",
    "properties", "additionalProperties", "description", "format", "default", "nullable",
    "discriminator", "readOnly", "writeOnly", "xml", "externalDocs", "example", "deprecated",
]


def closed(properties, required=(), **extra):
    """An object with exactly these members (and x- extensions)."""
    schema = {"type": "object", "properties": properties, "patternProperties": EXT,
              "additionalProperties": False}
    if required:
        schema["required"] = list(required)
    schema.update(extra)
    return schema


def ref_or(name):
    return {"oneOf": [{"$ref": "#/definitions/Reference"}, {"$ref": "#/definitions/" + name}]}


def map_of(name):
    return {"type": "object", "additionalProperties": {"$ref": "#/definitions/" + name}}


def map_of_ref_or(name):
    return {"type": "object", "additionalProperties": ref_or(name)}


OPENAPI_30 = {
    "$schema": "http://json-schema.org/draft-04/schema#",
    "definitions": {
        "Reference": {"type": "object", "required": ["$ref"],
                      "properties": {"$ref": {"type": "string"}}, "additionalProperties": False},
        "Info": closed({"title": {"type": "string"}, "description": {"type": "string"},
                        "termsOfService": {"type": "string"}, "contact": {"type": "object"},
                        "license": {"type": "object"}, "version": {"type": "string"}},
                       ["title", "version"]),
        "Server": closed({"url": {"type": "string"}, "description": {"type": "string"},
                          "variables": {"type": "object"}}, ["url"]),
        "Schema": {
            "type": "object",
            "properties": {
                "type": {"enum": ["string", "number", "integer", "boolean", "array", "object"]},
                "nullable": {"type": "boolean"}, "readOnly": {"type": "boolean"},
                "writeOnly": {"type": "boolean"}, "deprecated": {"type": "boolean"},
                "description": {"type": "string"}, "title": {"type": "string"},
                "format": {"type": "string"}, "pattern": {"type": "string"},
                "enum": {"type": "array", "minItems": 1},
                "required": {"type": "array", "items": {"type": "string"}, "minItems": 1},
                "properties": map_of_ref_or("Schema"),
                "items": ref_or("Schema"),
                "allOf": {"type": "array", "items": ref_or("Schema"), "minItems": 1},
                "oneOf": {"type": "array", "items": ref_or("Schema"), "minItems": 1},
                "anyOf": {"type": "array", "items": ref_or("Schema"), "minItems": 1},
                "not": ref_or("Schema"),
                "additionalProperties": {"oneOf": [{"type": "boolean"}, ref_or("Schema")]},
                "exclusiveMaximum": {"type": "boolean"}, "exclusiveMinimum": {"type": "boolean"},
                "minimum": {"type": "number"}, "maximum": {"type": "number"},
                "minLength": {"type": "integer", "minimum": 0},
                "maxLength": {"type": "integer", "minimum": 0},
                **{k: {} for k in SCHEMA_KEYWORDS if k not in (
                    "type", "nullable", "readOnly", "writeOnly", "deprecated", "description",
                    "title", "format", "pattern", "enum", "required", "properties", "items",
                    "allOf", "oneOf", "anyOf", "not", "additionalProperties", "exclusiveMaximum",
                    "exclusiveMinimum", "minimum", "maximum", "minLength", "maxLength")},
            },
            "patternProperties": EXT,
            "additionalProperties": False,
        },
        "MediaType": closed({"schema": ref_or("Schema"), "example": {}, "examples": {"type": "object"},
                             "encoding": {"type": "object"}}),
        "Header": closed({"description": {"type": "string"}, "required": {"type": "boolean"},
                          "schema": ref_or("Schema"), "example": {}}),
        "Response": closed({"description": {"type": "string"},
                            "headers": map_of_ref_or("Header"),
                            "content": map_of("MediaType"), "links": {"type": "object"}},
                           ["description"]),
        "Responses": {"type": "object", "minProperties": 1,
                      "patternProperties": {"^([1-5](\\d\\d|XX)|default)$": ref_or("Response"),
                                            "^x-": {}},
                      "additionalProperties": False},
        "Parameter": closed({"name": {"type": "string"},
                             "in": {"enum": ["path", "query", "header", "cookie"]},
                             "description": {"type": "string"}, "required": {"type": "boolean"},
                             "deprecated": {"type": "boolean"},
                             "allowEmptyValue": {"type": "boolean"},
                             "style": {"type": "string"}, "explode": {"type": "boolean"},
                             "schema": ref_or("Schema"), "example": {},
                             "content": map_of("MediaType")}, ["name", "in"]),
        "RequestBody": closed({"description": {"type": "string"},
                               "content": map_of("MediaType"), "required": {"type": "boolean"}},
                              ["content"]),
        "Security": {"type": "array",
                     "items": {"type": "object",
                               "additionalProperties": {"type": "array",
                                                        "items": {"type": "string"}}}},
        "Operation": closed({"tags": {"type": "array", "items": {"type": "string"}},
                             "summary": {"type": "string"}, "description": {"type": "string"},
                             "externalDocs": {"type": "object"},
                             "operationId": {"type": "string"},
                             "parameters": {"type": "array", "items": ref_or("Parameter")},
                             "requestBody": ref_or("RequestBody"),
                             "responses": {"$ref": "#/definitions/Responses"},
                             "callbacks": {"type": "object"}, "deprecated": {"type": "boolean"},
                             "security": {"$ref": "#/definitions/Security"},
                             "servers": {"type": "array"}}, ["responses"]),
        "PathItem": closed({"$ref": {"type": "string"}, "summary": {"type": "string"},
                            "description": {"type": "string"},
                            **{m: {"$ref": "#/definitions/Operation"}
                               for m in ["get", "put", "post", "delete", "options", "head",
                                         "patch", "trace"]},
                            "servers": {"type": "array"},
                            "parameters": {"type": "array", "items": ref_or("Parameter")}}),
        "SecurityScheme": closed({"type": {"enum": ["apiKey", "http", "oauth2", "openIdConnect"]},
                                  "description": {"type": "string"}, "name": {"type": "string"},
                                  "in": {"enum": ["query", "header", "cookie"]},
                                  "scheme": {"type": "string"},
                                  "bearerFormat": {"type": "string"}, "flows": {"type": "object"},
                                  "openIdConnectUrl": {"type": "string"}}, ["type"]),
        "Components": closed({"schemas": map_of_ref_or("Schema"),
                              "responses": map_of_ref_or("Response"),
                              "parameters": map_of_ref_or("Parameter"),
                              "examples": {"type": "object"},
                              "requestBodies": map_of_ref_or("RequestBody"),
                              "headers": map_of_ref_or("Header"),
                              "securitySchemes": map_of_ref_or("SecurityScheme"),
                              "links": {"type": "object"}, "callbacks": {"type": "object"}}),
    },
    "type": "object",
    "required": ["openapi", "info", "paths"],
    "properties": {
        "openapi": {"type": "string", "pattern": "^3\\.0\\.\\d+$"},
        "info": {"$ref": "#/definitions/Info"},
        "servers": {"type": "array", "items": {"$ref": "#/definitions/Server"}},
        "paths": {"type": "object", "patternProperties": {"^/": {"$ref": "#/definitions/PathItem"},
                                                          "^x-": {}},
                  "additionalProperties": False},
        "components": {"$ref": "#/definitions/Components"},
        "security": {"$ref": "#/definitions/Security"},
        "tags": {"type": "array"},
        "externalDocs": {"type": "object"},
    },
    "patternProperties": EXT,
    "additionalProperties": False,
}
SKIPPED = 77  # ctest's SKIP_RETURN_CODE
METHODS = ["get", "put", "post", "delete", "options", "head", "patch", "trace"]


def where(path):
    return "/" + "/".join(str(p) for p in path)


def resolve(document, ref):
    if not ref.startswith("#/"):
        raise KeyError(ref)
    node = document
    for part in ref[2:].split("/"):
        node = node[part.replace("~1", "/").replace("~0", "~")]
    return node


def semantic_problems(document):
    problems = []

    def walk(node, path):
        if isinstance(node, dict):
            ref = node.get("$ref")
            if isinstance(ref, str):
                try:
                    resolve(document, ref)
                except (KeyError, TypeError):
                    problems.append(f"{where(path)}: $ref {ref} does not resolve")
            if node.get("nullable") is True and "enum" in node and None not in node["enum"]:
                problems.append(f"{where(path)}: nullable but its enum has no null")
            for key, value in node.items():
                walk(value, path + [key])
        elif isinstance(node, list):
            for index, value in enumerate(node):
                walk(value, path + [index])

    walk(document, [])
    for template, item in (document.get("paths") or {}).items():
        names = set(re.findall(r"\{([^}]+)\}", template))
        shared = {p.get("name") for p in item.get("parameters", []) if p.get("in") == "path"}
        for method in METHODS:
            if method not in item:
                continue
            declared = shared | {p.get("name") for p in item[method].get("parameters", [])
                                 if isinstance(p, dict) and p.get("in") == "path"}
            for name in sorted(names - declared):
                problems.append(f"{method.upper()} {template}: path parameter {{{name}}} is not declared")
    return problems


def deepest(error):
    """For "valid under none of" errors, the alternative that came closest, all the way down."""
    while error.context:
        candidates = list(error.context)
        # Between a reference and an inline object, an object without $ref meant to be inline.
        if isinstance(error.instance, dict) and "$ref" not in error.instance:
            inline = [e for e in candidates if e.relative_schema_path and
                      e.relative_schema_path[0] != 0]
            candidates = inline or candidates
        error = min(candidates, key=lambda e: -len(e.absolute_path))
    return error


def check_document(document):
    validator = jsonschema.Draft4Validator(OPENAPI_30)
    problems = []
    for error in validator.iter_errors(document):
        error = deepest(error)
        problems.append(f"{where(error.absolute_path)}: {error.message[:300]}")
    return sorted(problems) + semantic_problems(document)


def to_json_schema(schema):
    """An OpenAPI 3.0 schema object as a draft-4 JSON Schema (components under definitions)."""
    if isinstance(schema, list):
        return [to_json_schema(s) for s in schema]
    if not isinstance(schema, dict):
        return schema
    out = {}
    for key, value in schema.items():
        if key == "$ref":
            out[key] = value.replace("#/components/schemas/", "#/definitions/")
        elif key in ("properties", "definitions"):
            out[key] = {name: to_json_schema(s) for name, s in value.items()}
        elif key in ("items", "additionalProperties", "not", "allOf", "oneOf", "anyOf"):
            out[key] = to_json_schema(value)
        elif key in ("nullable", "example", "discriminator", "readOnly", "writeOnly", "xml",
                     "externalDocs", "deprecated"):
            continue
        else:
            out[key] = value
    if schema.get("nullable") is True:
        return {"anyOf": [{"type": "null"}, out]}
    return out


class Service:
    def __init__(self, binary, database_url, work):
        self.password = uuid.uuid4().hex
        port_file = os.path.join(work, "port")
        env = dict(os.environ, FLEET_ADMIN_EMAIL="contract@brenmoor.test",
                   FLEET_ADMIN_PASSWORD=self.password, FLEET_ADMIN_NAME="Contract Check")
        # Mail on, towards a port where nothing listens: invitations and resets are taken and
        # their mails wait in the outbox, as with a mail server that is down.
        env.update(FLEET_SMTP_URL="smtp://127.0.0.1:9", FLEET_MAIL_FROM="office@brenmoor.test",
                   FLEET_PUBLIC_URL="http://127.0.0.1:8765")
        self.log = open(os.path.join(work, "service.log"), "w")
        # One published package, so the download calls answer with a file too.
        downloads = os.path.join(work, "downloads")
        os.makedirs(downloads, exist_ok=True)
        with open(os.path.join(downloads, "brenmoor_1.0.0_amd64.deb"), "wb") as package:
            package.write(b"!<arch>\n")
        self.process = subprocess.Popen(
            [binary, "--listen", "127.0.0.1:0", "--port-file", port_file, "--database",
             database_url, "--demo-data", "--workers", "2", "--downloads", downloads],
            env=env, stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 120
        self.port = None
        while time.monotonic() < deadline and self.process.poll() is None:
            if os.path.exists(port_file):
                with open(port_file) as f:
                    self.port = int(f.read().strip())
                break
            time.sleep(0.05)
        if self.port is None:
            self.stop()
            raise RuntimeError("the service did not start; see " + self.log.name)
        self.token = None
        status, _, body = self.request("POST", "/auth/login",
                                       {"email": "contract@brenmoor.test",
                                        "password": self.password})
        if status != 200:
            raise RuntimeError(f"sign-in answered {status}: {body[:200]!r}")
        self.token = json.loads(body)["data"]["token"]

    def request(self, method, path, body=None):
        data = json.dumps(body).encode() if body is not None else None
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}/api/v1{path}", data=data,
                                         method=method)
        request.add_header("Content-Type", "application/json")
        if self.token:
            request.add_header("Authorization", "Bearer " + self.token)
        try:
            with urllib.request.urlopen(request, timeout=60) as answer:
                return answer.status, answer.headers.get("Content-Type", ""), answer.read()
        except urllib.error.HTTPError as error:
            return error.code, error.headers.get("Content-Type", ""), error.read()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(30)
        self.log.close()


def first_items(payload):
    data = payload.get("data")
    if isinstance(data, dict) and isinstance(data.get("data"), list):
        return data["data"]
    return data if isinstance(data, list) else []


def member(item, name):  # by its name, or with `_number` as a week's list names its week
    return next((item[k] for k in (name, name + "_number") if k in item), None)


def listed(listing, service):
    status, _, body = service.request("GET", listing)
    items = first_items(json.loads(body)) if status == 200 else []
    return items[0] if items and isinstance(items[0], dict) else None


def fill(template, service, parameters=()):
    """The template with each {parameter} and each required query value taken from the first
    record of the list before it (or beside it), else the value's first choice or its minimum."""
    parts = template.strip("/").split("/")
    item = None
    for index, part in enumerate(parts):
        match = re.fullmatch(r"\{(.+)\}", part)
        if match:
            item = listed("/" + "/".join(parts[:index]), service)
            if item is None:
                return None, f"no record in /{'/'.join(parts[:index])} to fill {part}"
            value = member(item, match.group(1))
            parts[index] = str(item.get("id", item.get("key")) if value is None else value)
    query = [p for p in parameters if p.get("in") == "query" and p.get("required")]
    beside = query and item is None and len(parts) > 1
    item = listed("/" + "/".join(parts[:-1]), service) if beside else item
    values = []
    for parameter in query:
        schema, value = parameter.get("schema", {}), member(item or {}, parameter["name"])
        value = value if value is not None else (schema.get("enum") or [schema.get("minimum")])[0]
        values += [] if value is None else [f"{parameter['name']}={value}"]
    path = "/" + "/".join(parts)
    return (path + "?" + "&".join(values) if values else path), None


def undeclared(document, schema, instance, path, found):
    """Members of an answer that its schema does not name: a client generated from the document
    drops them, and a reader of the document never learns they exist."""
    if instance is None or not isinstance(schema, dict):
        return
    if "$ref" in schema:
        undeclared(document, resolve(document, schema["$ref"]), instance, path, found)
        return
    if isinstance(instance, list):
        if "items" in schema:
            for index, value in enumerate(instance):
                undeclared(document, schema["items"], value, path + [index], found)
        return
    if not isinstance(instance, dict) or "oneOf" in schema or "anyOf" in schema:
        return
    members, open_ended = {}, False

    def collect(part):
        nonlocal open_ended
        if "$ref" in part:
            part = resolve(document, part["$ref"])
        for sub in part.get("allOf", []):
            collect(sub)
        if "oneOf" in part or "anyOf" in part or part.get("additionalProperties") not in (None, False):
            open_ended = True
        # A later part of an allOf narrows the member an earlier part left general.
        members.update(part.get("properties", {}))

    collect(schema)
    if not members:
        return
    for name, value in instance.items():
        if name in members:
            undeclared(document, members[name], value, path + [name], found)
        elif not open_ended:
            found.add(f"{where(path + [name])} is not in the schema")


def check_live(document, service):
    problems = []
    definitions = {name: to_json_schema(s)
                   for name, s in document["components"]["schemas"].items()}
    checked = 0
    for template, item in document["paths"].items():
        operation = item.get("get")
        if not operation or "servers" in item:
            # Pages outside /api/v1 (the reset page) have a browser test of their own.
            continue
        path, why = fill(template, service,
                         item.get("parameters", []) + operation.get("parameters", []))
        if path is None:
            problems.append(f"GET {template}: {why}")
            continue
        status, content_type, body = service.request("GET", path)
        checked += 1
        documented = operation["responses"].get(str(status))
        if documented is None:
            problems.append(f"GET {path}: answered {status}, which is not documented")
            continue
        if "$ref" in documented:
            documented = resolve(document, documented["$ref"])
        content = documented.get("content", {})
        media = content_type.split(";")[0].strip()
        if media not in content:
            problems.append(f"GET {path}: answered {media}, documented {sorted(content)}")
            continue
        schema = content[media].get("schema")
        if media != "application/json" or schema is None:
            continue
        json_schema = to_json_schema(schema)
        json_schema["definitions"] = definitions
        answer = json.loads(body)
        for error in jsonschema.Draft4Validator(json_schema).iter_errors(answer):
            problems.append(f"GET {path}: {where(error.absolute_path)}: {error.message[:200]}")
        found = set()
        undeclared(document, schema, answer, [], found)
        problems.extend(f"GET {path}: {problem}" for problem in sorted(found))
    return checked, problems


def database_for(engine, work):
    if engine == "sqlite":
        return "sqlite:" + os.path.join(work, "fleet.db"), None
    admin = os.environ.get("FLEET_TEST_PG_URL")
    if not admin:
        return None, None
    name = "fleet_contract_" + uuid.uuid4().hex[:12]
    subprocess.run(["psql", admin, "-qc", f"CREATE DATABASE {name}"], check=True)
    return admin[: admin.rfind("/") + 1] + name, (admin, name)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("document")
    parser.add_argument("--service")
    parser.add_argument("--database", default="sqlite", choices=["sqlite", "postgresql"])
    args = parser.parse_args()
    with open(args.document) as f:
        document = yaml.safe_load(f)

    problems = check_document(document)
    for problem in problems:
        print("document:", problem)
    if problems or not args.service:
        print(f"{len(problems)} problem(s) in the document")
        return 1 if problems else 0

    work = tempfile.mkdtemp(prefix="fleet-contract-")
    url, pg = database_for(args.database, work)
    if url is None:
        print("FLEET_TEST_PG_URL is not set: PostgreSQL check skipped")
        shutil.rmtree(work, ignore_errors=True)
        return SKIPPED
    service = None
    try:
        service = Service(args.service, url, work)
        checked, live = check_live(document, service)
        for problem in live:
            print("live:", problem)
        print(f"{checked} documented GET(s) checked, {len(live)} problem(s)")
        return 1 if live else 0
    finally:
        if service:
            service.stop()
        if pg:
            subprocess.run(["psql", pg[0], "-qc", f"DROP DATABASE IF EXISTS {pg[1]} WITH (FORCE)"])
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
