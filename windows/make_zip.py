#!/usr/bin/env python3
"""Makes the zip for Windows users, the same bytes from every build of the
same files: the entries in the order given, each dated with the release's
date (the newest entry of debian/changelog), with no owners, permissions or
extra fields of the build machine's.

Usage: make_zip.py ZIP CHANGELOG NAME=FILE...
A NAME ending in / is a folder, and takes no FILE."""
import email.utils
import sys
import zipfile


def release_date(changelog):
    with open(changelog, encoding='utf-8') as lines:
        for line in lines:
            if line.startswith(' -- '):
                stamp = email.utils.parsedate_to_datetime(line.split('  ', 1)[1].strip())
                return (stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute, stamp.second)
    sys.exit('make_zip: %s has no dated entry' % changelog)


def entry(name, date):
    info = zipfile.ZipInfo(name, date_time=date)
    info.create_system = 0  # MS-DOS: attributes, not the build machine's permissions
    info.external_attr = 0x10 if name.endswith('/') else 0x20  # a folder; a file to archive
    info.compress_type = zipfile.ZIP_STORED if name.endswith('/') else zipfile.ZIP_DEFLATED
    return info


def main(arguments):
    if len(arguments) < 3:
        sys.exit(__doc__)
    output, changelog, entries = arguments[0], arguments[1], arguments[2:]
    date = release_date(changelog)
    with zipfile.ZipFile(output, 'w') as archive:
        for item in entries:
            name, _, path = item.partition('=')
            if name.endswith('/'):
                archive.writestr(entry(name, date), b'')
                continue
            with open(path, 'rb') as source:
                archive.writestr(entry(name, date), source.read(), compresslevel=9)


if __name__ == '__main__':
    main(sys.argv[1:])
