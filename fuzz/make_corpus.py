#!/usr/bin/env python3
"""Writes the seed files of fuzz_file_reader into corpus/fuzz_file_reader/:
small WAVE files of each layout and encoding the reader knows (8 to 32-bit PCM,
24 bits packed and in 32-bit containers, float, RF64 and BW64), AIFF and AIFF-C
files as sox writes them (8 to 32 bits, float, one to six channels) and the
kinds sox does not write ("sowt", 12 bits, an offset, markers), and a few
damaged ones of both."""
import os
import struct
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "fuzz_file_reader")

PCM_GUID_TAIL = bytes([0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71])


def chunk(kind, data, size=None, pad=False):
    body = kind + struct.pack("<I", len(data) if size is None else size) + data
    return body + (b"\0" if pad and len(data) % 2 else b"")


def fmt(tag, channels, rate, align, bits):
    return struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits)


def fmt_extensible(channels, rate, align, bits, code, valid=None):
    return (fmt(0xFFFE, channels, rate, align, bits) + struct.pack("<HHIH", 22, bits if valid is None else valid, 3, code)
            + PCM_GUID_TAIL)


def rf64(chunks, data_size, frames, table=(), kind=b"RF64"):
    ds64 = struct.pack("<QQQI", 4 + 36 + 12 * len(table) + len(chunks), data_size, frames, len(table))
    ds64 += b"".join(name + struct.pack("<Q", size) for name, size in table)
    return kind + struct.pack("<I", 0xFFFFFFFF) + b"WAVE" + chunk(b"ds64", ds64) + chunks


def floats(values, code="<f"):
    return b"".join(struct.pack(code, v) for v in values)


def riff(chunks, size=None):
    return b"RIFF" + struct.pack("<I", len(chunks) + 4 if size is None else size) + b"WAVE" + chunks


def frames(count, width):
    return bytes((i * 37 + 11) & 0xFF for i in range(count * width))


def wav(channels, bits, count, rate=8000):
    align = channels * bits // 8
    return riff(chunk(b"fmt ", fmt(1, channels, rate, align, bits)) + chunk(b"data", frames(count, align)))


