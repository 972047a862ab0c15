"""Real synthesizers as judges of tuning messages: a sine SoundFont written here, Standard MIDI Files
assembled from bytes, rendering with TiMidity++ and FluidSynth, and the pitch of every note measured.

Each note is played several times with small pitch-bend offsets spread evenly over a whole number of the
synthesizer's own pitch steps (the dither), because the synthesizers round pitches themselves: FluidSynth
to whole cents (floored), TiMidity++ to 1/256 semitone (toward zero, 16 bend units at a bend range of 2
semitones), and TiMidity++'s sample step is a 12-bit fraction. The mean over the dither, less the bends,
sees past those steps. Notes are found in the audio by their envelope: TiMidity++ leaves out the
silence before the first sound, so the file's clock says nothing about where a note lies.
"""

import math
import shutil
import struct
import subprocess
import wave
from array import array

RATE = 44100
# The sine: 168 samples a period at 44100 Hz (262.5 Hz; a loop of whole periods is seamless), announced as
# the pitch of key 24, three octaves below the notes played. A synthesizer then steps about eight samples
# at a time, which makes TiMidity++'s 12-bit fraction of a step eight times finer in pitch (0.05 cent
# instead of 0.42). (A sample rate above 50000 Hz, the other way to the same end, TiMidity++ cuts to 50000.)
SINE_PERIOD = 168
ROOT_KEY = 24
SINE_HZ = RATE / SINE_PERIOD * 2 ** ((60 - ROOT_KEY) / 12)  # what key 60 sounds: 2100 Hz
BEND_RANGE_CENTS = 200.0      # set by RPN 0 on every channel used


# ---------------------------------------------------------------------------------------------------------
# A SoundFont with one looped sine

def _chunk(tag, data):
    pad = b"\0" if len(data) % 2 else b""
    return tag + struct.pack("<I", len(data)) + data + pad


def _list(kind, chunks):
    body = kind + b"".join(chunks)
    return b"LIST" + struct.pack("<I", len(body)) + body


def _name(text):
    return text.encode("ascii").ljust(20, b"\0")


def write_sine_sf2(path):
    """A SoundFont 2 file: preset 0 of bank 0, one instrument, one sample looped over whole periods."""
    periods = 20
    samples = array("h", (int(round(0.5 * 32767 * math.sin(2 * math.pi * i / SINE_PERIOD)))
                          for i in range(SINE_PERIOD * periods)))
    end = len(samples)
    samples.extend([0] * 46)  # the zeros every sample is followed by
    info = _list(b"INFO", [_chunk(b"ifil", struct.pack("<HH", 2, 1)), _chunk(b"isng", b"EMU8000\0"),
                           _chunk(b"INAM", b"Sine\0\0")])
    sdta = _list(b"sdta", [_chunk(b"smpl", samples.tobytes())])
    phdr = (_name("Sine") + struct.pack("<HHHIII", 0, 0, 0, 0, 0, 0) +
            _name("EOP") + struct.pack("<HHHIII", 0, 0, 1, 0, 0, 0))
    pbag = struct.pack("<HHHH", 0, 0, 1, 0)
    pmod = b"\0" * 10
    pgen = struct.pack("<HH", 41, 0) + struct.pack("<HH", 0, 0)  # instrument 0
    inst = _name("Sine") + struct.pack("<H", 0) + _name("EOI") + struct.pack("<H", 1)
    ibag = struct.pack("<HHHH", 0, 0, 2, 0)
    imod = b"\0" * 10
    igen = (struct.pack("<HH", 54, 1) +  # sampleModes: loop continuously
            struct.pack("<HH", 53, 0) +  # sampleID, last in its zone
            struct.pack("<HH", 0, 0))
    shdr = (_name("Sine") + struct.pack("<IIIIIBbHH", 0, end, 2 * SINE_PERIOD, (periods - 2) * SINE_PERIOD,
                                        RATE, ROOT_KEY, 0, 0, 1) +
            _name("EOS") + struct.pack("<IIIIIBbHH", 0, 0, 0, 0, 0, 0, 0, 0, 0))

    pdta = _list(b"pdta", [_chunk(b"phdr", phdr), _chunk(b"pbag", pbag), _chunk(b"pmod", pmod),
                           _chunk(b"pgen", pgen), _chunk(b"inst", inst), _chunk(b"ibag", ibag),
                           _chunk(b"imod", imod), _chunk(b"igen", igen), _chunk(b"shdr", shdr)])
    body = b"sfbk" + info + sdta + pdta
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


# ---------------------------------------------------------------------------------------------------------
# Standard MIDI Files from events

