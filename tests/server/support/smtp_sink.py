#!/usr/bin/python3
"""A real SMTP server for the account tests (Debian's python3-aiosmtpd).

Listens on a loopback port the system picks and writes it to DIR/port. Every mail it accepts is
written whole to DIR/mail-N.eml (N from 1, each file complete before it appears). While the file
DIR/down exists it refuses every recipient with a temporary failure (451), as a mail server that
is down for maintenance does; the sender must keep the mail and try again.
"""
import argparse
import asyncio
import os
import signal

from aiosmtpd.smtp import SMTP


class Sink:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if os.path.exists(os.path.join(self.folder, "down")):
            return "451 4.3.2 Mail service temporarily unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        name = os.path.join(self.folder, "mail-%d.eml" % self.count)
        partial = name + ".partial"
        with open(partial, "wb") as out:
            out.write(("X-Envelope-From: %s\r\n" % envelope.mail_from).encode())
            out.write(("X-Envelope-To: %s\r\n" % ",".join(envelope.rcpt_tos)).encode())
            out.write(envelope.original_content or envelope.content)
        os.rename(partial, name)
        return "250 Message accepted for delivery"


async def main(folder):
    loop = asyncio.get_running_loop()
    sink = Sink(folder)
    server = await loop.create_server(
        lambda: SMTP(sink, hostname="sink.test", decode_data=False), "127.0.0.1", 0)
    port = server.sockets[0].getsockname()[1]
    partial = os.path.join(folder, "port.partial")
    with open(partial, "w") as out:
        out.write("%d\n" % port)
    os.rename(partial, os.path.join(folder, "port"))
    stop = loop.create_future()
    for sig in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(sig, stop.set_result, None)
    await stop
    server.close()


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    asyncio.run(main(parser.parse_args().dir))
