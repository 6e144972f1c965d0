#!/usr/bin/env python3
"""The history checker's model, as a table of small made-up histories: each must be
judged as the row says, so a model that lets a lost, torn or refused write through
(or flags a good history, or reads past a pending record) fails here before it
misleads a run."""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import history_model as m  # noqa: E402

WORDS = list(m.load(None, None)[2])
START = m.write_pair(m.make_state({}, {}), WORDS)
KEY_Z = [("key", 0, 0x5A)]
KEY_X = [("key", 1, 0x58)]
LOG_ON = [("flag", 2, 3, 1, 1)]


def with_changes(changes, state=START):
    words = list(m.read_record(state)[2])
    for change in changes:
        m.apply_change(words, change)
    return words


def after(*changes_list, which=(m.CONFIG, m.CONFIG2)):
    state = START
    for changes in changes_list:
        state = m.write_pair(state, with_changes(changes, state), which)
    return state


def op(oid, kind, inv, ret, outcome, changes=(), **data):
    data.setdefault("sudden", outcome == "unknown")  # a killed one here had a SIGKILL
    return m.Op(oid, kind, inv, ret, outcome, f"{kind} {oid}", changes=list(changes), **data)


def seen(state):
    record = m.read_record(state)
    return lambda got: got == record


DANGLING = m.make_state({m.CONFIG2: ("sym", m.CONFIG)}, {})
READ_ONLY = m.make_state(dict(m.unpack(START)[0]), dict(m.unpack(START)[1]), read_only=True)
NO_INODE = m.make_state(dict(m.unpack(START)[0]), dict(m.unpack(START)[1]), no_inode=True)
NO_INODE_LOCKED = m.make_state({**m.unpack(START)[0], m.LOCK: ("reg", 99)},
                               {**m.unpack(START)[1], 99: b""}, no_inode=True)


def fault(oid, inv, ret, apply):
    return m.Op(oid, "fault", inv, ret, "ok", f"fault {oid}", apply=apply)


def with_pending(state, data, link=False):
    """`state` with `data` as the pending record, or in a file the record's name is a
    link to."""
    entries, inodes, read_only, no_inode = m.unpack(state)
    inodes[98] = data
    entries["elsewhere" if link else m.PENDING] = ("reg", 98)
    if link:
        entries[m.PENDING] = ("sym", "elsewhere")
    return m.make_state(entries, inodes, read_only, no_inode)


def crc_right(data):
    return data[:-4] + struct.pack("<I", zlib.crc32(data[:-4]))


NEW = with_changes(KEY_Z + LOG_ON)
RECORD = m.pending_bytes(NEW, m.prefix(START, m.CONFIG, m.CONFIG_LENGTH), m.prefix(START, m.CONFIG2, m.CONFIG2_LENGTH))
TORN = after(KEY_Z + LOG_ON, which=(m.CONFIG,))
NOT_WHOLE = {  # a record that is not whole, beside a torn pair: the files are the pair
    "one byte short": (RECORD[:-1], False),
    "its CRC wrong": (RECORD[:-1] + bytes([RECORD[-1] ^ 1]), False),
    "another magic": (crc_right(b"QVPEND2\n" + RECORD[8:]), False),
    "marked finished": (b"QVDONE1\n" + RECORD[8:], False),
    "a link to a whole one": (RECORD, True),
}

IMPORTED = [0x42] * 16 + [1] * 24 + [2] * 8 + WORDS[48:50] + [7, 0, 0]


def split_writer(outcome, *faults):
    """An import that a fault fell within: its load, its config.dat and its
    config2.dat each at a moment of their own."""
    writer = op(0, "import", 0, 20, outcome, words=IMPORTED, split=True, rest=True)
    return [writer, op(1, "load-part", 0, 20, "unknown", writer=0)] + list(faults) + [m.WriteRest(9, writer)]


