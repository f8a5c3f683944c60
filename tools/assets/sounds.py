"""Synthesises the two music loops and every sound effect.

Everything is made from sine partials, shaped noise and envelopes, written as 16-bit WAV and
turned into Ogg Vorbis by sox (with -R, so the files come out the same on every run).
"""
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
TAU = 2 * math.pi


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12)


def add(buf, start, samples, wrap=False):
    i0 = int(start * RATE)
    n = len(buf)
    for i, v in enumerate(samples):
        j = i0 + i
        if j >= n:
            if not wrap:
                break
            j %= n  # a loop's tail rings on into its own beginning
        buf[j] += v


def tone(freq, seconds, partials=((1, 1.0),), attack=0.005, decay=4.0, amp=1.0, vibrato=0.0, sustain=0.0):
    n = int(seconds * RATE)
    out = [0.0] * n
    na = max(1, int(attack * RATE))
    for k, (mult, weight) in enumerate(partials):
        f = freq * mult
        if f > RATE / 2.2:
            continue
        w = TAU * f / RATE
        d = decay * (1 + 0.6 * k)
        for i in range(n):
            t = i / RATE
            env = (i / na if i < na else 1.0) * ((1 - sustain) * math.exp(-d * t) + sustain)
            ph = w * i + (vibrato * math.sin(TAU * 5.0 * t) if vibrato else 0.0)
            out[i] += weight * env * math.sin(ph)
    # a short fade at the end keeps note ends free of clicks
    nf = min(n, int(0.01 * RATE))
    for i in range(nf):
        out[n - 1 - i] *= i / nf
    return [v * amp for v in out]


def noise(seconds, seed, lowpass=0.5, highpass=0.0, attack=0.002, decay=30.0, amp=1.0):
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    out, lp, hp_prev_in, hp = [], 0.0, 0.0, 0.0
    na = max(1, int(attack * RATE))
    for i in range(n):
        x = rnd.uniform(-1, 1)
        lp += lowpass * (x - lp)
        y = lp
        if highpass:
            hp = (1 - highpass) * (hp + y - hp_prev_in)
            hp_prev_in = y
            y = hp
        env = (i / na if i < na else 1.0) * math.exp(-decay * i / RATE)
        out.append(y * env * amp)
    return out


def normalise(buf, peak):
    top = max(1e-9, max(abs(v) for v in buf))
    g = peak / top
    return [v * g for v in buf]


def write_wav(path, buf):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, round(v * 32767)))) for v in buf))


# ---- instruments ----

PIANO = ((1, 1.0), (2, 0.42), (3, 0.16), (4, 0.08), (6, 0.03))
BELL = ((1, 1.0), (2.76, 0.45), (5.4, 0.22), (8.9, 0.08))
PAD = ((1, 1.0), (2, 0.3), (3, 0.12))
BASS = ((1, 1.0), (2, 0.35), (3, 0.1))


def piano(n, seconds, amp):
    return tone(midi(n), seconds, PIANO, attack=0.004, decay=2.6, amp=amp)


def bell(n, seconds, amp):
    return tone(midi(n), seconds, BELL, attack=0.002, decay=3.2, amp=amp)


def pad(n, seconds, amp):
    return tone(midi(n), seconds, PAD, attack=0.35, decay=0.35, amp=amp, vibrato=0.15, sustain=0.55)


def bass(n, seconds, amp):
    return tone(midi(n), seconds, BASS, attack=0.01, decay=1.6, amp=amp, sustain=0.25)


def brush(seconds, seed, amp):
    return noise(seconds, seed, lowpass=0.35, highpass=0.6, decay=28.0, amp=amp)


# ---- music ----

