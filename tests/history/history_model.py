"""The model the history checker holds the settings pair to, and the search that
decides whether a history fits it.

The model is the game folder's system folder as far as the pair is concerned: the
names config.dat, config2.dat, the lock file, the pending record and whatever names
links lead to, each a regular file (an inode with its bytes), a symbolic link (to a
name in the same folder) or something else (a FIFO, a folder); whether the folder can
take a new file. Every operation of a history is a function of that state:

- a writer (set, reset, import, a window's close save) loads the pair as the store
  loads it, changes its fields and saves both files: it writes the new pair as the
  pending record, writes both files in place (bytes past each format's length stay; a
  missing file, or the missing end of a dangling link, is made by its open) and marks
  the record finished. It can only succeed where it can hold the lock (the lock file
  is a regular file, or can be made) and where the two names are two files;
- the pair is what every program of ours reads: the files, or, while a whole pending
  record is there, the record's two images (a load under the write lock writes them
  out and finishes the record). A finished record, like one that is not whole, is
  nothing to any reader, and the model keeps none. So a save cut anywhere after its
  record leaves the new pair, and one cut before leaves the old pair (a file its open
  made, still empty, reads as the missing file it was; only a sudden end, a SIGKILL
  or any signal under Wine, leaves one: other signals wait for the save's end);
- a reader (get, show, export, a window's start load) sees the record a load of the
  pair gives, and writes nothing (the window's start may then finish a record, as a
  writer's load does);
- a fault the checker made (a file removed, cut short, linked ...) changes the state
  as the system call did; it never touches the pending record.

What the model assumes, and cannot see:
- The order in which writers held the lock is not observed. Each operation takes
  effect at one moment between the checker's clock before it began and after it ended
  (for a run: from before its start to its reaping; for a window phase: from the
  command sent to the answer read), and the search tries every order that fits those
  intervals (a linearizability check: Wing and Gong, with Lowe's just-in-time
  linearization). So a history passes when SOME lock order consistent with real time
  explains every reader and the files; the lock order itself is never checked.
- An acknowledged writer (exit status 0, a close that reports a save) took effect and
  left no whole record; a refused one (any other exit status) had no effect on the
  pair, though its load may have written out a record another left; a killed one
  stopped at any step of its save, before it was reaped. A pair that is a mix
  (config.dat new, config2.dat old, no whole record) is no state of the model: the
  diagnosis alone tries it, to name it.
- A killed save is taken to have stopped right after its record, never after one of
  its file writes with the record still there: the images cover every byte those
  writes change, and the record is finished only at the save's own end or by a load
  that writes the images out again. (A save a fault fell within is followed file by
  file, its record whole until its last write.)
- A lock file replaced by something unusable between a writer's last look at it and
  its write is not told apart from one replaced just after the write: the effect of
  the write is placed before the fault.
- The window's close: a field the player acted on takes the window's value, every
  other field the file's value at close; a file that does not load at close is based
  on what the window showed (its start load) instead. The window's exit writes
  nothing: it only lets go of the lock its close kept.
- A folder out of inodes stays so until the checker removes something or renames
  over it; from then on it is taken to have room for every file a run makes (the
  model counts no inodes, the record's among them).
- The trailing word of config2.dat is written as 0, as this store writes it.
"""
import struct
import zlib

CONFIG = "config.dat"
CONFIG2 = "config2.dat"
LOCK = "quorvel-cfg.lock"
PENDING = "quorvel-cfg.pending"
PENDING_MAGIC = b"QVPEND1\n"
PENDING_LENGTH = 460
CONFIG_LENGTH = 192
CONFIG2_LENGTH = 28
VERSION = 995

# The record: 16 keys, 24 pad buttons, 8 players, flags1, flags2, extra1 to extra3, as
# 32-bit words in the files' order (pads and players as their unsigned bits).
KEYS, PADS, PLAYERS, FLAGS1, FLAGS2 = 0, 16, 40, 48, 49
WORDS = 53