SEEDS = {
    "pcm8_mono": wav(1, 8, 9),
    "pcm16_stereo": wav(2, 16, 6, 44100),
    "pcm32_stereo": wav(2, 32, 4, 48000),
    "pcm16_six": wav(6, 16, 3),
    "pcm24_mono": wav(1, 24, 3),
    "fmt14": riff(chunk(b"fmt ", fmt(1, 2, 8000, 4, 16)[:14]) + chunk(b"data", frames(3, 4))),
    "fmt18": riff(chunk(b"fmt ", fmt(1, 1, 8000, 2, 16) + b"\0\0") + chunk(b"data", frames(3, 2))),
    "extensible_pcm": riff(chunk(b"fmt ", fmt_extensible(2, 96000, 8, 32, 1)) + chunk(b"data", frames(3, 8))),
    "extensible_float": riff(chunk(b"fmt ", fmt_extensible(2, 96000, 8, 32, 3)) + chunk(b"data", frames(3, 8))),
    "list_padded": riff(chunk(b"fmt ", fmt(1, 1, 8000, 1, 8)) + chunk(b"LIST", b"abc", pad=True)
                        + chunk(b"data", frames(5, 1), pad=True)),
    "bext_unpadded": riff(chunk(b"bext", b"abcde") + chunk(b"fmt ", fmt(1, 1, 8000, 1, 8)) + chunk(b"data", frames(4, 1))),
    "data_truncated": riff(chunk(b"fmt ", fmt(1, 2, 8000, 4, 16)) + chunk(b"data", frames(2, 4), size=400), size=500),
    "two_data": riff(chunk(b"fmt ", fmt(1, 1, 8000, 2, 16)) + chunk(b"data", frames(2, 2)) + chunk(b"data", frames(5, 2))),
    "wide_block_align": riff(chunk(b"fmt ", fmt(1, 2, 8000, 7, 16)) + chunk(b"data", frames(3, 7) + b"\1\2")),
    "zero_channels": riff(chunk(b"fmt ", fmt(1, 0, 8000, 4, 16)) + chunk(b"data", frames(2, 4))),
    "raw_bytes": frames(61, 1),
    "pcm24_stereo": wav(2, 24, 5, 48000),
    "extensible_24": riff(chunk(b"fmt ", fmt_extensible(2, 48000, 6, 24, 1)) + chunk(b"data", frames(4, 6))),
    "extensible_20_in_24": riff(chunk(b"fmt ", fmt_extensible(1, 48000, 3, 24, 1, 20)) + chunk(b"data", frames(4, 3))),
    "s24_in_32_plain": riff(chunk(b"fmt ", fmt(1, 2, 48000, 8, 24)) + chunk(b"data", frames(3, 8))),
    "s24_in_32_extensible": riff(chunk(b"fmt ", fmt_extensible(2, 48000, 8, 32, 1, 24)) + chunk(b"data", frames(3, 8))),
    "s24_in_32_left": riff(chunk(b"fmt ", fmt(1, 1, 48000, 4, 24)) + chunk(b"data", b"\0\x12\x34\x56\0\xff\xff\x80")),
    "float32": riff(chunk(b"fmt ", fmt(3, 2, 44100, 8, 32) + b"\0\0") + chunk(b"fact", struct.pack("<I", 3))
                    + chunk(b"data", floats([-1.0, 0.0, 0.99999994, 1.0, 1.5, float("nan")]))),
    "float64": riff(chunk(b"fmt ", fmt(3, 1, 44100, 8, 64)) + chunk(b"data", floats([-1.0, 0.5, 2.0, -0.0], "<d"))),
    "float_extensible": riff(chunk(b"fmt ", fmt_extensible(1, 96000, 4, 32, 3)) + chunk(b"data", floats([0.25, -0.75]))),
    "float_16_bits": riff(chunk(b"fmt ", fmt(3, 1, 8000, 2, 16)) + chunk(b"data", frames(2, 2))),
    "alaw": riff(chunk(b"fmt ", fmt(6, 1, 8000, 1, 8)) + chunk(b"data", frames(4, 1))),
    "rf64": rf64(chunk(b"fmt ", fmt(1, 2, 48000, 4, 16)) + chunk(b"data", frames(3, 4), size=0xFFFFFFFF), 12, 3),
    "bw64": rf64(chunk(b"fmt ", fmt(1, 1, 48000, 3, 24)) + chunk(b"data", frames(3, 3), size=0xFFFFFFFF), 9, 3,
                 kind=b"BW64"),
    "rf64_table": rf64(chunk(b"fmt ", fmt(1, 1, 8000, 2, 16)) + chunk(b"LIST", b"abcd", size=0xFFFFFFFF)
                       + chunk(b"data", frames(2, 2)), 99, 2, table=[(b"LIST", 4)]),
    # Bits that fill no whole bytes, in the containers the block align gives.
    "pcm12_in_16": riff(chunk(b"fmt ", fmt(1, 2, 8000, 4, 12)) + chunk(b"data", frames(3, 4))),
    "pcm20_in_24": riff(chunk(b"fmt ", fmt(1, 1, 48000, 3, 20)) + chunk(b"data", frames(3, 3))),
    "pcm12_packed": riff(chunk(b"fmt ", fmt(1, 2, 8000, 3, 12)) + chunk(b"data", frames(3, 3))),
    "extensible_24_in_32_padded": riff(chunk(b"fmt ", fmt_extensible(2, 48000, 12, 32, 1, 24))
                                       + chunk(b"data", frames(3, 12))),
    "riff_size_without_fact": riff(chunk(b"fmt ", fmt(3, 1, 8000, 4, 32) + b"\0\0") + chunk(b"fact", struct.pack("<I", 2))
                                   + chunk(b"data", floats([0.5, -0.5])), size=4 + 26 + 8 + 16),
    "rf64_no_ds64": b"RF64" + struct.pack("<I", 0xFFFFFFFF) + b"WAVE" + chunk(b"fmt ", fmt(1, 1, 8000, 2, 16))
                    + chunk(b"data", frames(2, 2)),
}