def song(bpm, bars, chords, melody, seed, arp_pattern, lead):
    beat = 60.0 / bpm
    length = bars * 4 * beat
    buf = silence(length)
    for bar in range(bars):
        root, notes = chords[bar % len(chords)]
        t0 = bar * 4 * beat
        add(buf, t0, bass(root - 24, 4 * beat, 0.34), wrap=True)
        add(buf, t0 + 2.5 * beat, bass(root - 24 + 7, 1.5 * beat, 0.16), wrap=True)
        for n in notes:
            add(buf, t0, pad(n, 4 * beat, 0.05), wrap=True)
        for k, idx in enumerate(arp_pattern):
            n = notes[idx % len(notes)] + (12 if idx >= len(notes) else 0)
            add(buf, t0 + k * beat / 2, piano(n, 1.6, 0.10), wrap=True)
        # light brush on the off-beats keeps the pulse without drums
        for k in range(4):
            add(buf, t0 + (k + 0.5) * beat, brush(0.08, seed + bar * 4 + k, 0.05), wrap=True)
    for start, n, dur in melody:
        add(buf, start * beat, lead(n, dur * beat + 1.0, 0.2), wrap=True)
    return normalise(buf, 0.58)  # music sits a little under the effects


def menu_music():
    # C major, 120 bpm, 16 bars: 32 seconds
    c, am, f, g = (60, [60, 64, 67]), (57, [57, 60, 64]), (53, [53, 57, 60]), (55, [55, 59, 62])
    chords = [c, am, f, g, c, am, f, g, am, f, c, g, f, g, c, c]
    phrase = [(0, 76, 1), (1, 79, 1), (2, 76, 1), (3, 74, 1), (4, 72, 2), (6, 76, 2),
              (8, 77, 1), (9, 76, 1), (10, 74, 1), (11, 72, 1), (12, 74, 3.5)]
    melody = []
    for rep, shift in ((0, 0), (16, 0), (32, -3), (48, 0)):
        for b, n, d in phrase:
            melody.append((rep + b, n + shift, d))
    melody[-1] = (60, 72, 3.5)
    return song(120, 16, chords, melody, 100, [0, 1, 2, 3, 2, 1, 2, 1], piano)


def game_music():
    # F major, 100 bpm, 12 bars: 28.8 seconds, quieter lead so it sits under the cards
    f, dm, bb, cc = (65, [65, 69, 72]), (62, [62, 65, 69]), (58, [58, 62, 65]), (60, [60, 64, 67])
    chords = [f, dm, bb, cc, f, dm, bb, cc, dm, bb, cc, f]
    melody = [(0, 81, 2), (3, 79, 1), (4, 77, 3), (8, 74, 2), (10, 77, 2), (12, 79, 4),
              (16, 81, 2), (19, 84, 1), (20, 81, 3), (24, 79, 2), (26, 77, 2), (28, 76, 4),
              (32, 74, 2), (34, 77, 2), (36, 74, 2), (38, 72, 2), (40, 76, 4), (44, 77, 3.5)]
    return song(100, 12, chords, melody, 300, [0, 2, 1, 2, 3, 2, 1, 2], bell)


# ---- effects ----

def sweep(f0, f1, seconds, decay, amp):
    n = int(seconds * RATE)
    out, ph = [], 0.0
    for i in range(n):
        t = i / n
        f = f0 * (f1 / f0) ** t
        ph += TAU * f / RATE
        env = min(1.0, i / (0.002 * RATE)) * math.exp(-decay * i / RATE)
        out.append(amp * env * (math.sin(ph) + 0.2 * math.sin(2 * ph)))
    return out


def click():
    buf = silence(0.09)
    add(buf, 0, sweep(1800, 900, 0.06, 70, 0.8))
    add(buf, 0, noise(0.02, 3, lowpass=0.6, highpass=0.3, decay=200, amp=0.25))
    return buf


def pick_up():
    buf = silence(0.14)
    add(buf, 0, noise(0.12, 4, lowpass=0.5, highpass=0.5, attack=0.004, decay=45, amp=0.9))
    add(buf, 0, sweep(700, 1100, 0.06, 60, 0.25))
    return buf