DEFAULT_KEYS = (0x26, 0x57, 0x28, 0x53, 0x25, 0x41, 0x27, 0x44,
                0x31, 0x5A, 0x32, 0x58, 0x33, 0x43, 0x34, 0x56)
DEFAULT_PADS = tuple(button for button in range(4) for _ in range(6))
DEFAULT_PLAYERS = (0, 1, 0, 1, 2, 3, 4, 5)

# name: (word, shift, mask, default stored bits, how export numbers it)
FLAG_FIELDS = {
    "SmallScreen": (1, 0, 1, 0, "bit"),
    "FullScreen": (1, 1, 1, 0, "bit"),
    "TextureFormat": (1, 2, 3, 0, "texture"),
    "DeviceType": (1, 4, 3, 0, "plus1"),
    "Option6": (1, 6, 1, 0, "bit"),
    "NoAlphaTest": (1, 7, 1, 0, "bit"),
    "DebugMode": (1, 8, 1, 0, "bit"),
    "ShowSearchResults": (1, 9, 1, 1, "bit"),
    "PlayOpening": (1, 10, 1, 0, "bit"),
    "NumberSetting": (1, 11, 0x7F, 60, "bit"),
    "SettingA": (1, 18, 3, 1, "plus1"),
    "SettingB": (1, 20, 7, 2, "bit"),
    "SettingC": (1, 23, 7, 4, "bit"),
    "PointLimitBreak": (1, 26, 1, 0, "bit"),
    "UseDirectInput": (1, 28, 1, 0, "inverted"),
    "UseDirectSound": (1, 29, 1, 0, "inverted"),
    "UseDirectShow": (1, 30, 1, 0, "inverted"),
    "LogOutput": (1, 31, 1, 1, "bit"),
    "IgnoreErrors": (2, 0, 1, 0, "bit"),
    "ScreenshotFormat": (2, 1, 3, 0, "bit"),
    "LogInfo": (2, 3, 1, 0, "bit"),
    "LogDebug": (2, 4, 1, 0, "bit"),
    "LogWarning": (2, 5, 1, 0, "bit"),
}
TEXTURE_CODES = (25, 26, 29, 21)
PASS_THROUGH = {"flags1.passthrough": (48, 1 << 27), "flags2.passthrough": (49, 0xFFFFFFC0),
                "extra1": (50, 0xFFFFFFFF), "extra2": (51, 0xFFFFFFFF), "extra3": (52, 0xFFFFFFFF)}
ACTIONS = ("up", "down", "left", "right", "A", "B", "C", "D")
INPUTS = ("keyboard1", "keyboard2", "pad1", "pad2", "pad3", "pad4", "pad5", "pad6")


def key_name(entry):
    return f"key.{entry % 2 + 1}.{ACTIONS[entry // 2]}"


def pad_name(entry):
    return f"pad.{entry % 6 + 1}.{'ABCD'[entry // 6]}"


def player_name(entry):
    return f"player.{INPUTS[entry]}"


# ---- the record ------------------------------------------------------------------

def get_field(words, word, shift, mask):
    return (words[FLAGS1 + word - 1] >> shift) & mask


def set_field(words, word, shift, mask, value):
    i = FLAGS1 + word - 1
    words[i] = (words[i] & ~(mask << shift) & 0xFFFFFFFF) | ((value & mask) << shift)


def default_flags(words):
    for word, shift, mask, default, _ in FLAG_FIELDS.values():
        set_field(words, word, shift, mask, default)


def reset(words, part):
    if part in ("keys", "all"):
        words[KEYS:KEYS + 16] = DEFAULT_KEYS
    if part in ("pads", "all"):
        words[PADS:PADS + 24] = DEFAULT_PADS
    if part in ("players", "all"):
        words[PLAYERS:PLAYERS + 8] = DEFAULT_PLAYERS
    if part in ("flags", "all"):
        default_flags(words)


