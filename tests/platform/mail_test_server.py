#!/usr/bin/python3
"""A local SMTP server for the mail tests, on a free loopback port.

Modes: "starttls" offers STARTTLS with the given certificate and requires it before AUTH and
mail; "plain" offers no STARTTLS at all; "silent" accepts connections and never says a word.
Every mode but "silent" requires AUTH with the given login.

Prints "READY <port>" once listening. Appends one JSON object per line to --out: {"event":
"connect"} for each connection, and for each mail taken its envelope, the login that sent it and
the content as received (dot-stuffing undone), hex-encoded. Ends when its standard input closes.
"""

import argparse
import asyncio
import json
import socket
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Recorder:
    def __init__(self, path):
        self.path = path

    def write(self, record):
        with open(self.path, "a", encoding="utf-8") as out:
            out.write(json.dumps(record) + "\n")


class Handler:
    def __init__(self, recorder):
        self.recorder = recorder

    async def handle_DATA(self, server, session, envelope):
        self.recorder.write({
            "event": "mail",
            "mail_from": envelope.mail_from,
            "mail_options": envelope.mail_options,
            "rcpt_tos": envelope.rcpt_tos,
            "rcpt_options": envelope.rcpt_options,
            "login": session.auth_data.login.decode("utf-8") if session.authenticated else None,
            "content_hex": envelope.original_content.hex(),
        })
        return "250 OK"


def authenticator_for(user, password):
    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and auth_data.login == user.encode()
              and auth_data.password == password.encode())
        return AuthResult(success=ok, handled=False, auth_data=auth_data if ok else None)
    return authenticate


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--mode", choices=["starttls", "plain", "silent"], default="starttls")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    recorder = Recorder(args.out)

    if args.mode != "silent":
        context = None
        if args.mode == "starttls":
            context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
            context.load_cert_chain(args.cert, args.key)
        handler = Handler(recorder)
        authenticate = authenticator_for(args.user, args.password)

        def session():
            recorder.write({"event": "connect"})
            return SMTP(handler, hostname="localhost", tls_context=context,
                        require_starttls=context is not None, auth_required=True,
                        auth_require_tls=True, authenticator=authenticate, loop=loop)

        loop.run_until_complete(loop.create_server(session, sock=listener))

    def stdin_readable():
        if not sys.stdin.buffer.raw.read(4096):
            loop.stop()

    loop.add_reader(sys.stdin.fileno(), stdin_readable)
    print("READY %d" % listener.getsockname()[1], flush=True)
    loop.run_forever()


if __name__ == "__main__":
    main()
