#!/usr/bin/env python3
"""The desktop build's memory over the bot's run of every level: the
process's resident memory as each level ends, told beside the web build's.

    scripts/autoplay-memory.py BINARY

Runs `BINARY --headless --autoplay` in a fresh data directory. Its output
goes through a terminal, so each level's line comes as it is written; the
game is stopped while its memory is read, and goes on after.
"""
import os
import pty
import re
import signal
import subprocess
import sys
import tempfile


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def main():
    binary = sys.argv[1]
    with tempfile.TemporaryDirectory() as data:
        leader, follower = pty.openpty()
        game = subprocess.Popen([binary, "--headless", "--autoplay", "--data-dir", data],
                                stdout=follower, stderr=subprocess.DEVNULL)
        os.close(follower)
        at = {}
        with os.fdopen(leader, "rb", buffering=0) as lines:
            pending = b""
            while True:
                try:
                    chunk = lines.read(4096)
                except OSError:  # the terminal closes with the game
                    break
                if not chunk:
                    break
                pending += chunk
                *done, pending = pending.split(b"\n")
                for line in done:
                    m = re.search(rb"level (\d+): (won|lost)", line)
                    if not m:
                        continue
                    game.send_signal(signal.SIGSTOP)
                    at[int(m.group(1))] = resident_mb(game.pid)
                    game.send_signal(signal.SIGCONT)
        status = game.wait()
    if 2 not in at or max(at) <= 2:
        print(f"brasmoor: the desktop run ended before level 3 (status {status})")
        return 1
    last = max(at)
    print(f"FIGURE memory from level 2 to level {last}, the desktop build ({binary} --headless --autoplay): "
          f"resident {at[2]:.1f} MB -> {at[last]:.1f} MB (level by level: "
          + ", ".join(f"{at[level]:.1f}" for level in sorted(at)) + ")")
    return 0


if __name__ == "__main__":
    sys.exit(main())