def apply_change(words, change):
    """One field changed, as `set` or a player's act changes it."""
    kind = change[0]
    if kind == "reset":
        reset(words, change[1])
    elif kind == "flag":
        set_field(words, *change[1:])
    else:
        base = {"key": KEYS, "pad": PADS, "player": PLAYERS}[kind]
        words[base + change[1]] = change[2] & 0xFFFFFFFF


def load(config, config2):
    """The record a load of these bytes gives (None: no file): (ConfigLoaded,
    Config2Loaded, words). A short config.dat is not trusted at all; config2.dat is
    read straight into the record, so a short one keeps what was read of the bits the
    flag defaults leave alone."""
    words = [0] * WORDS
    config_loaded = config is not None and len(config) >= CONFIG_LENGTH
    if config_loaded:
        words[0:48] = struct.unpack("<48I", config[:CONFIG_LENGTH])
    else:
        reset(words, "keys"), reset(words, "pads"), reset(words, "players")
    config2_loaded = False
    if config2 is not None and len(config2) >= 4 and struct.unpack("<I", config2[:4])[0] == VERSION:
        block = config2[4:24].ljust(20, b"\0")
        words[FLAGS1:WORDS] = struct.unpack("<5I", block)
        config2_loaded = len(config2) >= CONFIG2_LENGTH
    if not config2_loaded:
        default_flags(words)
    return (int(config_loaded), int(config2_loaded), tuple(words))


def config_bytes(words):
    return struct.pack("<48I", *words[0:48])


def config2_bytes(words):
    return struct.pack("<I5II", VERSION, *words[FLAGS1:WORDS], 0)


def export_numbers(record):
    """Setting name -> the number export prints for it."""
    loaded, loaded2, words = record
    numbers = {"ConfigLoaded": loaded, "Config2Loaded": loaded2}
    for i in range(16):
        numbers[key_name(i)] = words[KEYS + i]
    for i in range(24):
        numbers[pad_name(i)] = signed(words[PADS + i]) + 1
    for i in range(8):
        numbers[player_name(i)] = signed(words[PLAYERS + i]) + 1
    for name, (word, shift, mask, _, sense) in FLAG_FIELDS.items():
        raw = get_field(words, word, shift, mask)
        numbers[name] = {"bit": raw, "inverted": 1 - raw, "plus1": raw + 1,
                         "texture": TEXTURE_CODES[raw & 3]}[sense]
    for name, (i, mask) in PASS_THROUGH.items():
        numbers[name] = words[i] & mask
    return numbers


CONFIG_NAMES = ({"ConfigLoaded"} | {key_name(i) for i in range(16)} | {pad_name(i) for i in range(24)}
                | {player_name(i) for i in range(8)})


def sees(seen, record, part=None):
    """Whether a reader that printed `seen` (setting name -> number) read `record`; with
    `part`, only the settings of that file (it read each file at its own moment)."""
    numbers = export_numbers(record)
    for name, number in seen.items():
        if part is None or (name in CONFIG_NAMES) == (part == CONFIG):
            if numbers.get(name) != number:
                return False
    return True


def signed(value):
    return value - (1 << 32) if value & 0x80000000 else value


# ---- the folder ------------------------------------------------------------------
# A state is (entries, inodes, read_only, no_inode): entries a sorted tuple of (name,
# kind, ref) with kind "reg" (ref: inode number), "sym" (ref: the name it leads to) or
# "other" (ref: what it is); inodes a sorted tuple of (number, bytes).

def make_state(entries, inodes, read_only=False, no_inode=False):
    used = {ref for kind, ref in entries.values() if kind == "reg"}
    return (tuple(sorted((name, kind, ref) for name, (kind, ref) in entries.items())),
            tuple(sorted((n, data) for n, data in inodes.items() if n in used)), read_only,
            no_inode)


def unpack(state):
    entries = {name: (kind, ref) for name, kind, ref in state[0]}
    return entries, dict(state[1]), state[2], state[3]


