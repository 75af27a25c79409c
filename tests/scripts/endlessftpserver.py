#!/usr/bin/python3
"""Serves a folder over FTP like ftpserver.py, as a hostile source would:
every folder also lists a folder that leads to the same listing again.

endlessftpserver.py ROOT PASSWORD [NAME [WIDE]]
  NAME  the endless folder listed in every folder ("deeper" by default)
  WIDE  that many files "wNNNNNN.conf" listed in every folder besides
        (0 by default)
Logs user "ftp" in with that password, listens on a free loopback port and
prints the port on the first line of its output.
"""
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

root, password = sys.argv[1], sys.argv[2]
deeper = sys.argv[3] if len(sys.argv) > 3 else "deeper"
wide = int(sys.argv[4]) if len(sys.argv) > 4 else 0
made = ["w%06d.conf" % i for i in range(wide)]


class EndlessFS(AbstractedFS):
    """Every path component NAME stands for the folder it is listed in."""

    def ftp2fs(self, ftppath):
        parts = [p for p in self.ftpnorm(ftppath).split("/") if p and p != deeper]
        return super().ftp2fs("/" + "/".join(parts))

    def chdir(self, path):
        os.chdir(path)
        self.cwd = self.fs2ftp(path)

    def listdir(self, path):
        return os.listdir(path) + [deeper] + made

    def lstat(self, path):
        name = os.path.basename(path)
        if name == deeper:
            return os.stat(os.path.dirname(path))
        if name in made:
            return os.stat(__file__)
        return super().lstat(path)

    stat = lstat


authorizer = DummyAuthorizer()
authorizer.add_user("ftp", password, root, perm="elr")
handler = FTPHandler
handler.authorizer = authorizer
handler.abstracted_fs = EndlessFS
server = FTPServer(("127.0.0.1", 0), handler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
