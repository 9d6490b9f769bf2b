# Usage: /usr/bin/python3 tools/sounds/gen_sounds.py [--check]
"""The game's fifteen sounds: thirteen effects (assets/Sounds/<name>.wav, 44.1 kHz mono) and two
music loops (assets/Sounds/<name>.ogg, 22.05 kHz mono Vorbis through sox; WAV when sox is
missing). Each clip is named after the sound manager's source that plays it, without "Source".

Everything is drawn from fixed seeds, so a rebuild gives the same samples. --check only reads the
files back and prints peak, RMS and, for the loops, the jump across the loop seam.

The palette: wooden pieces on a wooden board, bronze gongs, a plucked zither (guzheng-like) and
a frame drum, all in a small warm room. The music keeps to the pentatonic scale.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import wave

import numpy as np

import synth as sy

SR = sy.SR
MUSIC_SR = 22050
# The table plays several clips at once (a capture with its piece's sound, a check and the
# landing click, the two mate gongs and the fanfare after them) over its music, and the mixer
# clips their sum. Every effect is drawn at its own level and then lowered by EFFECT_TRIM_DB, and
# the loops peak at MUSIC_PEAK_DB, so that the loudest of those moments, music included, stays
# under full scale with their balance unchanged (check() adds them up).
EFFECT_TRIM_DB = -6.0
MUSIC_PEAK_DB = -13.0

# What sounds together at the table: clip and start in seconds. The fanfare comes 2.2 s after a
# mate (the 1.6 s mate animation, then the result panel 0.6 s later) while the gongs still ring.
TOGETHER = {
    "capture of a cannon": [("Kill", 0.0), ("KillPao", 0.0)],
    "capture of an elephant": [("Kill", 0.0), ("KillXiang", 0.0)],
    "check, then the landing": [("KillBoss", 0.0), ("MoveEnd", 0.4)],
    "mate, then the fanfare": [("KillDieBoss", 0.0), ("KillDieBossMore", 0.0), ("win", 2.2)],
    "refused move, then a button": [("TipsReadyKillBoss", 0.0), ("btn", 0.1)],
    "undo and a button": [("Huiqi", 0.0), ("btn", 0.0)],
}

# ---------------------------------------------------------------------------------------------
# Helpers local to this generator


def room(seed, rt60=0.45, bright=0.55):
    return sy.reverb_ir(max(0.3, rt60 * 1.3), np.random.default_rng(seed), rt60=rt60,
                        bright=bright)


def g_of(seed):
    return np.random.default_rng(seed)


def faded(sound, frac=0.25, min_ms=15.0):
    """The sound with its last part faded out, so a component cut short never ends in a step."""
    s = np.array(sound, dtype=np.float64)
    m = min(len(s), max(sy.n_samples(min_ms / 1000.0), int(len(s) * frac)))
    if m > 0:
        s[len(s) - m:] *= np.cos(np.linspace(0, np.pi / 2, m)) ** 2
    return s


def put(x, sound, at_sample):
    """Adds a faded copy of `sound` into `x` at a sample; what runs past the end is faded
    before the cut."""
    room_left = len(x) - at_sample
    if room_left <= 0:
        return x
    return sy.place(x, faded(sound[:room_left]), at_sample)


def buf(seconds):
    return np.zeros(sy.n_samples(seconds))


def at(seconds):
    return sy.n_samples(seconds)


def piece_strike(g, body_hz, weight=1.0, dry=1.0):
    """A wooden disc landing flat on a wooden board: the disc's own short ring, the board's low
    thud and the contact click. `weight` lowers and lengthens everything (heavier knock)."""
    n = sy.n_samples(0.35)
    hz = body_hz / weight
    body = sy.modal(n, [(hz, 0.018 * weight, 1.0), (hz * 2.31, 0.010 * weight, 0.55),
                        (hz * 3.87, 0.006 * weight, 0.3), (hz * 5.2, 0.004, 0.15)])
    board = sy.modal(n, [(165 / weight ** 0.5, 0.028 * weight, 0.9),
                         (240 / weight ** 0.5, 0.02 * weight, 0.5)], attack=0.0008)
    contact = sy.click(n, g, 1800, 9000, 0.0018) * 0.9 * dry
    return body * 0.8 + board * (0.6 + 0.4 * weight) + contact


def metal_ping(hz, seconds, g, tau=0.25):
    """A small bright metal body (coin, bell): inharmonic partials of a thin disc."""
    n = sy.n_samples(seconds)
    m = sy.modal(n, [(hz, tau, 1.0), (hz * 2.756, tau * 0.6, 0.5), (hz * 5.404, tau * 0.35, 0.3),
                     (hz * 8.933, tau * 0.2, 0.15), (hz * 1.003, tau * 0.9, 0.4)])
    return m + 0.2 * sy.click(n, g, 4000, 12000, 0.001)


def soft_tone(hz, seconds, attack=0.012, tau=0.12, harm=(1.0, 0.25, 0.08)):
    """A rounded mallet tone (soft marimba-like), for quiet signals."""
    n = sy.n_samples(seconds)
    t = sy.t_axis(n)
    out = np.zeros(n)
    for k, a in enumerate(harm):
        ratio = (1, 4, 10)[k] if k < 3 else k + 1  # marimba-like bar overtones
        out += a * np.exp(-t / (tau / (1 + k))) * np.sin(2 * np.pi * hz * ratio * t)
    return out * np.clip(t / attack, 0, 1)


# Pentatonic scales as MIDI notes: gong mode (1 2 3 5 6) on a given tonic.
def pentatonic(tonic_midi, degree):
    steps = [0, 2, 4, 7, 9]
    octave, idx = divmod(degree, 5)
    return tonic_midi + 12 * octave + steps[idx]


# ---------------------------------------------------------------------------------------------
# Effects


def fx_move_end():
    """A dry wooden click: the piece lands without capturing."""
    g = g_of(1101)
    x = buf(0.22)
    put(x, piece_strike(g, 1050, 1.0), 0)
    x = sy.pad_filter(x, 90, 9000, 1.0)
    x = sy.add_reverb(x, room(1102, 0.25, 0.6), 0.05, tail=False)
    return sy.finish_oneshot(x, -2.0, 40)


def fx_kill():
    """A heavier knock: the capturing piece comes down hard and knocks the other aside."""
    g = g_of(1201)
    x = buf(0.45)
    put(x, piece_strike(g, 900, 1.45), 0)
    put(x, 0.45 * piece_strike(g, 1400, 0.9, dry=0.6), at(0.034))
    x += 0.35 * sy.drum(0.45, g, 140, 70, 0.07, 0.4)
    x = sy.pad_filter(x, 50, 8000, 1.0)
    x = sy.add_reverb(x, room(1202, 0.35, 0.5), 0.08, tail=False)
    return sy.finish_oneshot(x, -1.0, 60)


def fx_kill_pao():
    """The captured cannon: a short, distant boom under the knock."""
    g = g_of(1301)
    x = buf(1.1)
    put(x, sy.drum(1.0, g, 150, 42, 0.32, 0.5), at(0.02))
    rumble = sy.pad_filter(sy.noise(len(x), g), 30, 260, 2.0) * sy.decay_env(len(x), 0.28, 0.03)
    x += 0.5 * rumble / (np.max(np.abs(rumble)) + 1e-9)
    x = sy.add_reverb(x, room(1302, 0.9, 0.35), 0.22, tail=False)
    return sy.finish_oneshot(x, -3.0, 250)


def fx_kill_xiang():
    """The captured elephant: a low wooden double knock answered by a short falling zither note."""
    g = g_of(1401)
    x = buf(0.9)
    put(x, 0.8 * piece_strike(g, 620, 1.6), 0)
    put(x, 0.6 * piece_strike(g, 560, 1.6), at(0.11))
    note = sy.pluck(sy.note_hz(pentatonic(50, 3)), 0.75, g, bright=0.8, decay=0.6,
                    bend=(0.08, -2.0))
    put(x, 0.55 * note, at(0.14))
    x = sy.pad_filter(x, 50, 7000, 1.0)
    x = sy.add_reverb(x, room(1402, 0.6, 0.45), 0.12, tail=False)
    return sy.finish_oneshot(x, -3.0, 200)


def fx_kill_boss():
    """Check: a bright gong."""
    g = g_of(1501)
    x = buf(1.9)
    put(x, sy.gong(560, 1.9, g, bloom=0.02, glide=-0.006, shimmer=0.7), 0)
    put(x, 0.35 * metal_ping(1680, 1.2, g, 0.35), 0)
    x = sy.pad_filter(x, 180, 11000, 1.0)
    x = sy.add_reverb(x, room(1502, 1.2, 0.5), 0.18, tail=False)
    return sy.finish_oneshot(sy.trim_tail(x, -60), -2.0, 300)


def fx_kill_die_boss():
    """A game decided, first layer: a deep gong struck at once."""
    g = g_of(1601)
    x = buf(3.2)
    put(x, sy.gong(196, 3.2, g, bloom=0.06, glide=-0.02, shimmer=0.8), 0)
    put(x, 0.7 * sy.drum(1.2, g, 120, 48, 0.4, 0.35), 0)
    x = sy.pad_filter(x, 40, 9000, 1.0)
    x = sy.add_reverb(x, room(1602, 1.8, 0.4), 0.2, tail=False)
    return sy.finish_oneshot(sy.trim_tail(x, -60), -2.0, 500)


def fx_kill_die_boss_more():
    """A game decided, second layer (started with the first): the answering lower gong."""
    g = g_of(1701)
    x = buf(3.6)
    put(x, sy.gong(147, 3.1, g, bloom=0.07, glide=-0.02, shimmer=0.8), at(0.5))
    put(x, 0.6 * sy.drum(1.2, g, 110, 42, 0.45, 0.3), at(0.5))
    x = sy.pad_filter(x, 40, 8000, 1.0)
    x = sy.add_reverb(x, room(1702, 1.8, 0.4), 0.2, tail=False)
    return sy.finish_oneshot(sy.trim_tail(x, -60), -3.0, 500)


def fx_tips_ready_kill_boss():
    """A refused move: two soft falling mallet notes, a gentle 'not that one'."""
    x = buf(0.6)
    put(x, soft_tone(sy.note_hz(76), 0.3, tau=0.14), 0)
    put(x, 0.9 * soft_tone(sy.note_hz(72), 0.45, tau=0.2), at(0.14))
    x = sy.pad_filter(x, 150, 5000, 1.0)
    x = sy.add_reverb(x, room(1802, 0.4, 0.5), 0.08, tail=False)
    return sy.finish_oneshot(x, -11.0, 120)


def fx_btn():
    """A button: a light, short wooden tick."""
    g = g_of(1901)
    n = sy.n_samples(0.07)
    x = sy.modal(n, [(2350, 0.008, 1.0), (5250, 0.004, 0.4), (3400, 0.005, 0.3)])
    x += 0.5 * sy.click(n, g, 2500, 10000, 0.0012)
    x = sy.add_reverb(x, room(1902, 0.2, 0.6), 0.04, tail=False)
    return sy.finish_oneshot(x, -8.0, 20)


def fx_buy():
    """A purchase: two coins ringing one after the other, with a little jingle."""
    g = g_of(2001)
    x = buf(0.9)
    put(x, metal_ping(2093, 0.8, g, 0.22), 0)
    put(x, 0.9 * metal_ping(2794, 0.8, g, 0.28), at(0.085))
    for k in range(5):
        put(x, 0.12 * metal_ping(3500 + 900 * g.random(), 0.2, g, 0.03),
                 at(0.02 + 0.035 * k + 0.01 * g.random()))
    x = sy.pad_filter(x, 600, 14000, 1.0)
    x = sy.add_reverb(x, room(2002, 0.6, 0.6), 0.1, tail=False)
    return sy.finish_oneshot(x, -4.0, 200)


def fx_huiqi():
    """Undo: a soft swish as the piece slides back, then a light tap."""
    g = g_of(2101)
    x = buf(0.42)
    n = at(0.26)
    t = sy.t_axis(n)
    env = np.sin(np.pi * np.clip(t / t[-1], 0, 1)) ** 2
    sweep = sy.pad_filter(sy.noise(n, g), 700, 3500, 1.5) * env
    put(x, 0.35 * sweep / (np.max(np.abs(sweep)) + 1e-9), 0)
    put(x, 0.7 * piece_strike(g, 1200, 0.9, dry=0.5), at(0.24))
    x = sy.add_reverb(x, room(2102, 0.3, 0.6), 0.06, tail=False)
    return sy.finish_oneshot(x, -2.0, 60)  # a soft swish: as loud as the button tick


def fx_win():
    """A won game: a rising zither run over a drum roll, closed by a gong and a chord."""
    g = g_of(2201)
    x = buf(3.4)
    tonic = 55  # G
    run = [0, 1, 2, 3, 4, 5, 6, 7, 8, 10]
    for i, d in enumerate(run):
        put(x, 0.5 * sy.pluck(sy.note_hz(pentatonic(tonic, d + 5)), 1.2, g, 1.3, 1.0),
                 at(0.06 * i))
    for i in range(6):
        put(x, (0.25 + 0.06 * i) * sy.drum(0.4, g, 180, 90, 0.09, 0.3), at(0.1 * i))
    hit = at(0.7)
    put(x, 0.9 * sy.drum(1.0, g, 130, 55, 0.3, 0.4), hit)
    put(x, 0.55 * sy.gong(392, 2.6, g, bloom=0.02, glide=-0.005, shimmer=0.7), hit)
    for d in (0, 2, 3, 5, 7):
        put(x, 0.38 * sy.pluck(sy.note_hz(pentatonic(tonic, d + 5)), 2.6, g, 1.1, 1.8),
                 hit + at(0.012 * d))
    x = sy.pad_filter(x, 40, 12000, 1.0)
    x = sy.add_reverb(x, room(2202, 1.4, 0.5), 0.2, tail=False)
    return sy.finish_oneshot(sy.trim_tail(x, -60), -1.5, 500)


def fx_lose():
    """A lost game: a slow falling phrase in the minor-sounding (yu) mode, ending low."""
    g = g_of(2301)
    x = buf(3.4)
    # A yu-mode line (A C D E G): E D C A ... G(low) A
    notes = [(0.0, 76, 0.9), (0.42, 74, 0.9), (0.84, 72, 0.9), (1.3, 69, 1.2), (1.9, 67, 0.9),
             (2.25, 69, 1.1)]
    for t0, midi, dec in notes:
        bend = (0.25, -1.0) if midi == 69 and t0 < 2 else None
        put(x, 0.5 * sy.pluck(sy.note_hz(midi - 12), 1.3, g, 0.7, dec, bend=bend), at(t0))
    put(x, 0.35 * sy.gong(110, 1.4, g, bloom=0.1, glide=-0.02, shimmer=0.5), at(2.0))
    x = sy.pad_filter(x, 50, 6000, 1.0)
    x = sy.add_reverb(x, room(2302, 1.4, 0.4), 0.2, tail=False)
    return sy.finish_oneshot(sy.trim_tail(x, -60), -3.0, 500)


# ---------------------------------------------------------------------------------------------
# Music loops (built on a circular buffer: what rings past the end comes in again at the start)


def place_circular(x, sound, at_sample):
    n = len(x)
    at_sample %= n
    s = sound
    s = faded(s)
    while len(s):
        end = min(n, at_sample + len(s))
        x[at_sample:end] += s[:end - at_sample]
        s = s[end - at_sample:]
        at_sample = 0
    return x


def drone(n, freqs, g, depth=0.15, rate_hz=None):
    """A soft sustained pad: sine pairs with a slow swell whose period divides the loop."""
    t = np.arange(n) / SR
    total = n / SR
    out = np.zeros(n)
    for i, (hz, amp) in enumerate(freqs):
        # Whole numbers of cycles over the loop keep the seam invisible.
        f = round(hz * total) / total
        cycles = max(1, round(total / (6.0 + 2 * i)))
        swell = 1 - depth + depth * np.sin(2 * np.pi * cycles * t / total + g.random() * 6.283)
        out += amp * swell * (np.sin(2 * np.pi * f * t) + 0.3 * np.sin(2 * np.pi * 2 * f * t))
    return out


def finish_loop(x, peak_db, top_hz):
    x = sy.remove_dc_circular(x)
    x = sy.fft_filter(x, 35, top_hz, 1.0)  # circular: keeps the loop periodic
    return sy.normalise(x, peak_db)


def music_menu():
    """Calm menu loop: guzheng over a soft drone, D gong-mode pentatonic, 66 beats a minute."""
    g = g_of(3001)
    bpm = 66.0
    beat = 60.0 / bpm
    bars = 8
    n = int(round(bars * 4 * beat * SR))
    n += n % 2
    x = np.zeros(n)
    tonic = 62  # D4
    # (bar, beat, degree relative to D4, length in beats)
    melody = [
        (0, 0, 3, 2), (0, 2, 4, 1), (0, 3, 5, 1),
        (1, 0, 6, 1.5), (1, 1.5, 5, 0.5), (1, 2, 4, 2),
        (2, 0, 3, 1), (2, 1, 2, 1), (2, 2, 1, 1), (2, 3, 2, 1),
        (3, 0, 3, 4),
        (4, 0, 5, 1), (4, 1, 6, 0.5), (4, 1.5, 7, 0.5), (4, 2, 8, 2),
        (5, 0, 7, 1), (5, 1, 6, 1), (5, 2, 5, 1), (5, 3, 4, 1),
        (6, 0, 3, 1.5), (6, 1.5, 4, 0.5), (6, 2, 3, 1), (6, 3, 2, 1),
        (7, 0, 1, 2), (7, 2, 0, 2),
    ]
    for bar, b, deg, length in melody:
        t0 = (bar * 4 + b) * beat + 0.012 * g.standard_normal()
        hz = sy.note_hz(pentatonic(tonic, deg))
        # A held E or A is pressed up a whole tone (to F# or B), as a zither player would.
        bend = (length * beat * 0.45, 2.0) if length >= 2 and deg % 5 in (1, 3) else None
        note = sy.pluck(hz, min(4.0, length * beat + 1.8), g, bright=0.75, decay=1.6, bend=bend)
        place_circular(x, 0.42 * note, int(t0 * SR))
        if length >= 2:  # the zither's answering grace note an octave down
            place_circular(x, 0.12 * sy.pluck(hz / 2, 2.0, g, 0.8, 1.2),
                           int((t0 + beat) * SR))
    # Low zither: root on the first beat, fifth on the third, one pattern per bar.
    roots = [0, -1, -2, 0, 0, -1, -3, 0]
    for bar, r in enumerate(roots):
        for b, off in ((0, 0), (2, 3)):
            hz = sy.note_hz(pentatonic(tonic - 24, r + off + 5))
            place_circular(x, 0.22 * sy.pluck(hz, 3.0, g, 0.7, 2.0), int((bar * 4 + b) * beat * SR))
    # Glissando sweep into the second half (a zither's flourish across the strings).
    for k in range(9):
        hz = sy.note_hz(pentatonic(tonic - 12, 5 + k))
        place_circular(x, 0.07 * sy.pluck(hz, 1.5, g, 1.2, 1.0),
                       int((3 * 4 + 3) * beat * SR + k * 0.045 * SR))
    x += 0.05 * drone(n, [(sy.note_hz(38), 1.0), (sy.note_hz(45), 0.6), (sy.note_hz(50), 0.35)], g)
    ir = sy.reverb_ir(2.5, g_of(3002), rt60=2.2, bright=0.35)
    x = x + 0.28 * sy.convolve(x, ir, circular=True)
    return finish_loop(x, MUSIC_PEAK_DB, 4500)


def music_table():
    """Livelier table loop: G gong-mode pentatonic at 100 beats a minute with woodblock and
    frame drum, sixteen bars (the tune twice, the second time with a higher answer)."""
    g = g_of(3101)
    bpm = 100.0
    beat = 60.0 / bpm
    bars = 16
    n = int(round(bars * 4 * beat * SR))
    n += n % 2
    x = np.zeros(n)
    tonic = 67  # G4
    phrase = [
        (0, 0, 0, 0.5), (0, 0.5, 1, 0.5), (0, 1, 2, 1), (0, 2, 4, 0.5), (0, 2.5, 3, 0.5),
        (0, 3, 2, 1),
        (1, 0, 1, 0.5), (1, 0.5, 2, 0.5), (1, 1, 1, 0.5), (1, 1.5, 0, 0.5), (1, 2, -1, 2),
        (2, 0, 2, 0.5), (2, 0.5, 3, 0.5), (2, 1, 4, 1), (2, 2, 5, 0.5), (2, 2.5, 4, 0.5),
        (2, 3, 3, 1),
        (3, 0, 2, 0.75), (3, 0.75, 3, 0.25), (3, 1, 2, 0.5), (3, 1.5, 1, 0.5), (3, 2, 2, 2),
        (4, 0, 4, 0.5), (4, 0.5, 5, 0.5), (4, 1, 6, 1), (4, 2, 5, 0.5), (4, 2.5, 4, 0.5),
        (4, 3, 3, 1),
        (5, 0, 4, 0.5), (5, 0.5, 3, 0.5), (5, 1, 2, 0.5), (5, 1.5, 3, 0.5), (5, 2, 4, 2),
        (6, 0, 2, 0.5), (6, 0.5, 1, 0.5), (6, 1, 2, 0.5), (6, 1.5, 3, 0.5), (6, 2, 2, 0.5),
        (6, 2.5, 1, 0.5), (6, 3, -1, 1),
        (7, 0, 0, 3), (7, 3, -1, 0.5), (7, 3.5, -2, 0.5),
    ]
    for rep in range(2):
        for bar, b, deg, length in phrase:
            up = 5 if rep == 1 and bar >= 4 else 0  # the second answer an octave higher
            t0 = ((rep * 8 + bar) * 4 + b) * beat + 0.006 * g.standard_normal()
            hz = sy.note_hz(pentatonic(tonic, deg + up))
            note = sy.pluck(hz, min(2.5, length * beat + 1.0), g, bright=1.15, decay=0.9)
            place_circular(x, (0.36 if up == 0 else 0.3) * note, int(t0 * SR))
    # Bass: a walking root-fifth figure on the eighths of beats 1 and 3.
    roots = [0, -1, 2, 1, 0, 3, -1, 0]
    for bar in range(bars):
        r = roots[bar % 8]
        for b, off, amp in ((0, 0, 0.3), (1.5, 3, 0.18), (2, 0, 0.24), (3.5, 2, 0.16)):
            hz = sy.note_hz(pentatonic(tonic - 24, r + off))
            place_circular(x, amp * sy.pluck(hz, 1.4, g, 0.7, 0.7),
                           int((bar * 4 + b) * beat * SR))
    # Percussion: frame drum on 1 and 3 (with a pickup), woodblock on the off-beats.
    for bar in range(bars):
        for b, amp in ((0, 0.5), (2, 0.38), (3.5, 0.2)):
            place_circular(x, amp * sy.drum(0.5, g, 150, 70, 0.12, 0.3),
                           int((bar * 4 + b) * beat * SR))
        for b in (0.5, 1.5, 2.5, 3.5):
            place_circular(x, 0.07 * sy.woodblock(1250 + 60 * g.random(), 0.12, g, 0.03),
                           int((bar * 4 + b) * beat * SR))
        if bar % 4 == 3:
            place_circular(x, 0.1 * sy.woodblock(1700, 0.12, g, 0.03),
                           int((bar * 4 + 3.75) * beat * SR))
    x += 0.035 * drone(n, [(sy.note_hz(43), 1.0), (sy.note_hz(50), 0.5)], g)
    ir = sy.reverb_ir(1.6, g_of(3102), rt60=1.3, bright=0.45)
    x = x + 0.2 * sy.convolve(x, ir, circular=True)
    return finish_loop(x, MUSIC_PEAK_DB, 7000)


# ---------------------------------------------------------------------------------------------
# Writing and checking

EFFECTS = [
    ("btn", fx_btn),
    ("Buybtn", fx_buy),
    ("win", fx_win),
    ("lose", fx_lose),
    ("Huiqi", fx_huiqi),
    ("Kill", fx_kill),
    ("KillPao", fx_kill_pao),
    ("KillXiang", fx_kill_xiang),
    ("KillBoss", fx_kill_boss),
    ("KillDieBoss", fx_kill_die_boss),
    ("KillDieBossMore", fx_kill_die_boss_more),
    ("TipsReadyKillBoss", fx_tips_ready_kill_boss),
    ("MoveEnd", fx_move_end),
]
MUSIC = [("BGsound", music_menu), ("PadBGsound", music_table)]

SOUNDS_DIR = os.path.join(sy.ASSETS, "Sounds")


def halve_rate_circular(x):
    """44.1 kHz to 22.05 kHz for a loop: an ideal band limit in the frequency domain, so the
    result is still exactly periodic."""
    n = len(x)
    X = np.fft.rfft(x)
    m = n // 2
    Y = X[:m // 2 + 1].copy()
    Y[-1] *= 0.0
    return np.fft.irfft(Y, n=m) * (m / n)


def write_pcm16(x, path, rate):
    pcm = np.clip(np.round(x * 32767.0), -32767, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())


def write_music(name, x):
    y = halve_rate_circular(x)
    y = sy.normalise(y, MUSIC_PEAK_DB)
    os.makedirs(SOUNDS_DIR, exist_ok=True)
    ogg = os.path.join(SOUNDS_DIR, name + ".ogg")
    wav = os.path.join(SOUNDS_DIR, name + ".wav")
    if shutil.which("sox"):
        with tempfile.TemporaryDirectory() as tmp:
            src = os.path.join(tmp, name + ".wav")
            write_pcm16(y, src, MUSIC_SR)
            subprocess.run(["sox", "-R", "-D", src, "-C", "4", ogg], check=True)
        if os.path.exists(wav):
            os.remove(wav)
        return ogg
    write_pcm16(y, wav, MUSIC_SR)
    return wav


def read_any(path):
    """Reads a WAV directly, an OGG through sox; returns (samples in -1..1, rate)."""
    if path.endswith(".ogg"):
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "x.wav")
            subprocess.run(["sox", path, "-b", "16", out], check=True)
            return read_any(out)
    with wave.open(path, "rb") as w:
        rate = w.getframerate()
        data = np.frombuffer(w.readframes(w.getnframes()), "<i2").astype(np.float64) / 32768.0
        if w.getnchannels() > 1:
            data = data.reshape(-1, w.getnchannels()).mean(axis=1)
    return data, rate


def check():
    ok = True
    print("%-20s %7s %8s %8s %8s %s" % ("clip", "secs", "peak dB", "rms dB", "KB", "notes"))
    for name, _ in EFFECTS + MUSIC:
        path = None
        for ext in (".ogg", ".wav"):
            p = os.path.join(SOUNDS_DIR, name + ext)
            if os.path.exists(p):
                path = p
        if path is None:
            print("%-20s missing" % name)
            ok = False
            continue
        x, rate = read_any(path)
        peak = np.max(np.abs(x))
        rms = np.sqrt(np.mean(x ** 2))
        notes = []
        if peak >= 0.999:
            notes.append("CLIPS")
            ok = False
        if name in dict(MUSIC):
            # The step across the seam against the signal's own steps: a click would stand out
            # far above the typical step.
            steps = np.abs(np.diff(x))
            seam = abs(x[0] - x[-1])
            p99 = np.percentile(steps, 99)
            notes.append("seam step %.4f (p99 step %.4f)" % (seam, p99))
            if seam > 2 * p99:
                notes.append("SEAM CLICK")
                ok = False
        else:
            ends = max(abs(x[0]), abs(x[-1]))
            if ends > 0.01:
                notes.append("ENDS NOT SILENT")
                ok = False
        print("%-20s %7.2f %8.1f %8.1f %8.0f %s" % (
            name, len(x) / rate, 20 * np.log10(peak + 1e-12), 20 * np.log10(rms + 1e-12),
            os.path.getsize(path) / 1024.0, " ".join(notes)))
    return check_together() and ok


def check_together():
    """The clips that sound at once, over the louder loop at its peak (the worst case): none may
    reach full scale."""
    clips = {}
    for name, _ in EFFECTS + MUSIC:
        for ext in (".ogg", ".wav"):
            p = os.path.join(SOUNDS_DIR, name + ext)
            if os.path.exists(p):
                clips[name] = read_any(p)
    if any(name not in clips for name, _ in MUSIC):
        return False
    music = max(np.max(np.abs(clips[name][0])) for name, _ in MUSIC)
    ok = True
    print("\n%-30s %8s %14s" % ("together", "peak dB", "+ music dB"))
    for what, parts in TOGETHER.items():
        if any(name not in clips for name, _ in parts):
            print("%-30s missing" % what)
            ok = False
            continue
        n = max(int(t * clips[name][1]) + len(clips[name][0]) for name, t in parts)
        y = np.zeros(n)
        for name, t in parts:
            x, rate = clips[name]
            i = int(t * rate)
            y[i:i + len(x)] += x
        peak = np.max(np.abs(y))
        worst = peak + music
        note = "CLIPS" if worst >= 0.999 else ""
        ok = ok and not note
        print("%-30s %8.1f %14.1f %s" % (what, 20 * np.log10(peak), 20 * np.log10(worst), note))
    return ok


def main():
    if "--check" not in sys.argv:
        for name, fn in EFFECTS:
            sy.write_wav(fn() * 10 ** (EFFECT_TRIM_DB / 20.0), "Sounds/" + name)
        for name, fn in MUSIC:
            write_music(name, fn())
    sys.exit(0 if check() else 1)


if __name__ == "__main__":
    main()