def resolve(entries, name):
    """Where a name leads: the last name of its links (which may be missing)."""
    for _ in range(8):
        entry = entries.get(name)
        if entry is None or entry[0] != "sym":
            return name
        name = entry[1]
    return name


def file_bytes(state, name):
    entries, inodes, _, _ = unpack(state)
    entry = entries.get(resolve(entries, name))
    if entry is None or entry[0] != "reg":
        return None
    return inodes[entry[1]]


def prefix(state, name, length):
    """A settings file's first bytes as a save notes them: empty where it is missing."""
    data = file_bytes(state, name)
    return b"" if data is None else data[:length]


def pending_bytes(words, old_config, old_config2):
    """The pending record a save of `words` writes over files whose first bytes are
    `old_config` and `old_config2`."""
    body = (PENDING_MAGIC + config_bytes(words) + config2_bytes(words)
            + struct.pack("<I", len(old_config)) + old_config.ljust(CONFIG_LENGTH, b"\0")
            + struct.pack("<I", len(old_config2)) + old_config2.ljust(CONFIG2_LENGTH, b"\0"))
    return body + struct.pack("<I", zlib.crc32(body))


def pending_images(state):
    """config.dat's and config2.dat's images in the pending record when it stands: a
    whole one (a regular file, not a link, of its length, with its magic and CRC) over
    files that each hold what its save left there, their old bytes or their new ones.
    Else None."""
    entries, inodes, _, _ = unpack(state)
    entry = entries.get(PENDING)
    if entry is None or entry[0] != "reg":
        return None
    data = inodes[entry[1]]
    if (len(data) != PENDING_LENGTH or not data.startswith(PENDING_MAGIC)
            or struct.unpack("<I", data[-4:])[0] != zlib.crc32(data[:-4])):
        return None
    at = len(PENDING_MAGIC)
    new_config = data[at:at + CONFIG_LENGTH]
    new_config2 = data[at + CONFIG_LENGTH:at + CONFIG_LENGTH + CONFIG2_LENGTH]
    at += CONFIG_LENGTH + CONFIG2_LENGTH
    length = struct.unpack("<I", data[at:at + 4])[0]
    old_config = data[at + 4:at + 4 + length]
    at += 4 + CONFIG_LENGTH
    length = struct.unpack("<I", data[at:at + 4])[0]
    old_config2 = data[at + 4:at + 4 + length]
    if (not as_left(prefix(state, CONFIG, CONFIG_LENGTH), old_config, new_config)
            or not as_left(prefix(state, CONFIG2, CONFIG2_LENGTH), old_config2, new_config2)):
        return None
    return new_config, new_config2


def as_left(now, before, written):
    """Whether a file's first bytes `now` are what the one write of `written` over
    `before` may have left: cut anywhere, its start new and the rest old, the file no
    shorter than it was."""
    if not len(before) <= len(now) <= len(written):
        return False
    cut = 0
    while cut < len(now) and now[cut] == written[cut]:
        cut += 1
    return cut == len(now) or (len(now) == len(before) and now[cut:] == before[cut:])


def put_pending(state, words):
    entries, inodes, read_only, no_inode = unpack(state)
    number = max(inodes, default=0) + 1
    inodes[number] = pending_bytes(words, prefix(state, CONFIG, CONFIG_LENGTH),
                                   prefix(state, CONFIG2, CONFIG2_LENGTH))
    entries[PENDING] = ("reg", number)
    return make_state(entries, inodes, read_only, no_inode)


def drop_pending(state):
    """The record finished (or, not whole, replaced by a writer): gone from the model."""
    entries, inodes, read_only, no_inode = unpack(state)
    if PENDING not in entries:
        return state
    del entries[PENDING]
    return make_state(entries, inodes, read_only, no_inode)


def as_read(state):
    """The folder as every program of ours reads it, and as a load under the write lock
    leaves it: a whole record's images written over the first bytes of the two files
    (the rest of each as it is, a missing file made), and no record; one that is not
    whole is only dropped."""
    images = pending_images(state)
    if images is not None:
        state = write_file(write_file(state, CONFIG, images[0]), CONFIG2, images[1])
    return drop_pending(state)


