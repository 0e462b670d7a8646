#!/usr/bin/env python3
"""Renders a sound word into a WAVE file with the window's default settings.

Usage: render.py WORD OUT.wav [SEED]      (the seed is 0 when none is given)
"""
import sys

import pomuron


def main(argv):
    if len(argv) not in (3, 4):
        print("usage: render.py WORD OUT.wav [SEED]", file=sys.stderr)
        return 1
    if len(argv) == 4 and not argv[3].isdigit():
        print("render.py: the seed must be a number, not %s" % argv[3], file=sys.stderr)
        return 1
    try:
        sound = pomuron.render(argv[1], seed=int(argv[3]) if len(argv) == 4 else 0)
        with open(argv[2], "wb") as out:
            out.write(sound.wave)
    except pomuron.Error as error:
        print("render.py: %s" % error.message, file=sys.stderr)
        return 1
    except OSError as error:
        print("render.py: cannot write %s: %s" % (argv[2], error.strerror), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
