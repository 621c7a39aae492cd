#!/usr/bin/env python3
"""Sustained stock movements for inventory_load.sh: CONNECTIONS keep-alive connections post
stock-in and stock-out calls for DURATION seconds, half of them on a few hot items (many writers
on one row) and half spread over the store. Every call started is answered before the counts are
printed, so the answers can be matched against the rows the service wrote.
    inventory_movements.py PORT TOKEN SECONDS CONNECTIONS FIRST_ITEM LAST_ITEM HOT_ITEMS
Prints one JSON object: answers by class, movements per second and latency percentiles."""
import asyncio
import json
import random
import sys
import time


async def connection(port, token, deadline, items, hot, tally, latencies):
    reader, writer = await asyncio.open_connection("127.0.0.1", port)
    rng = random.Random()
    try:
        while time.monotonic() < deadline:
            item = rng.choice(hot) if rng.random() < 0.5 else rng.randint(*items)
            if rng.random() < 0.45:
                kind = "stock-in"
                body = {"quantity": rng.randint(1, 6),
                        "unit_cost": f"{rng.randint(1000, 300000)}.{rng.randint(0, 99):02d}",
                        "vendor": "Bench Supplies", "receipt_number": f"B-{rng.randint(1, 999999)}"}
            else:
                kind = "stock-out"
                body = {"quantity": rng.randint(1, 4), "issued_to": "Bench Driver",
                        "vehicle_number": f"BEN-{rng.randint(1000, 1299)}"}
            payload = json.dumps(body).encode()
            head = (f"POST /api/v1/inventory/items/{item}/{kind} HTTP/1.1\r\n"
                    f"Host: 127.0.0.1:{port}\r\nAuthorization: Bearer {token}\r\n"
                    f"Content-Type: application/json\r\nContent-Length: {len(payload)}\r\n\r\n")
            started = time.monotonic()
            writer.write(head.encode() + payload)
            await writer.drain()
            status_line = await reader.readline()
            status = int(status_line.split()[1])
            length = 0
            while True:
                line = await reader.readline()
                if line in (b"\r\n", b"\n", b""):
                    break
                name, _, value = line.decode().partition(":")
                if name.strip().lower() == "content-length":
                    length = int(value.strip())
            await reader.readexactly(length)
            latencies.append(time.monotonic() - started)
            if 200 <= status < 300:
                tally[kind] += 1
            elif status == 422:
                tally["refused"] += 1
            else:
                tally["failed"] += 1
    finally:
        writer.close()


async def main():
    port, token, seconds, connections, first, last, hot = sys.argv[1:8]
    items = (int(first), int(last))
    hot_items = list(range(int(first), int(first) + int(hot)))
    tally = {"stock-in": 0, "stock-out": 0, "refused": 0, "failed": 0}
    latencies = []
    begun = time.monotonic()
    deadline = begun + float(seconds)
    await asyncio.gather(*(connection(int(port), token, deadline, items, hot_items, tally,
                                      latencies) for _ in range(int(connections))))
    elapsed = time.monotonic() - begun
    latencies.sort()
    created = tally["stock-in"] + tally["stock-out"]

    def percentile(p):
        return round(1000 * latencies[min(len(latencies) - 1, int(p * len(latencies)))], 2)

    print(json.dumps({"created": created, "stock_in": tally["stock-in"],
                      "stock_out": tally["stock-out"], "refused": tally["refused"],
                      "failed": tally["failed"], "seconds": round(elapsed, 2),
                      "movements_per_second": round(created / elapsed, 1),
                      "calls_per_second": round(len(latencies) / elapsed, 1),
                      "p50_ms": percentile(0.50), "p99_ms": percentile(0.99)}))


asyncio.run(main())