def read_record(state):
    images = pending_images(state)
    if images is not None:
        return load(*images)
    return load(file_bytes(state, CONFIG), file_bytes(state, CONFIG2))


def lock_usable(state):
    entries, _, read_only, no_inode = unpack(state)
    entry = entries.get(LOCK)
    if entry is None:
        return not read_only and not no_inode
    return entry[0] == "reg"


def one_file(state):
    entries, _, _, _ = unpack(state)
    a, b = resolve(entries, CONFIG), resolve(entries, CONFIG2)
    if a == b:
        return True
    ea, eb = entries.get(a), entries.get(b)
    return ea is not None and eb is not None and ea[0] == eb[0] == "reg" and ea[1] == eb[1]


def write_file(state, name, data):
    """`data` written in place at offset 0 of whatever `name` leads to; a missing
    file is made there."""
    entries, inodes, read_only, no_inode = unpack(state)
    target = resolve(entries, name)
    entry = entries.get(target)
    if entry is None:
        number = max(inodes, default=0) + 1
        entries[target] = ("reg", number)
        inodes[number] = data
    elif entry[0] == "reg":
        old = inodes[entry[1]]
        inodes[entry[1]] = data + old[len(data):]
    else:
        return state  # nothing is written into a FIFO or a folder
    return make_state(entries, inodes, read_only, no_inode)


def write_pair(state, words, which=(CONFIG, CONFIG2)):
    if CONFIG in which:
        state = write_file(state, CONFIG, config_bytes(words))
    if CONFIG2 in which:
        state = write_file(state, CONFIG2, config2_bytes(words))
    return state


def observable(state):
    """What the checker compares with the disk, as our programs read it (as_read): per
    name (the pair, and every name a link of theirs leads to) its kind and bytes or
    link target, and whether the two names are one inode."""
    entries, inodes, _, _ = unpack(as_read(state))
    names, todo = [], [CONFIG, CONFIG2]
    while todo:
        name = todo.pop(0)
        if name in names:
            continue
        names.append(name)
        entry = entries.get(name)
        if entry is not None and entry[0] == "sym":
            todo.append(entry[1])
    seen = []
    for name in sorted(names):
        entry = entries.get(name)
        if entry is None:
            seen.append((name, "missing", None))
        elif entry[0] == "reg":
            seen.append((name, "reg", inodes[entry[1]]))
        else:
            seen.append((name, entry[0], entry[1]))
    a, b = entries.get(CONFIG), entries.get(CONFIG2)
    same = a is not None and b is not None and a[0] == b[0] == "reg" and a[1] == b[1]
    return tuple(seen), same


# ---- the checker's own faults, as each system call changed the folder ----------
# Each takes what the call reported (True: it worked), and gives None where the state
# could not have given that report.

def frees_inode(entries, name):
    """Whether `name` going (removed, or renamed over) frees an inode: a link, a FIFO,
    a folder, or the last name of a regular file."""
    entry = entries.get(name)
    if entry is None:
        return False
    return entry[0] != "reg" or sum(1 for other in entries.values() if other == entry) == 1


def fault_unlink(name, worked):
    def apply(state):
        entries, inodes, read_only, no_inode = unpack(state)
        # Any run makes a missing lock file; the model does not follow that.
        if name != LOCK and (name in entries) != worked:
            return None
        # On a folder out of inodes, what goes leaves one for the next file made. The
        # lock file, which the model does not follow, may hold one too: its removal
        # always counts.
        if worked and (name == LOCK or frees_inode(entries, name)):
            no_inode = False
        entries.pop(name, None)
        return make_state(entries, inodes, read_only, no_inode)
    return apply


