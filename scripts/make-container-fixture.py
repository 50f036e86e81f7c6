#!/usr/bin/env python3
"""Makes the golden enciphered containers that the cipher and configuration-file tests read.

This is a second implementation of the container, written apart from the program's own with
hashlib's MD5 and a plain RC4, so that a mistake on one side cannot cancel one on the other.
Headers, payloads and texts come from a seeded generator: running it again gives the same files.

Usage: scripts/make-container-fixture.py [output folder]
The folder defaults to tests/components/cipher/fixtures beside this script's repository.
"""

import hashlib
import random
import sys
import zlib
from pathlib import Path

TAG = b"ENCRYPTED_FILE_V_01.01"
MASK_SIZE = 16
HEADER_SIZE = 144
MAX_TEXT_SIZE = 16 * 1024 * 1024  # the program's cap on an inflated configuration text


def key_material(header: bytes) -> bytes:
    """The candidate bytes the mask selects: mask byte j, bit k (bit 0 first) picks 8 j + k."""
    mask, candidates = header[:MASK_SIZE], header[MASK_SIZE:]
    return bytes(candidates[8 * j + k] for j in range(MASK_SIZE) for k in range(8)
                 if mask[j] >> k & 1)


def rc4(key: bytes, data: bytes) -> bytes:
    state = list(range(256))
    j = 0
    for i in range(256):
        j = (j + state[i] + key[i % len(key)]) % 256
        state[i], state[j] = state[j], state[i]
    out = bytearray()
    i = j = 0
    for byte in data:
        i = (i + 1) % 256
        j = (j + state[i]) % 256
        state[i], state[j] = state[j], state[i]
        out.append(byte ^ state[(state[i] + state[j]) % 256])
    return bytes(out)


def container(header: bytes, plain: bytes, tag: bytes = TAG) -> bytes:
    """Tag, header, and the plain bytes enciphered with RC4 keyed by the MD5 of the key material."""
    assert len(header) == HEADER_SIZE
    key = hashlib.md5(key_material(header)).digest()
    return tag + header + rc4(key, plain)


def self_check() -> None:
    # Published RC4 keystream (RFC 6229, 40-bit key, offset 0) and the mask's bit order.
    assert rc4(bytes.fromhex("0102030405"), bytes(16)).hex() == "b2396305f03dc027ccc3524a0a1118a8"
    header = bytes([0x81]) + bytes(MASK_SIZE - 1) + bytes(range(1, 129))
    assert key_material(header) == bytes([1, 8])


def sample_text(rng: random.Random) -> bytes:
    """Several kilobytes of text with repeats, as a configuration text has, and some UTF-8."""
    words = ["Pompa", "Luce", "Sensore", "Uscita", "Dosaggio", "Temperatura", "pH", "Redox",
             "Ossigeno", "Livello", "Programma", "Tempo", "Giorno", "Notte", "Alba", "Tramonto"]
    lines = ["<?xml version=\"1.0\"?>", "<Sample>"]
    for row in range(120):
        name = rng.choice(words)
        value = rng.randint(-5000, 5000) / 100
        lines.append(f"  <Item Row=\"{row}\" Name=\"{name}\">{value}</Item>")
    lines.append("  <Note>Acquario d'acqua salata, unità di potenza 1 — prova</Note>")
    lines.append("</Sample>")
    return ("\n".join(lines) + "\n").encode("utf-8")


def main() -> None:
    self_check()
    root = Path(__file__).resolve().parent.parent
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else root / "tests/components/cipher/fixtures"
    out.mkdir(parents=True, exist_ok=True)
    rng = random.Random(20240611)

    def header(mask: bytes | None = None) -> bytes:
        random_header = bytes(rng.randrange(256) for _ in range(HEADER_SIZE))
        return (mask + random_header[MASK_SIZE:]) if mask is not None else random_header

    def write(name: str, data: bytes) -> None:
        (out / name).write_bytes(data)

    # Containers of plain bytes: no key material, all 128 candidates, and a random mask.
    cases = {
        "0": (header(bytes(MASK_SIZE)), b""),
        "255": (header(bytes([0xFF] * MASK_SIZE)), bytes(rng.randrange(256) for _ in range(255))),
        "256": (header(), bytes(rng.randrange(256) for _ in range(256))),
        "text": (header(), sample_text(rng)),
    }
    for name, (head, plain) in cases.items():
        write(f"plain-{name}.bin", plain)
        write(f"golden-{name}.rdc", container(head, plain))

    text_header, text = cases["text"]
    write("lower-case-tag.rdc", container(text_header, text, TAG.lower()))
    write("short-header.rdc", TAG + text_header[:100])
    write("wrong-tag.rdc", container(text_header, text, b"ENCRYPTED_FILE_V_01.02"))
    write("empty.rdc", b"")

    # The whole configuration chain: text, one zlib stream at the default level, container.
    chain_header = header()
    deflated = zlib.compress(text, -1)
    write("golden-chain.rdc", container(chain_header, deflated))
    write("not-zlib.rdc", container(chain_header, text))
    write("truncated-zlib.rdc", container(chain_header, deflated[: len(deflated) // 2]))
    write("garbage-payload.rdc",
          TAG + chain_header + bytes(rng.randrange(256) for _ in range(len(deflated))))
    write("zip-bomb.rdc", container(chain_header, zlib.compress(bytes(2 * MAX_TEXT_SIZE), 9)))


if __name__ == "__main__":
    main()
