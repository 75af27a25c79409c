#!/usr/bin/python3
"""Serves a folder read-only over FTP on loopback for the install tests.

ftpserver.py ROOT PASSWORD   logs user "ftp" in with that password, listens
on a free port and prints the port on the first line of its output.
"""
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

root, password = sys.argv[1], sys.argv[2]
authorizer = DummyAuthorizer()
authorizer.add_user("ftp", password, root, perm="elr")
handler = FTPHandler
handler.authorizer = authorizer
server = FTPServer(("127.0.0.1", 0), handler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