def fault_put(name, kind, ref=None, data=None, worked=True):
    """`name` replaced at once (a rename over it): a new regular file with `data`, a
    link to `ref`, another name's inode (kind "hard"), or something else."""
    def apply(state):
        if not worked:
            return state
        entries, inodes, read_only, no_inode = unpack(state)
        if frees_inode(entries, name) or name == LOCK:
            no_inode = False  # renamed over: the old one's inode is free
        if kind == "reg":
            number = max(inodes, default=0) + 1
            inodes[number] = data
            entries[name] = ("reg", number)
        elif kind == "hard":
            # A hard link to a symbolic link is one more link to where it leads.
            other = entries.get(ref)
            if other is None or other[0] == "other":
                return None
            entries[name] = other
        else:
            entries[name] = (kind, ref)
        return make_state(entries, inodes, read_only, no_inode)
    return apply


def fault_bytes(name, change, worked):
    """The bytes of whatever `name` leads to changed in place by `change` (a call
    that fails on a missing file)."""
    def apply(state):
        entries, inodes, read_only, no_inode = unpack(state)
        entry = entries.get(resolve(entries, name))
        there = entry is not None and entry[0] == "reg"
        if there != worked:
            return None
        if there:
            inodes[entry[1]] = change(inodes[entry[1]])
        return make_state(entries, inodes, read_only, no_inode)
    return apply


def fault_truncate(name, length, worked):
    return fault_bytes(name, lambda old: old[:length].ljust(length, b"\0"), worked)


def fault_overwrite(name, offset, data, worked):
    def change(old):
        old = old.ljust(offset, b"\0")
        return old[:offset] + data + old[offset + len(data):]
    return fault_bytes(name, change, worked)


def fault_folder(read_only=None, no_inode=None):
    def apply(state):
        entries, inodes, ro, full = unpack(state)
        return make_state(entries, inodes, ro if read_only is None else read_only,
                          full if no_inode is None else no_inode)
    return apply


# ---- operations --------------------------------------------------------------------

class Op:
    """One thing that happened: `inv` and `ret` are the checker's clock (ns) before it
    began and after it ended; `outcome` is ok, refused, unknown (killed) or observed
    (a reader with what it saw)."""

    def __init__(self, oid, kind, inv, ret, outcome, label, **data):
        self.oid, self.kind, self.inv, self.ret = oid, kind, inv, ret
        self.outcome, self.label, self.data = outcome, label, data
        self.ignore_lock = False    # relaxations the diagnosis tries, one at a time
        self.torn_ok = False
        self.any_subset = False
        self.one_file_ok = False
        self.exit_anyway = False
        self.mid_file = False
        self.old_close_rule = False

    def __repr__(self):
        return f"#{self.oid} {self.label}"


class WriteRest(Op):
    """The second half of a writer that a checker's fault fell within: the writer wrote
    config.dat and opened config2.dat at one moment; this writes config2.dat's bytes
    into the file that open got, at a later one (the faults take no lock). It took
    place when its writer did: its outcome is the writer's."""

    def __init__(self, oid, writer):
        super().__init__(oid, "write-rest", writer.inv, writer.ret, None,
                         writer.label + " (config2.dat)", writer=writer)

    @property
    def outcome(self):
        writer = self.data["writer"]
        return writer.outcome if writer.outcome != "refused" else "none"

    @outcome.setter
    def outcome(self, value):
        pass


def writer_result(op, record):
    """The words a writer writes, given the record it loaded under the lock."""
    loaded, loaded2, words = record
    words = list(words)
    if op.kind == "set" or op.kind == "reset":
        for change in op.data["changes"]:
            apply_change(words, change)
    elif op.kind == "import":
        words = list(op.data["words"])
    elif op.kind == "close":
        shown = op.data["shown"][2]
        if op.old_close_rule:
            # Only fields whose value differs from the start load, over the defaults of
            # a file that failed: the rule the checker's model holds to be wrong.
            edited = list(shown)
            for change in op.data["acts"]:
                apply_change(edited, change)
            for i in range(48):
                if edited[i] != shown[i]:
                    words[i] = edited[i]
            for word, shift, mask, _, _ in FLAG_FIELDS.values():
                value = get_field(edited, word, shift, mask)
                if value != get_field(shown, word, shift, mask):
                    set_field(words, word, shift, mask, value)
            return words
        if not loaded:
            words[0:48] = shown[0:48]
        if not loaded2:
            words[FLAGS1:WORDS] = shown[FLAGS1:WORDS]
        for change in op.data["acts"]:
            apply_change(words, change)
    return words


