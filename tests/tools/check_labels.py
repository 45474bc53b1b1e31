#!/usr/bin/env python3
"""Checks the labels ctest gives the tests: every test that runs valgrind
(its name says Memcheck) carries the memcheck label beside the label of its
kind, and nothing else carries memcheck. Usage: check_labels.py CTEST"""
import json
import subprocess
import sys

KINDS = {"unit", "system", "window", "contract", "install", "soak"}

listing = json.loads(subprocess.run([sys.argv[1], "--show-only=json-v1"], check=True,
                                    capture_output=True, text=True).stdout)
labels = {}
for test in listing["tests"]:
    for prop in test.get("properties", []):
        if prop["name"] == "LABELS":
            labels[test["name"]] = set(prop["value"])
    labels.setdefault(test["name"], set())

memcheck_listed = set(subprocess.run([sys.argv[1], "-N", "-L", "memcheck"], check=True,
                                     capture_output=True, text=True).stdout.split())
faults = []
for name, have in sorted(labels.items()):
    runs_valgrind = "Memcheck" in name and name != "MemcheckLabelListsEveryValgrindTest"
    if not have & KINDS:
        faults.append(f"{name}: no label of its kind, only {sorted(have)}")
    if runs_valgrind and "memcheck" not in have:
        faults.append(f"{name}: runs valgrind but has labels {sorted(have)}")
    if "memcheck" in have and not runs_valgrind:
        faults.append(f"{name}: labelled memcheck but does not run valgrind")
    if runs_valgrind and name not in memcheck_listed:
        faults.append(f"{name}: missing from ctest -N -L memcheck")
for fault in faults:
    print(fault)
print(f"{sum('memcheck' in have for have in labels.values())} memcheck tests, {len(faults)} faults")
sys.exit(1 if faults else 0)
