"""The program's solids as the build writes its solid table out
(app/solid_list.cpp), in the file PLENARA_SOLIDS: each one's key and the
name the page calls it by, in the table's order. The page's key list and
toolbar are made from the same table."""
import functools
import json
import os


@functools.lru_cache(maxsize=None)
def solids():
    """[(key, name)] of every solid, the name as the page has it (its
    short name), read when a test first asks (the tests are listed before
    the build writes the file)."""
    with open(os.environ["PLENARA_SOLIDS"]) as file:
        return [(solid["key"], solid["shortName"]) for solid in json.load(file)["solids"]]


def code_of(key):
    """The key code the page gives the program for a solid's key."""
    return ord(key)