WRITERS = ("set", "reset", "import", "close")


def opened(state):
    """The states a save's opens pass through: each missing file of the pair made,
    empty, config.dat's first."""
    states = []
    for name in (CONFIG, CONFIG2):
        if file_bytes(state, name) is None:
            state = write_file(state, name, b"")
            states.append(state)
    return states


def successors(op, state, done=frozenset()):
    """The states right after `op` took effect on `state`, each with what the search
    remembers of it (a close's written words, for the diagnosis of its exit); none when it
    cannot have taken effect there."""
    if op.kind == "load-part":
        # A writer's load under the lock, which may write out a record it finds.
        memo = [("rec", op.data["writer"], read_record(state))]
        if pending_images(state) is not None and lock_usable(state):
            return [(state, memo), (as_read(state), memo)]
        return [(state, memo)]
    if op.kind == "roll":
        # A load under the write lock by a run that then saved nothing of its own, or
        # a window's start finishing a record.
        if pending_images(state) is None or not lock_usable(state):
            return []
        return [(as_read(state), None)]
    if op.kind in WRITERS:
        if not op.ignore_lock and not lock_usable(state):
            return []
        killed = op.outcome == "unknown"
        sudden = killed and op.data.get("sudden")  # a SIGKILL, or any signal under Wine
        record = read_record(state)
        # Its load writes out a record it finds, before anything of its own.
        base = as_read(state)
        rolled = [base] if killed and base != state else []
        if one_file(base) and not op.one_file_ok:
            # Through a dangling link, the two names are one only once the first open
            # made the file: a sudden end before the save removes it again leaves it
            # there, empty (read as the missing file it was).
            if sudden and file_bytes(base, CONFIG) is None:
                return [(s, []) for s in rolled + [write_file(base, CONFIG, b"")]]
            return [(s, []) for s in rolled]
        if op.data.get("split"):
            # Read at its load-part's moment: a fault may have come between.
            record = next((n[2] for n in done if isinstance(n, tuple) and n[0] == "rec"
                           and n[1] == op.oid), None)
            if record is None:
                return []
        words = writer_result(op, record)
        memos = [("wrote", op.oid, tuple(words))] if op.kind == "close" else []
        made = opened(base)
        recorded = put_pending(made[-1] if made else base, words)
        if op.data.get("rest"):
            # Its record written, config.dat written and config2.dat opened (made if
            # missing, as the open makes it) for its WriteRest to write, which then
            # finishes the record.
            first = write_file(recorded, CONFIG, config_bytes(words))
            entries, _, _, _ = unpack(first)
            entry = entries.get(resolve(entries, CONFIG2))
            half = memos + [("half", op.oid, entry[1] if entry and entry[0] == "reg" else None,
                             tuple(words))]
            results = [(first, half)]
            if op.torn_ok:
                results.append((drop_pending(first), half))
        else:
            results = [(write_pair(base, words), memos)]
        after = []  # where it stopped short of that, with no second half to come
        if killed:
            # Cut before its record, or right after it; only a sudden end comes between
            # its opens (which may have made a file) and its record.
            after += rolled + (made if sudden else []) + [recorded]
        if op.any_subset:
            after += [write_pair(base, words, (CONFIG,)), write_pair(base, words, (CONFIG2,))]
        if op.torn_ok and not op.data.get("rest"):
            # For the diagnosis: config.dat new and config2.dat old (the save writes
            # config.dat first), and no record.
            after.append(write_pair(made[-1] if made else base, words, (CONFIG,)))
        if op.mid_file:
            # Ended inside a file's write, with no record: each file is written in one
            # call, so no end should leave a part of one new; for the diagnosis, a few
            # such parts (few, so that the search stays small).
            new, new2 = config_bytes(words), config2_bytes(words)
            after += [write_file(base, CONFIG, new[:n]) for n in (4, 64, 160)]
            first = write_file(base, CONFIG, new)
            after += [write_file(first, CONFIG2, new2[:n]) for n in (4, 24)]
        return results + [(s, memos) for s in after]
    if op.kind == "write-rest":
        writer = op.data["writer"]
        for note in done:
            if isinstance(note, tuple) and note[0] == "half" and note[1] == writer.oid:
                entries, inodes, read_only, no_inode = unpack(state)
                if note[2] not in inodes:
                    return [(drop_pending(state), [])]  # no name leads to that file any more
                old, new = inodes[note[2]], config2_bytes(note[3])
                inodes[note[2]] = new + old[len(new):]
                return [(drop_pending(make_state(entries, inodes, read_only, no_inode)), [])]
        return []
    if op.kind == "read":
        record = read_record(state)
        if "check" in op.data:
            return [(state, None)] if op.data["check"](record) else []
        return [(state, None)] if sees(op.data["seen"], record, op.data.get("part")) else []
    if op.kind == "exit-write":
        # The window's exit writes nothing. Only the diagnosis (exit_anyway) lets it
        # write config2.dat again as its close wrote it, to name an exit that does.
        for note in done:
            if isinstance(note, tuple) and note[0] in ("wrote", "dirty") and note[1] == op.data["close"]:
                if op.exit_anyway:
                    return [(state, []), (write_file(state, CONFIG2, config2_bytes(note[2])), [])]
        return [(state, None)]
    if op.kind == "fault":
        after = op.data["apply"](state)
        return [(after, None)] if after is not None else []
    raise ValueError(op.kind)


