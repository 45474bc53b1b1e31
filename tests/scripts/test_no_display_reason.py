"""What scripts/run says where the demo has no display, and whether it
finds one (no_display_reason in scripts/lib/common.sh): a Wayland
compositor's socket where the library looks for one, or an X display that
answers; otherwise what it looked for, in words that name what is missing.

Run by ctest (label unit) with the project's folder in PLENARA_ROOT."""
import os
import shutil
import socket
import subprocess
import tempfile
import unittest

ROOT = os.environ.get("PLENARA_ROOT", "")


def reason(environment):
    """What no_display_reason says with `environment` alone (and PATH)."""
    run = subprocess.run(["/bin/bash", "-c", 'source "$0/scripts/lib/common.sh" && no_display_reason', ROOT],
                         env=dict(environment, PATH="/usr/bin:/bin"), capture_output=True, text=True, timeout=60)
    if run.returncode != 0:
        raise AssertionError("no_display_reason failed: " + run.stderr)
    return run.stdout


class NoDisplayReasonTest(unittest.TestCase):
    def test_it_names_what_is_missing_and_nothing_where_a_display_is_there(self):
        folder = tempfile.mkdtemp(prefix="plenara-runtime-")
        self.addCleanup(shutil.rmtree, folder)
        compositor = socket.socket(socket.AF_UNIX)
        self.addCleanup(compositor.close)
        compositor.bind(os.path.join(folder, "wayland-0"))
        empty = os.path.join(folder, "empty")
        os.mkdir(empty)
        no_x = ", and DISPLAY is not set\n"
        # (environment, what it says)
        cases = [({}, "XDG_RUNTIME_DIR is not set, where a Wayland compositor would be" + no_x),
                 ({"WAYLAND_DISPLAY": "wayland-1"}, "XDG_RUNTIME_DIR is not set, where a Wayland compositor would be" + no_x),
                 ({"XDG_RUNTIME_DIR": empty}, "no Wayland compositor at %s/wayland-0%s" % (empty, no_x)),
                 ({"XDG_RUNTIME_DIR": folder, "WAYLAND_DISPLAY": "wayland-1"},
                  "no Wayland compositor at %s/wayland-1%s" % (folder, no_x)),
                 ({"WAYLAND_DISPLAY": empty + "/wayland-0"}, "no Wayland compositor at %s/wayland-0%s" % (empty, no_x)),
                 ({"DISPLAY": ":no-such-display"}, "XDG_RUNTIME_DIR is not set, where a Wayland compositor would be, "
                                                   "and the X display :no-such-display does not answer\n"),
                 ({"XDG_RUNTIME_DIR": folder}, ""),
                 ({"WAYLAND_DISPLAY": folder + "/wayland-0"}, ""),
                 ({"XDG_RUNTIME_DIR": empty, "WAYLAND_DISPLAY": folder + "/wayland-0"}, "")]
        for environment, said in cases:
            with self.subTest(environment=environment):
                self.assertEqual(reason(environment), said)


if __name__ == "__main__":
    unittest.main()
