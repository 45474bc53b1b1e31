"""Runs the web build's whole-frames benchmark (build-web-bench/bench/) in
headless Chromium, with the animation frames as fast as the browser can
call them, and prints its table.

    /usr/bin/python3 bench/web/run_web_bench.py build-web-bench/bench"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "harness", "web"))
from browser import Page  # noqa: E402


def main(folder):
    with Page(folder, fast_callbacks=True) as page:
        page.load()
        printed = 0
        while True:
            lines = page.wait_for(lambda: page.run("return window.benchLines.slice(%d)" % printed), 600)
            if not lines:
                print("the benchmark stopped answering", file=sys.stderr)
                return 1
            for line in lines:
                if line == "done":
                    return 0
                print(line, flush=True)
            printed += len(lines)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "build-web-bench/bench"))