def half_written(writer, done):
    return any(isinstance(n, tuple) and n[0] == "half" and n[1] == writer.oid for n in done)


def check(ops, start, final, budget=200000):
    """Whether some order of `ops` within their intervals explains every observation
    and leaves `final` (an observable()). Returns (True, None) or (False, (what, the
    first operation whose end no order could reach or None, the clock at that end))."""
    events = []
    for op in ops:
        if op.outcome in ("refused", "none"):
            continue
        events.append((op.inv, 0, op))
        events.append((op.ret, 1, op))
    events.sort(key=lambda e: (e[0], e[1]))
    configs = {(start, frozenset())}
    pending = {}
    work = 0
    for _, end, op in events:
        if not end:
            pending[op.oid] = op
            continue
        reached = set()
        stack = list(configs)
        seen = set(stack)
        while stack:
            state, done = stack.pop()
            if op.oid in done:
                reached.add((state, done - {op.oid}))
                continue
            for other in pending.values():
                if other.oid in done:
                    continue
                notes = done
                if other.kind in WRITERS:
                    notes = frozenset(("dirty",) + n[1:] if isinstance(n, tuple) and n[0] == "wrote"
                                      else n for n in done)
                for after, memos in successors(other, state, done):
                    work += 1
                    config = (after, notes | {other.oid} | set(memos or ()))
                    if config not in seen:
                        seen.add(config)
                        stack.append(config)
            if work > budget:
                return False, ("search too large at", op, op.ret)
        if op.outcome == "unknown":
            # A killed writer's second half may be missing where its record is still
            # there to be read (or where the writer never took place).
            writer = op.data.get("writer") if op.kind == "write-rest" else None
            reached |= {(s, d) for s, d in configs if op.oid not in d
                        and (writer is None or not half_written(writer, d)
                             or pending_images(s) is not None
                             or writer.torn_ok or writer.any_subset or writer.mid_file)}
        del pending[op.oid]
        if not reached:
            return False, ("no order explains the end of", op, op.ret)
        configs = reached
    if any(observable(state) == final for state, _ in configs):
        return True, None
    return False, ("no order leaves the files as they are", None, float("inf"))