def warning():
    buf = silence(0.42)
    for k, start in enumerate((0.0, 0.17)):
        add(buf, start, tone(midi(57 - 2 * k), 0.16, ((1, 1.0), (3, 0.3), (5, 0.12)), attack=0.004, decay=8,
                             amp=0.8))
    return buf


def card_move():
    buf = silence(0.16)
    add(buf, 0, noise(0.13, 6, lowpass=0.42, highpass=0.35, attack=0.01, decay=34, amp=0.9))
    add(buf, 0.045, tone(180, 0.06, ((1, 1.0), (2, 0.3)), attack=0.002, decay=60, amp=0.35))
    return buf


def arpeggio(notes, step, tail, instrument=bell, amp=0.5):
    buf = silence(step * len(notes) + tail)
    for k, n in enumerate(notes):
        add(buf, k * step, instrument(n, tail + step * (len(notes) - k), amp))
    return buf


def result_chime():
    return arpeggio([72, 76, 79, 84], 0.11, 0.8)


def win_fanfare():
    buf = arpeggio([67, 72, 76, 79], 0.12, 0.3, piano, 0.45)
    full = silence(1.8)
    add(full, 0, buf)
    for n in (72, 76, 79, 84):
        add(full, 0.5, piano(n, 1.3, 0.3))
        add(full, 0.5, bell(n + 12, 1.0, 0.08))
    return full


def lose_phrase():
    buf = silence(1.4)
    for k, n in enumerate((67, 63, 60)):
        add(buf, k * 0.28, tone(midi(n), 0.9 if k < 2 else 1.1, PIANO, attack=0.01, decay=2.2, amp=0.5))
    add(buf, 0.56, pad(48, 0.8, 0.18))
    return buf


def soft_chime():
    return arpeggio([79, 84], 0.09, 0.4, bell, 0.45)


def draw_phrase():
    buf = silence(1.1)
    add(buf, 0, piano(69, 0.9, 0.45))
    add(buf, 0.3, piano(69, 0.8, 0.42))
    add(buf, 0.3, piano(64, 0.8, 0.25))
    return buf


def star_ting():
    buf = silence(0.75)
    add(buf, 0, bell(96, 0.7, 0.5))
    add(buf, 0.05, bell(103, 0.6, 0.22))
    add(buf, 0, noise(0.3, 12, lowpass=0.9, highpass=0.85, attack=0.01, decay=12, amp=0.08))
    return buf


def count_tick():
    buf = silence(0.035)
    add(buf, 0, tone(2400, 0.03, ((1, 1.0), (2, 0.2)), attack=0.0008, decay=140, amp=0.8))
    return buf


def stock_deal():
    buf = silence(0.75)
    for k in range(10):
        add(buf, k * 0.055, noise(0.07, 20 + k, lowpass=0.5, highpass=0.45, attack=0.003, decay=70,
                                  amp=0.55 + 0.04 * (k % 3)))
    return buf


EFFECTS = [
    ("03", click, 0.70), ("04", pick_up, 0.72), ("05", warning, 0.42), ("06", card_move, 0.66),
    ("07", result_chime, 0.70), ("08", win_fanfare, 0.72), ("09", lose_phrase, 0.66), ("10", soft_chime, 0.6),
    ("11", draw_phrase, 0.66), ("12", star_ting, 0.66), ("14", stock_deal, 0.72),
]


def to_ogg(wav_path, ogg_path):
    subprocess.run(["sox", "-R", "-V1", wav_path, "-C", "5", ogg_path], check=True)


def main():
    out = os.path.join(sys.argv[1], "sound")
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="orvanta-sound-")
    try:
        jobs = [("01", menu_music()), ("02", game_music())]
        jobs += [(name, normalise(make(), peak)) for name, make, peak in EFFECTS]
        for name, buf in jobs:
            wav_path = os.path.join(work, name + ".wav")
            write_wav(wav_path, buf)
            to_ogg(wav_path, os.path.join(out, name + ".ogg"))
        write_wav(os.path.join(out, "13.wav"), normalise(count_tick(), 0.6))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