def _vlq(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


class Track:
    """Events of one track at division 120 and the default tempo (one tick is 1/240 s)."""

    def __init__(self):
        self.data = bytearray()
        self.pending = 0  # ticks before the next event

    def wait(self, ticks):
        self.pending += ticks

    def event(self, message):
        self.data += _vlq(self.pending)
        self.pending = 0
        if message[0] == 0xF0:  # System Exclusive: F0, length, the rest
            self.data += b"\xF0" + _vlq(len(message) - 1) + bytes(message[1:])
        else:
            self.data += bytes(message)

    def smf(self):
        data = self.data + _vlq(self.pending) + b"\xFF\x2F\x00"
        return b"MThd" + struct.pack(">IHHH", 6, 0, 1, 120) + b"MTrk" + struct.pack(">I", len(data)) + data


def ticks_of(seconds):
    return int(round(seconds * 240))


def dither(base_cents, step_cents, count):
    """count offsets from base_cents, step_cents apart: one synthesizer step or a whole number of them,
    evenly covered."""
    return [base_cents + k * step_cents for k in range(count)]


def bend_for(cents):
    """The pitch-bend value nearest to cents at the bend range, and the cents it really gives."""
    value = 8192 + int(round(cents * 8192 / BEND_RANGE_CENTS))
    return value, (value - 8192) * BEND_RANGE_CENTS / 8192


def note_plan(channels, dither):
    """Notes C4..B4 in turn, note n on channels[n], each once per dither value: (round, note, channel, bend)."""
    plan = []
    for k, cents in enumerate(dither):
        for n in range(12):
            plan.append((k, n, channels[n], bend_for(cents)))
    return plan


def append_notes(track, plan, channels, note_s=0.25, gap_s=0.08):
    """Bend range 2 semitones (RPN 0) and program 0 on every channel, then the notes of the plan."""
    for ch in sorted(set(channels)):
        c = ch - 1
        for message in ([0xB0 | c, 101, 0], [0xB0 | c, 100, 0], [0xB0 | c, 6, 2], [0xB0 | c, 38, 0],
                        [0xB0 | c, 101, 127], [0xB0 | c, 100, 127], [0xC0 | c, 0]):
            track.event(message)
    track.wait(ticks_of(0.2))
    for _, n, ch, (bend, _) in plan:
        c = ch - 1
        track.event([0xE0 | c, bend & 0x7F, bend >> 7])
        track.event([0x90 | c, 60 + n, 100])
        track.wait(ticks_of(note_s))
        track.event([0x80 | c, 60 + n, 0])
        track.wait(ticks_of(gap_s))


# ---------------------------------------------------------------------------------------------------------
# Rendering

def synths_missing():
    return [name for name in ("timidity", "fluidsynth") if shutil.which(name) is None]


def render_timidity(mid, sf2, wav, folder):
    cfg = f"{folder}/timidity.cfg"
    with open(cfg, "w") as f:
        f.write(f"soundfont {sf2}\n")
    subprocess.run(["timidity", "-c", cfg, "-Ow", "--output-mono", "-s", str(RATE), "-o", wav, "-EFreverb=d",
                    "-EFchorus=d", "-EFdelay=d", "-EFvlpf=d", "-S", "0", "-idq", mid],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def render_fluidsynth(mid, sf2, wav, folder):
    subprocess.run(["fluidsynth", "-q", "-ni", "-R", "0", "-C", "0", "-g", "0.5", "-r", str(RATE), "-T", "wav",
                    "-F", wav, sf2, mid], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


# ---------------------------------------------------------------------------------------------------------
# Measuring

def read_mono(wav):
    with wave.open(wav, "rb") as w:
        assert w.getsampwidth() == 2, "16-bit audio expected"
        channels = w.getnchannels()
        data = array("h", w.readframes(w.getnframes()))
    return data[::channels] if channels > 1 else data


def sounding_segments(samples, block=220):
    """(first, end) sample ranges where the envelope (peak per 5 ms) is above a tenth of the loudest."""
    peaks = [max(max(samples[i:i + block]), -min(samples[i:i + block])) for i in range(0, len(samples), block)]
    threshold = max(peaks) / 10
    segments, start = [], None
    for b, peak in enumerate(peaks + [0]):
        if peak > threshold and start is None:
            start = b
        elif peak <= threshold and start is not None:
            segments.append((start * block, b * block))
            start = None
    return segments


def frequency(samples, first, end):
    """Hz of a steady sine: a straight line fitted to the times of its upward zero crossings."""
    times = []
    for i in range(first, end - 1):
        a, b = samples[i], samples[i + 1]
        if a < 0 <= b:
            times.append(i + a / (a - b))
    n = len(times)
    mean_k = (n - 1) / 2
    mean_t = sum(times) / n
    slope = (sum((k - mean_k) * (t - mean_t) for k, t in enumerate(times)) /
             sum((k - mean_k) ** 2 for k in range(n)))
    return RATE / slope


def note_cents(wav, plan, margin_s=0.05):
    """For each note of the plan, its pitch in cents from the sine's equal-tempered pitch for that key, less
    the bend it was played with: a list of 12 means over the dither."""
    samples = read_mono(wav)
    segments = sounding_segments(samples)
    if len(segments) != len(plan):
        raise RuntimeError(f"{wav}: {len(segments)} notes heard, {len(plan)} played")
    margin = int(margin_s * RATE)
    sums, counts = [0.0] * 12, [0] * 12
    for (first, end), (_, n, _, (_, bend_cents)) in zip(segments, plan):
        hz = frequency(samples, first + margin, end - margin)
        cents = 1200 * math.log2(hz / SINE_HZ) - 100 * n
        sums[n] += cents - bend_cents
        counts[n] += 1
    return [s / c for s, c in zip(sums, counts)]
