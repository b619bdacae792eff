# What a user might write in place of raken10 for one folder: the catalog in
# a dict by its row names, the folder's names from os.listdir, sorted, and
# the login script written at once. It lacks the 8.3 names, the resume
# search and every refusal, so it is wrong elsewhere; on a folder of valid
# names in capitals and a catalog in their order it writes what raken10
# writes. Arguments: folder, catalog, login script, LIB name, keyword,
# uploader.
import os
import sys

folder, catalog, script, lib, keyword, uploader = sys.argv[1:7]
rows = {}
with open(catalog, 'rb') as lines:
    for line in lines.read().split(b'\r\n'):
        row = line[:79].ljust(79)
        rows.setdefault(row[:13].split(b' ')[0].upper(), row)
head = b'LOGIN ' + lib.upper().encode() + b'\\'
tail = b'STATUS=A\r\nFROM=' + uploader.encode() + b'\r\nKEYWORD=' + keyword.encode() + b'\r\n'
records = []
for name in sorted(os.listdir(folder)):
    row = rows.get(name.upper().encode())
    if row is not None:
        records.append(head + name.upper().encode() + b'\r\nSHORT=' + row[33:].upper() + b'\r\nLONG=' +
                       row[23:].upper() + b'\r\n' + tail)
with open(script, 'wb') as out:
    out.write(b''.join(records))
