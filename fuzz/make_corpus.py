#!/usr/bin/env python3
"""Writes the fuzzer's seed corpus into fuzz/corpus/: crafted pairs of settings
files in the target's input layout (flags byte, config.dat length, the two files)."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CONFIG, CONFIG2 = 1, 2


def words(*values):
    return b"".join(struct.pack("<I", v & 0xFFFFFFFF) for v in values)


def pair(config, config2):
    flags = (CONFIG if config is not None else 0) | (CONFIG2 if config2 is not None else 0)
    config = config or b""
    return bytes([flags]) + struct.pack("<H", len(config)) + config + (config2 or b"")


keys = words(0x26, 0x57, 0x28, 0x53, 0x25, 0x41, 0x27, 0x44, 0x31, 0x5A, 0x32, 0x58, 0x33, 0x43, 0x34, 0x56)
pads = words(*[i // 6 for i in range(24)])
players = words(0, 1, 0, 1, 2, 3, 4, 5)
config = keys + pads + players
distinct = words(*range(0x100, 0x100 + 48))
config2 = words(995, 0x8225E200, 0x0000_0028, 0x11111111, 0x22222222, 0x33333333, 0)
all_bits = words(995, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xDEADBEEF)

seeds = {
    "both-whole": pair(config, config2),
    "both-missing": pair(None, None),
    "both-empty": pair(b"", b""),
    "distinct-all-bits": pair(distinct, all_bits),
    "config-191-config2-no-trailer": pair(distinct[:191], all_bits[:24]),
    "long-files-keep-tails": pair(distinct + b"TAIL-OF-CONFIG", all_bits + b"TAIL-OF-CONFIG2"),
    "config2-version-994": pair(config, words(994) + all_bits[4:]),
    "config2-ends-inside-block": pair(None, all_bits[:10]),
    "config2-version-only": pair(distinct, words(995)),
}

out = os.path.join(HERE, "corpus")
os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