def sox(options, extension, length=40):
    """What sox writes for `length` frames of a sine with `options`."""
    with tempfile.TemporaryDirectory() as scratch:
        path = os.path.join(scratch, "seed." + extension)
        subprocess.run(["sox", "-R", "-n"] + options.split() + [path, "synth", "%ds" % length, "sine", "440"], check=True)
        with open(path, "rb") as made:
            return made.read()


def chunk_be(kind, data, size=None):
    body = kind + struct.pack(">I", len(data) if size is None else size) + data
    return body + (b"\0" if len(data) % 2 else b"")


def extended80(rate):
    top = rate.bit_length() - 1
    return struct.pack(">HQ", 16383 + top, rate << (63 - top))


def comm(channels, frames, bits, rate, kind=None, name=b""):
    data = struct.pack(">hIh", channels, frames, bits) + extended80(rate)
    if kind is not None:
        data += kind + bytes([len(name)]) + name + (b"" if len(name) % 2 else b"\0")
    return chunk_be(b"COMM", data)


def ssnd(samples, offset=0):
    return chunk_be(b"SSND", struct.pack(">II", offset, 0) + b"\xEE" * offset + samples)


def form(kind, chunks, size=None):
    return b"FORM" + struct.pack(">I", len(chunks) + 4 if size is None else size) + kind + chunks


FVER = chunk_be(b"FVER", struct.pack(">I", 0xA2805140))


def aiff_seeds():
    seeds = {
        "aiff_pcm16_stereo": sox("-r 44100 -c 2 -b 16 -t aiff", "aiff"),
        "aiff_pcm8_mono": sox("-r 8000 -c 1 -b 8 -t aiff", "aiff"),
        "aiff_pcm24_six": sox("-r 48000 -c 6 -b 24 -t aiff", "aiff", 12),
        "aiff_pcm32_mono": sox("-r 96000 -c 1 -b 32 -t aiff", "aiff"),
        "aifc_none16_stereo": sox("-r 32000 -c 2 -b 16 -t aifc", "aifc"),
        "aifc_float32_stereo": sox("-r 48000 -c 2 -b 32 -e floating-point -t aifc", "aifc"),
        "aifc_float64_mono": sox("-r 8000 -c 1 -b 64 -e floating-point -t aifc", "aifc"),
        "aifc_sowt24_stereo": form(b"AIFC", FVER + comm(2, 5, 24, 48000, b"sowt", b"") + ssnd(frames(5, 6))),
        "aiff_pcm12_mono": form(b"AIFF", comm(1, 6, 12, 11025) + ssnd(frames(6, 2))),
        "aiff_ssnd_offset": form(b"AIFF", comm(1, 4, 16, 44100) + ssnd(frames(4, 2), offset=3)),
        "aiff_mark_inst": form(b"AIFF", chunk_be(b"NAME", b"odd") + comm(1, 4, 8, 8000)
                               + chunk_be(b"MARK", struct.pack(">hhI", 1, 1, 2) + b"\x01a")
                               + chunk_be(b"INST", bytes(20)) + ssnd(frames(4, 1)) + chunk_be(b"ANNO", b"x")),
        "aifc_ulaw": form(b"AIFC", FVER + comm(1, 4, 16, 8000, b"ulaw", b"\xb5Law 2:1") + ssnd(frames(4, 1))),
        "aiff_rate_fraction": form(b"AIFF", comm(1, 2, 16, 44100)[:16] + struct.pack(">HQ", 16383 + 15, 88201 << 47)
                                   + ssnd(frames(2, 2))),
        "aiff_ssnd_truncated": form(b"AIFF", comm(2, 9, 16, 8000) + ssnd(frames(9, 4)))[:60],
        "aiff_no_comm": form(b"AIFF", ssnd(frames(2, 2))),
    }
    return seeds


def main():
    os.makedirs(OUT, exist_ok=True)
    seeds = dict(SEEDS)
    seeds.update(aiff_seeds())
    for name, data in seeds.items():
        with open(os.path.join(OUT, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()
