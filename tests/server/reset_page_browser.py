#!/usr/bin/python3
"""Drives the password reset page in a real browser: Debian's headless Chromium, spoken to over
the DevTools protocol on a pipe (no driver downloaded, nothing but the standard library).

Opens URL at the width of a phone, checks that the page's own style sheet is applied (so its
content security policy lets it through) and that the policy refused nothing, types PASSWORD into
both fields, sends the form, and prints one JSON object: what the page said after sending.
Exit status 0 when every step ran, 1 otherwise. --screenshot FILE keeps a picture of the form,
--after-screenshot FILE one of the page that answered;
--width sets the window width (390 by default, a phone).
"""
import argparse
import base64
import fcntl
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time


class Browser:
    def __init__(self, width, height):
        self.profile = tempfile.mkdtemp(prefix="fleet-chromium-")
        to_browser_r, to_browser_w = os.pipe()
        from_browser_r, from_browser_w = os.pipe()
        binary = shutil.which("chromium") or "/usr/bin/chromium"
        args = [binary, "--headless=new", "--no-sandbox", "--disable-gpu",
                "--disable-dev-shm-usage", "--no-first-run", "--no-default-browser-check",
                "--remote-debugging-pipe", "--user-data-dir=" + self.profile,
                "--window-size=%d,%d" % (width, height), "about:blank"]

        # The protocol pipe is fixed: the browser reads fd 3 and writes fd 4. The ends are
        # first moved above 10 so placing one cannot overwrite the other.
        def child_fds():
            high_r = fcntl.fcntl(to_browser_r, fcntl.F_DUPFD, 10)
            high_w = fcntl.fcntl(from_browser_w, fcntl.F_DUPFD, 10)
            os.dup2(high_r, 3, inheritable=True)
            os.dup2(high_w, 4, inheritable=True)

        self.process = subprocess.Popen(args, preexec_fn=child_fds, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, close_fds=False)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.out = os.fdopen(to_browser_w, "wb", buffering=0)
        self.inp = os.fdopen(from_browser_r, "rb", buffering=0)
        self.buffer = b""
        self.next_id = 0
        self.events = []

    def _read_message(self, deadline):
        while b"\0" not in self.buffer:
            if time.monotonic() > deadline:
                raise TimeoutError("the browser did not answer in time")
            chunk = self.inp.read(65536)
            if not chunk:
                raise RuntimeError("the browser closed its pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=None, timeout=30):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.out.write(json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            answer = self._read_message(deadline)
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError("%s: %s" % (method, answer["error"]))
                return answer.get("result", {})
            self.events.append(answer)

    def wait_event(self, method, timeout=30):
        deadline = time.monotonic() + timeout
        for i, event in enumerate(self.events):
            if event.get("method") == method:
                del self.events[: i + 1]
                return event
        while True:
            event = self._read_message(deadline)
            if event.get("method") == method:
                return event
            self.events.append(event)

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--url", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--confirmation")
    parser.add_argument("--screenshot")
    parser.add_argument("--after-screenshot")
    parser.add_argument("--width", type=int, default=390)
    parser.add_argument("--height", type=int, default=844)
    options = parser.parse_args()

    browser = Browser(options.width, options.height)
    result = {}
    try:
        target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = browser.call("Target.attachToTarget",
                               {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Page", "Runtime", "Log"):
            browser.call(domain + ".enable", session=session)
        browser.call("Emulation.setDeviceMetricsOverride",
                     {"width": options.width, "height": options.height,
                      "deviceScaleFactor": 1, "mobile": options.width < 600}, session=session)

        def evaluate(expression):
            answer = browser.call("Runtime.evaluate",
                                  {"expression": expression, "returnByValue": True},
                                  session=session)
            return answer.get("result", {}).get("value")

        browser.call("Page.navigate", {"url": options.url}, session=session)
        browser.wait_event("Page.loadEventFired")
        result["title"] = evaluate("document.title")
        # The page's only style sheet is inline, allowed by its digest in the policy: were the
        # digest wrong, the browser would drop it and the button would keep its default colour.
        result["button_colour"] = evaluate(
            "getComputedStyle(document.getElementById('submit')).backgroundColor")
        result["fits_width"] = evaluate(
            "document.documentElement.scrollWidth <= window.innerWidth")
        if options.screenshot:
            shot = browser.call("Page.captureScreenshot", {"format": "png"}, session=session)
            with open(options.screenshot, "wb") as out:
                out.write(base64.b64decode(shot["data"]))

        for field, text in (("password", options.password),
                            ("password_confirmation", options.confirmation or options.password)):
            evaluate("document.getElementById(%s).focus()" % json.dumps(field))
            browser.call("Input.insertText", {"text": text}, session=session)
        evaluate("document.getElementById('submit').click()")
        browser.wait_event("Page.loadEventFired")
        result["after_title"] = evaluate("document.title")
        result["after_text"] = evaluate("document.body.innerText")
        result["done"] = evaluate("document.getElementById('done') !== null")
        if options.after_screenshot:
            shot = browser.call("Page.captureScreenshot", {"format": "png"}, session=session)
            with open(options.after_screenshot, "wb") as out:
                out.write(base64.b64decode(shot["data"]))
        refused = [e for e in browser.events
                   if "Content Security Policy" in json.dumps(e)]
        result["policy_refusals"] = len(refused)
        print(json.dumps(result))
        return 0
    except Exception as error:  # reported to the test, which fails with it
        result["error"] = str(error)
        print(json.dumps(result))
        return 1
    finally:
        browser.close()


if __name__ == "__main__":
    sys.exit(main())
