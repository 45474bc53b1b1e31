#!/usr/bin/env python3
"""Prints what sway says of the window with an app id, one fact a line.

Arguments: swaymsg's path, sway's IPC socket, the app id. The lines are
x, y, width, height (its content, in the compositor's units, from the
output's top left corner), fullscreen (0 or 1), visible, focused (true or
false), workspace, name (the title); nothing when there is no such window.
"""
import json
import subprocess
import sys


def windows(node, workspace=None):
    if node.get("type") == "workspace":
        workspace = node.get("name")
    if node.get("app_id") is not None:
        yield node, workspace
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from windows(child, workspace)


def main():
    swaymsg, socket, app_id = sys.argv[1:4]
    tree = json.loads(subprocess.run([swaymsg, "-s", socket, "-t", "get_tree"], check=True,
                                     capture_output=True, text=True).stdout)
    for node, workspace in windows(tree):
        if node["app_id"] != app_id:
            continue
        # The content's place: the container's rect, moved by where the
        # content lies within it (the title bar and borders, if any).
        rect, inner = node["rect"], node["window_rect"]
        print("x", rect["x"] + inner["x"])
        print("y", rect["y"] + inner["y"])
        print("width", inner["width"])
        print("height", inner["height"])
        print("fullscreen", node.get("fullscreen_mode", 0))
        print("visible", str(node.get("visible", False)).lower())
        print("focused", str(node.get("focused", False)).lower())
        print("workspace", workspace)
        print("name", node.get("name", ""))
        return


main()