CASES = [
    # (what, operations, start, final state, judged fine)
    ("an acknowledged set is there", [op(0, "set", 0, 10, "ok", KEY_Z)], START, after(KEY_Z), True),
    ("an acknowledged set that is not there", [op(0, "set", 0, 10, "ok", KEY_Z)], START, START, False),
    ("a refused set that is there", [op(0, "set", 0, 10, "refused", KEY_Z)], START, after(KEY_Z), False),
    ("a refused set that is not there", [op(0, "set", 0, 10, "refused", KEY_Z)], START, START, True),
    ("two sets at once keep both", [op(0, "set", 0, 10, "ok", KEY_Z), op(1, "set", 5, 15, "ok", KEY_X)],
     START, after(KEY_Z, KEY_X), True),
    ("two sets at once, one lost", [op(0, "set", 0, 10, "ok", KEY_Z), op(1, "set", 5, 15, "ok", KEY_X)],
     START, after(KEY_X), False),
    ("a killed set not there at all", [op(0, "set", 0, 10, "unknown", LOG_ON)], START, START, True),
    ("a killed set there whole", [op(0, "set", 0, 10, "unknown", LOG_ON)], START, after(LOG_ON), True),
    ("a killed set that left config.dat new and config2.dat old, with no record",
     [op(0, "set", 0, 10, "unknown", KEY_Z + LOG_ON)], START, TORN, False),
    ("a killed set cut between its files, its record whole: the new pair",
     [op(0, "set", 0, 10, "unknown", KEY_Z + LOG_ON)], START, with_pending(TORN, RECORD), True),
    *((f"a killed set cut between its files, beside a record {how}",
       [op(0, "set", 0, 10, "unknown", KEY_Z + LOG_ON)], START, with_pending(TORN, data, link), False)
      for how, (data, link) in NOT_WHOLE.items()),
    ("a killed set cut before its files, its record whole: the new pair",
     [op(0, "set", 0, 10, "unknown", KEY_Z + LOG_ON)], START, with_pending(START, RECORD), True),
    ("a refused set that left its record whole",
     [op(0, "set", 0, 10, "refused", KEY_Z + LOG_ON)], START, with_pending(START, RECORD), False),
    ("a killed set's record made stale by another program's change to its files: the files, "
     "for a reader too",
     [op(0, "set", 0, 10, "unknown", KEY_Z + LOG_ON), fault(1, 20, 21, m.fault_unlink(m.CONFIG2, True)),
      op(2, "read", 30, 40, "observed", check=seen(m.fault_unlink(m.CONFIG2, True)(TORN)))],
     START, with_pending(m.fault_unlink(m.CONFIG2, True)(TORN), RECORD), True),
    ("a killed set's stale record read as its pair",
     [op(0, "set", 0, 10, "unknown", KEY_Z + LOG_ON), fault(1, 20, 21, m.fault_unlink(m.CONFIG2, True)),
      op(2, "read", 30, 40, "observed", check=seen(after(KEY_Z + LOG_ON)))],
     START, with_pending(m.fault_unlink(m.CONFIG2, True)(TORN), RECORD), False),
    ("a killed set's record written out by a refused run's load, then a fault",
     [op(0, "set", 0, 10, "unknown", KEY_Z + LOG_ON), op(2, "roll", 30, 40, "unknown"),
      fault(3, 50, 51, m.fault_truncate(m.CONFIG, 10, True))],
     START, m.fault_truncate(m.CONFIG, 10, True)(after(KEY_Z + LOG_ON)), True),
    ("a set that ended before a reader saw the old pair",
     [op(0, "set", 0, 10, "ok", KEY_Z), op(1, "read", 20, 30, "observed", check=seen(START))],
     START, after(KEY_Z), False),
    ("a reader beside a set sees the old pair",
     [op(0, "set", 0, 10, "ok", KEY_Z), op(1, "read", 5, 8, "observed", check=seen(START))],
     START, after(KEY_Z), True),
    ("a reader beside a set sees a torn pair",
     [op(0, "set", 0, 10, "ok", KEY_Z + LOG_ON),
      op(1, "read", 5, 8, "observed", check=seen(after(KEY_Z + LOG_ON, which=(m.CONFIG,))))],
     START, after(KEY_Z + LOG_ON), False),
    ("a set through a link to the missing other file succeeds",
     [op(0, "set", 0, 10, "ok", KEY_Z)], DANGLING,
     m.write_pair(DANGLING, with_changes(KEY_Z, DANGLING)), False),
    ("a set through a link to the missing other file is refused",
     [op(0, "set", 0, 10, "refused", KEY_Z)], DANGLING, DANGLING, True),
    ("a set killed at once through a link to the missing other file left the file it made, empty",
     [op(0, "set", 0, 10, "unknown", KEY_Z)], DANGLING, m.write_file(DANGLING, m.CONFIG, b""), True),
    ("a set a held signal ended through a link to the missing other file left the file it made",
     [op(0, "set", 0, 10, "unknown", KEY_Z, sudden=False)], DANGLING, m.write_file(DANGLING, m.CONFIG, b""),
     False),
    ("a close that saved where no lock file can be made",
     [op(0, "close", 0, 10, "ok", shown=m.read_record(START), acts=KEY_Z)], READ_ONLY,
     m.write_pair(READ_ONLY, with_changes(KEY_Z)), False),
    ("a set that made a lock file where no inode was left",
     [op(0, "set", 0, 10, "ok", KEY_Z)], NO_INODE, m.write_pair(NO_INODE, with_changes(KEY_Z)), False),
    ("the lock file removed on a folder out of inodes leaves its inode for the next",
     [fault(0, 0, 1, m.fault_unlink(m.LOCK, True)), op(1, "set", 5, 10, "ok", KEY_Z)], NO_INODE_LOCKED,
     m.write_pair(NO_INODE, with_changes(KEY_Z)), True),
    ("config.dat made a link to config2.dat and emptied between an import's two writes",
     split_writer("ok", fault(2, 5, 6, m.fault_put(m.CONFIG, "hard", m.CONFIG2)),
                  fault(3, 7, 8, m.fault_truncate(m.CONFIG, 0, True))), START,
     m.make_state({m.CONFIG: ("reg", 1), m.CONFIG2: ("reg", 1)}, {1: m.config2_bytes(IMPORTED)}), True),
    ("an import beside a fault that left config2.dat out",
     split_writer("ok", fault(2, 5, 6, m.fault_truncate(m.CONFIG, 0, True))), START,
     m.write_pair(START, IMPORTED, (m.CONFIG,)), False),
    ("a killed import beside a fault that left config2.dat out, with no record",
     split_writer("unknown", fault(2, 5, 6, m.fault_truncate(m.CONFIG, 0, True))), START,
     m.write_pair(START, IMPORTED, (m.CONFIG,)), False),
    ("a killed import beside a fault that left config2.dat new and config.dat old",
     split_writer("unknown", fault(2, 5, 6, m.fault_unlink(m.LOCK, True))), START,
     m.write_pair(START, IMPORTED, (m.CONFIG2,)), False),
    ("a close keeps another writer's change to a field the player left alone",
     [op(0, "set", 0, 5, "ok", KEY_X), op(1, "close", 10, 20, "ok", shown=m.read_record(START), acts=KEY_Z)],
     START, after(KEY_X, KEY_Z), True),
    ("an exit that put back config2.dat over another writer's change",
     [op(0, "close", 0, 5, "ok", shown=m.read_record(START), acts=LOG_ON), op(1, "set", 10, 15, "ok", [("flag", 2, 3, 1, 0)]),
      op(2, "exit-write", 20, 25, "unknown", close=0)], START, after(LOG_ON), False),
    ("an exit that wrote config2.dat again over a fault's change",
     [op(0, "close", 0, 5, "ok", shown=m.read_record(START), acts=LOG_ON),
      fault(1, 10, 15, m.fault_truncate(m.CONFIG2, 0, True)),
      op(2, "exit-write", 20, 25, "unknown", close=0)], START, after(LOG_ON), False),
    ("an exit after a close, nobody between",
     [op(0, "close", 0, 5, "ok", shown=m.read_record(START), acts=LOG_ON),
      op(1, "exit-write", 20, 25, "unknown", close=0)], START, after(LOG_ON), True),
]

failed = 0
for what, ops, start, final, fine in CASES:
    got = m.check(ops, start, m.observable(final))[0]
    ok = got == fine
    failed += not ok
    print(f"{'ok  ' if ok else 'FAIL'} {what}: judged {'fine' if got else 'broken'}")
sys.exit(1 if failed else 0)
