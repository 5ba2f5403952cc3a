"""What the test scripts that change the machine share (the package's
install, the apt upgrade, the move to the next Debian release), and the one
way every script says it is skipped.

A skip for what the machine lacks (root, a tool, a loop device) is a pass
that tested nothing; under CI=true, where the machine is made for the tests,
it is a failure instead, so that a CI without root or a package cannot go
green without running them.
"""

import os
import subprocess
import sys

SKIPPED = 77


class Failure(Exception):
    pass


def run(*command, **options):
    """`command`'s standard output; a Failure with the end of both streams
    when it does not end with 0."""
    result = subprocess.run(command, capture_output=True, text=True, **options)
    if result.returncode != 0:
        raise Failure(f"{' '.join(command)} ended with {result.returncode}:\n"
                      f"{result.stdout[-6000:]}{result.stderr[-6000:]}")
    return result.stdout


def skip(reason, status=SKIPPED):
    """Says why the script tests nothing here and gives the status to exit
    with: `status` (77, which CTest counts as skipped, or 0 for the goals of
    make), or 1 under CI=true."""
    if os.environ.get("CI") == "true":
        print(f"FAILED: {reason}; CI=true, where nothing may be skipped")
        return 1
    print(f"SKIPPED: {reason}")
    return status


def root_arguments(usage, count, needs_root):
    """The script's `count` arguments as absolute paths. Ends the script with
    2 and `usage` when they are not as many, and as skipped (status 0) when it
    does not run as root, with `needs_root` as the reason."""
    if len(sys.argv) != count + 1:
        print(usage)
        sys.exit(2)
    if os.geteuid() != 0:
        sys.exit(skip(needs_root, status=0))
    return [os.path.abspath(argument) for argument in sys.argv[1:]]
