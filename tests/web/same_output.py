#!/usr/bin/env python3
"""Runs two commands in one folder and fails unless both print the same bytes and end with the
same status; on a difference, shows the first line that differs.
  same_output.py FOLDER -- COMMAND... -- COMMAND..."""
import subprocess
import sys


def main():
    folder, rest = sys.argv[1], sys.argv[3:]
    split = rest.index("--")
    commands = [rest[:split], rest[split + 1:]]
    runs = [subprocess.run(c, cwd=folder, stdout=subprocess.PIPE, check=False) for c in commands]
    first, second = runs
    if first.stdout == second.stdout and first.returncode == second.returncode:
        print(f"same {len(first.stdout)} bytes and exit status {first.returncode} from both")
        return 0
    print(f"exit status {first.returncode} against {second.returncode}")
    lines = [r.stdout.decode("utf-8", "replace").splitlines() for r in runs]
    for number, (a, b) in enumerate(zip(*lines), 1):
        if a != b:
            print(f"line {number} differs:\n  {a}\n  {b}")
            break
    else:
        print(f"{len(lines[0])} lines against {len(lines[1])}")
    return 1


if __name__ == "__main__":
    sys.exit(main())
