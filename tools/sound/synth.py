#!/usr/bin/python3
"""Synthesise the game's sound effects and music loops from scratch.

Everything is made here from sine oscillators, envelopes, seeded noise,
FFT-domain filters and a synthetic reverb impulse; no samples are used.
Every random draw comes from a fixed seed, so two runs give the same WAVs.

    /usr/bin/python3 tools/sound/synth.py --out DIR

writes DIR/0.wav, 1.wav, 2.wav (mono effects) and DIR/bgm0.wav, bgm1.wav
(stereo loops) at 44.1 kHz, 16 bit. tools/sound/build.sh encodes them.

Music loops are rendered as exact whole bars of a whole number of samples.
Notes that ring past the end of the loop are folded back onto its start,
and the reverb and the high-pass are applied as circular convolutions, so
the last sample flows into the first exactly as if the piece had been
playing round and round.
"""

import argparse
import os
import sys
import wave

import numpy as np

SR = 44100
NYQ = SR / 2

EFFECT_PEAK_DBFS = -3.0
MUSIC_TARGET_LUFS = -15.0
MUSIC_PEAK_CEILING_DBFS = -1.5


# ---------------------------------------------------------------- basics

def db(x):
    return 10.0 ** (x / 20.0)


NOTE_PC = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi(name):
    """'C4' -> 60, 'Bb3' -> 58, 'F#5' -> 78."""
    pc = NOTE_PC[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        pc += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + pc


def hz(m):
    return 440.0 * 2.0 ** ((m - 69) / 12.0)


def taxis(n):
    return np.arange(n, dtype=np.float64) / SR


def fade_in(n_total, seconds):
    """Raised-cosine rise from exactly 0 over `seconds`, then 1."""
    env = np.ones(n_total)
    a = max(1, min(n_total, int(seconds * SR)))
    env[:a] = 0.5 - 0.5 * np.cos(np.pi * np.arange(a) / a)
    return env


def fade_out_tail(sig, seconds):
    """Bring the last `seconds` of a signal smoothly to exactly 0."""
    r = max(1, min(len(sig), int(seconds * SR)))
    ramp = 0.5 + 0.5 * np.cos(np.pi * (np.arange(r) + 1) / r)
    sig = sig.copy()
    sig[-r:] *= ramp if sig.ndim == 1 else ramp[:, None]
    return sig


def sine_partials(n, partials, phase_rng=None):
    """Sum of decaying sines. partials: (freq, amp, tau) with tau in s
    (tau None: no decay). Partials at or above 0.45 * SR are dropped, so
    nothing folds back."""
    t = taxis(n)
    out = np.zeros(n)
    for f, a, tau in partials:
        if f <= 0 or f >= 0.45 * SR or a == 0:
            continue
        ph = 0.0 if phase_rng is None else phase_rng.uniform(0, 2 * np.pi)
        s = np.sin(2 * np.pi * f * t + ph)
        if tau is not None:
            s *= np.exp(-t / tau)
        out += a * s
    return out


def band_noise(n, rng, lo=None, hi=None, order=2):
    """White noise shaped by Butterworth-like magnitude curves in the
    frequency domain (zero phase). The result is normalised to unit RMS."""
    pad = n + 4096
    x = rng.standard_normal(pad)
    X = np.fft.rfft(x)
    f = np.fft.rfftfreq(pad, 1.0 / SR)
    H = np.ones_like(f)
    if hi is not None:
        H /= np.sqrt(1.0 + (f / hi) ** (2 * order))
    if lo is not None:
        fs = np.maximum(f, 1e-3)
        H /= np.sqrt(1.0 + (lo / fs) ** (2 * order))
    y = np.fft.irfft(X * H, pad)[2048:2048 + n]
    rms = np.sqrt(np.mean(y ** 2)) or 1.0
    return y / rms


def pan_gains(pan):
    """Equal-power pan, -1 left .. +1 right."""
    ang = (pan + 1.0) * np.pi / 4.0
    return np.cos(ang), np.sin(ang)


# ------------------------------------------------------------ instruments

def marimba(f, vel=1.0, hardness=1.0, rng=None):
    """Soft-mallet bar: fundamental plus the bar's tuned 4th and ~10th
    modes, which die away much faster, and a tiny mallet tick."""
    tau = float(np.clip(0.30 * (440.0 / f) ** 0.6, 0.10, 0.9))
    length = min(6.0 * tau, 3.0) + 0.03
    n = int(length * SR)
    sig = sine_partials(n, [
        (f, 1.0, tau),
        (f * 3.93, 0.22 * hardness, tau * 0.18),
        (f * 9.8, 0.05 * hardness, tau * 0.06),
    ])
    if rng is not None:
        k = int(0.004 * SR)
        tick = band_noise(k, rng, lo=300, hi=2500) * np.exp(-taxis(k) / 0.0012)
        sig[:k] += 0.03 * hardness * tick
    sig *= fade_in(n, 0.0015)
    return fade_out_tail(vel * sig, 0.03)


def pluck(f, vel=1.0, tone=1.0):
    """Nylon-ish string: harmonic series with the upper harmonics decaying
    faster (as on a real string), plucked off-centre, gently low-passed."""
    tau1 = float(np.clip(0.75 * (220.0 / f) ** 0.35, 0.25, 1.2))
    length = min(5.0 * tau1, 3.5) + 0.04
    n = int(length * SR)
    parts = []
    for h in range(1, 16):
        fh = f * h
        if fh > 9000:
            break
        a = abs(np.sin(h * np.pi * 0.22)) / h ** 1.1
        a /= 1.0 + (fh / (2200.0 * tone)) ** 2
        parts.append((fh, a, tau1 / (1.0 + 0.05 * h * h)))
    sig = sine_partials(n, parts)
    sig *= fade_in(n, 0.002)
    return fade_out_tail(vel * sig / 0.9, 0.04)


def epiano(f, vel=1.0, dur=1.0):
    """Soft electric piano: two-operator FM (1:1) whose brightness fades
    quickly, plus a faint decaying tine an octave and a fifth up."""
    tau = float(np.clip(1.1 * (330.0 / f) ** 0.4, 0.4, 1.6))
    release = 0.25
    length = min(dur, 5.0 * tau) + release
    n = int(length * SR)
    t = taxis(n)
    index = (0.9 + 0.8 * vel) * np.exp(-t / 0.28) + 0.15
    mod = np.sin(2 * np.pi * f * t)
    sig = np.sin(2 * np.pi * f * t + index * mod) * np.exp(-t / tau)
    if f * 3 < 0.4 * SR:
        sig += 0.06 * np.sin(2 * np.pi * 3 * f * t) * np.exp(-t / 0.08)
    env = fade_in(n, 0.003)
    hold = int(min(dur, 5.0 * tau) * SR)
    r = n - hold
    env[hold:] *= 0.5 + 0.5 * np.cos(np.pi * (np.arange(r) + 1) / r)
    return vel * sig * env


def bell(f, vel=1.0):
    """Small glockenspiel-like bell: inharmonic partials, soft strike."""
    tau = float(np.clip(0.55 * (1000.0 / f) ** 0.3, 0.2, 0.9))
    n = int((5.0 * tau + 0.03) * SR)
    sig = sine_partials(n, [
        (f, 1.0, tau),
        (f * 2.76, 0.28, tau * 0.35),
        (f * 5.40, 0.10, tau * 0.15),
        (f * 8.93, 0.04, tau * 0.08),
    ])
    sig *= fade_in(n, 0.001)
    return fade_out_tail(vel * sig, 0.03)


def bass(f, vel=1.0, dur=0.5):
    """Round bass: sine with a little 2nd and 3rd harmonic so it still
    reads on small speakers; soft pluck then a sustained hum."""
    release = 0.08
    n = int((dur + release) * SR)
    t = taxis(n)
    body = 0.55 + 0.45 * np.exp(-t / 0.25)
    sig = (np.sin(2 * np.pi * f * t)
           + 0.32 * np.sin(2 * np.pi * 2 * f * t) * np.exp(-t / 0.35)
           + 0.10 * np.sin(2 * np.pi * 3 * f * t) * np.exp(-t / 0.18)) * body
    env = fade_in(n, 0.006)
    hold = int(dur * SR)
    r = n - hold
    env[hold:] *= 0.5 + 0.5 * np.cos(np.pi * (np.arange(r) + 1) / r)
    return vel * sig * env


def pad(freqs, dur, rng, attack=0.7, release=1.1, cutoff=1400.0):
    """Warm pad: each chord tone is three slightly detuned band-limited
    saw-like voices (additive, so nothing aliases), darkened by a gentle
    low-pass slope. Returns stereo (n, 2): the voices get different
    phases and detune per side for width."""
    n = int((dur + release) * SR)
    t = taxis(n)
    out = np.zeros((n, 2))
    for f0 in freqs:
        for ch in range(2):
            for cents in (-7.0, 0.0, 7.0):
                c = cents if ch == 0 else -cents
                f = f0 * 2.0 ** (c / 1200.0)
                for h in range(1, 40):
                    fh = f * h
                    if fh > 4.0 * cutoff or fh > 0.4 * SR:
                        break
                    a = (1.0 / h) / (1.0 + (fh / cutoff) ** 2)
                    ph = rng.uniform(0, 2 * np.pi)
                    out[:, ch] += a * np.sin(2 * np.pi * fh * t + ph)
    # slow breathing so the pad is not static
    lfo_ph = rng.uniform(0, 2 * np.pi)
    out *= (0.9 + 0.1 * np.sin(2 * np.pi * 0.23 * t + lfo_ph))[:, None]
    env = fade_in(n, attack)
    hold = int(dur * SR)
    r = n - hold
    env[hold:] *= 0.5 + 0.5 * np.cos(np.pi * (np.arange(r) + 1) / r)
    return out * env[:, None] / (3.0 * len(freqs))


def kick(vel=1.0):
    """Soft felt kick: a sine swept 120 -> 48 Hz, no click."""
    n = int(0.42 * SR)
    t = taxis(n)
    f = 48.0 + 72.0 * np.exp(-t / 0.035)
    phase = 2 * np.pi * np.cumsum(f) / SR
    phase -= phase[0]
    sig = np.sin(phase) * np.exp(-t / 0.11)
    sig *= fade_in(n, 0.002)
    return fade_out_tail(vel * sig, 0.05)


def shaker(rng, vel=1.0):
    n = int(0.10 * SR)
    t = taxis(n)
    sig = band_noise(n, rng, lo=4500, hi=10000, order=2)
    env = fade_in(n, 0.008) * np.exp(-np.maximum(t - 0.008, 0) / 0.022)
    return fade_out_tail(vel * sig * env, 0.02)


def brush(rng, vel=1.0):
    """Brushed snare: soft band of noise with a faint drum-head tone."""
    n = int(0.22 * SR)
    t = taxis(n)
    noise = band_noise(n, rng, lo=900, hi=6000, order=2)
    env = fade_in(n, 0.003) * np.exp(-t / 0.06)
    tone = np.sin(2 * np.pi * 185.0 * t) * np.exp(-t / 0.035)
    sig = 0.8 * noise * env + 0.5 * tone * fade_in(n, 0.002)
    return fade_out_tail(vel * sig, 0.04)


def woodblock(vel=1.0, f=820.0):
    n = int(0.12 * SR)
    sig = sine_partials(n, [(f, 1.0, 0.030), (f * 2.76, 0.25, 0.010),
                            (f * 5.4, 0.06, 0.004)])
    sig *= fade_in(n, 0.0008)
    return fade_out_tail(vel * sig, 0.02)


# ----------------------------------------------------------------- reverb

def reverb_ir(rng, rt60=1.8, length=2.8, predelay=0.014):
    """Synthetic room: exponentially decaying noise in four bands, highs
    dying faster, a soft build-up and a few early reflections. Stereo
    (two independent noise draws), each channel normalised to unit
    energy."""
    n = int(length * SR)
    t = taxis(n)
    f = np.fft.rfftfreq(n, 1.0 / SR)
    edges = [(0, 400), (400, 2000), (2000, 6000), (6000, NYQ + 1)]
    rts = [rt60 * 1.1, rt60, rt60 * 0.7, rt60 * 0.4]
    ir = np.zeros((n, 2))
    for ch in range(2):
        x = np.fft.rfft(rng.standard_normal(n))
        acc = np.zeros(n)
        for (lo, hi), rt in zip(edges, rts):
            # smooth band masks that sum to one
            m_lo = 1.0 / (1.0 + (lo / np.maximum(f, 1e-3)) ** 8) if lo > 0 else 1.0
            m_hi = 1.0 / (1.0 + (f / hi) ** 8)
            band = np.fft.irfft(x * m_lo * m_hi, n)
            acc += band * np.exp(-6.91 * t / rt)
        acc *= fade_in(n, 0.03)
        acc = fade_out_tail(acc, 0.2)
        for dly, g in ((0.007, 0.5), (0.013, -0.35), (0.021, 0.28), (0.029, -0.2)):
            k = int((dly + 0.003 * ch) * SR)
            acc[k] += g * np.sqrt(np.mean(acc[:int(0.1 * SR)] ** 2)) * 40
        d = int(predelay * SR)
        acc = np.concatenate([np.zeros(d), acc[:n - d]])
        ir[:, ch] = acc / np.sqrt(np.sum(acc ** 2))
    return ir


def circular_convolve(x, h):
    """x (n,), h (m,) with m <= n: y[k] = sum_j h[j] x[(k - j) mod n]."""
    n = len(x)
    return np.fft.irfft(np.fft.rfft(x) * np.fft.rfft(h, n), n)


def linear_convolve(x, h):
    n = len(x) + len(h) - 1
    return np.fft.irfft(np.fft.rfft(x, n) * np.fft.rfft(h, n), n)


def circular_highpass(x, fc=25.0):
    """Zero-phase 2nd-order-like high-pass on a periodic signal; removes DC
    exactly (bin 0 becomes 0)."""
    n = len(x)
    f = np.fft.rfftfreq(n, 1.0 / SR)
    H = 1.0 / np.sqrt(1.0 + (fc / np.maximum(f, 1e-6)) ** 4)
    H[0] = 0.0
    return np.fft.irfft(np.fft.rfft(x, axis=0) * H[:, None] if x.ndim == 2
                        else np.fft.rfft(x) * H, n, axis=0)


# --------------------------------------------------------------- loudness

def _biquad_response(b, a, f):
    z = np.exp(-2j * np.pi * f / SR)
    return (b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z)


def k_weight_power(f):
    """|H|^2 of the ITU-R BS.1770 K-weighting (shelf + high-pass)."""
    G, Q, fc = 3.99984385397, 0.7071752369554193, 1681.9744509555319
    A = 10 ** (G / 40.0)
    w0 = 2 * np.pi * fc / SR
    al = np.sin(w0) / (2 * Q)
    c = np.cos(w0)
    b = [A * ((A + 1) + (A - 1) * c + 2 * np.sqrt(A) * al),
         -2 * A * ((A - 1) + (A + 1) * c),
         A * ((A + 1) + (A - 1) * c - 2 * np.sqrt(A) * al)]
    a = [(A + 1) - (A - 1) * c + 2 * np.sqrt(A) * al,
         2 * ((A - 1) - (A + 1) * c),
         (A + 1) - (A - 1) * c - 2 * np.sqrt(A) * al]
    h1 = _biquad_response(b, a, f)
    Q2, fc2 = 0.5003270373253953, 38.13547087613982
    w0 = 2 * np.pi * fc2 / SR
    al = np.sin(w0) / (2 * Q2)
    c = np.cos(w0)
    b = [(1 + c) / 2, -(1 + c), (1 + c) / 2]
    a = [1 + al, -2 * c, 1 - al]
    h2 = _biquad_response(b, a, f)
    return np.abs(h1 * h2) ** 2


def integrated_lufs(x):
    """Gated integrated loudness (BS.1770-4 style) of mono (n,) or
    stereo (n, 2) float audio. The K-weighting is applied as a magnitude
    response in the frequency domain, which is exact for block energies
    up to negligible phase effects."""
    if x.ndim == 1:
        x = x[:, None]
    n = len(x)
    pad = n + SR
    f = np.fft.rfftfreq(pad, 1.0 / SR)
    Hk = np.sqrt(k_weight_power(f))
    y = np.fft.irfft(np.fft.rfft(x, pad, axis=0) * Hk[:, None], pad, axis=0)[:n]
    blk, hop = int(0.4 * SR), int(0.1 * SR)
    if n < blk:
        y = np.concatenate([y, np.zeros((blk - n, y.shape[1]))])
        n = blk
    starts = range(0, n - blk + 1, hop)
    z = np.array([np.sum(np.mean(y[s:s + blk] ** 2, axis=0)) for s in starts])
    lk = -0.691 + 10 * np.log10(np.maximum(z, 1e-20))
    z1 = z[lk > -70.0]
    if len(z1) == 0:
        return -np.inf
    rel = -0.691 + 10 * np.log10(np.mean(z1)) - 10.0
    z2 = z[(lk > -70.0) & (lk > rel)]
    return -0.691 + 10 * np.log10(np.mean(z2))


def true_peak(x, circular):
    """Peak after 4x band-limited oversampling (approximates true peak)."""
    if x.ndim == 1:
        x = x[:, None]
    n = len(x)
    src = x if circular else np.concatenate([x, np.zeros((1024, x.shape[1]))])
    m = len(src)
    X = np.fft.rfft(src, axis=0)
    up = np.fft.irfft(X, 4 * m, axis=0) * 4
    return float(np.max(np.abs(up)))


# ---------------------------------------------------------------- output

def write_wav(path, x, seed):
    """16-bit PCM with seeded TPDF dither."""
    rng = np.random.default_rng(seed)
    if x.ndim == 1:
        x = x[:, None]
    dither = (rng.uniform(-0.5, 0.5, x.shape) + rng.uniform(-0.5, 0.5, x.shape))
    q = np.clip(np.round(x * 32767.0 + dither), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(x.shape[1])
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(q.tobytes())


# ---------------------------------------------------------------- effects

def finish_effect(sig):
    """Remove DC with a high-pass on the padded clip, fade the ends to
    exactly zero and scale the peak to EFFECT_PEAK_DBFS."""
    n = len(sig)
    pad = n + 8192
    f = np.fft.rfftfreq(pad, 1.0 / SR)
    H = 1.0 / np.sqrt(1.0 + (30.0 / np.maximum(f, 1e-6)) ** 4)
    H[0] = 0.0
    y = np.fft.irfft(np.fft.rfft(sig, pad) * H, pad)[:n]
    y *= fade_in(n, 0.0005)
    y = fade_out_tail(y, 0.015)
    y -= np.linspace(y[0], y[-1], n)  # both are ~0 already; make them exact
    peak = max(np.max(np.abs(y)), true_peak(y, circular=False))
    return y * db(EFFECT_PEAK_DBFS) / peak


def effect_click1():
    """Soft pop: a short sine that drops quickly in pitch, with a hint of
    second harmonic and a tiny filtered-noise tick for definition."""
    rng = np.random.default_rng(101)
    n = int(0.11 * SR)
    t = taxis(n)
    f = 760.0 + 760.0 * np.exp(-t / 0.010)
    ph = 2 * np.pi * np.cumsum(f) / SR
    ph -= ph[0]
    amp = np.exp(-t / 0.022)
    sig = (np.sin(ph) + 0.12 * np.sin(2 * ph) * np.exp(-t / 0.01)) * amp
    k = int(0.003 * SR)
    tick = band_noise(k, rng, lo=1500, hi=6000) * np.exp(-taxis(k) / 0.0008)
    sig[:k] += 0.10 * tick
    sig *= fade_in(n, 0.0007)
    return finish_effect(sig)


def effect_click2():
    """Wooden tock: rounder and lower than the pop, for secondary buttons."""
    rng = np.random.default_rng(102)
    n = int(0.13 * SR)
    f0 = 540.0
    sig = sine_partials(n, [(f0, 1.0, 0.040), (f0 * 2.76, 0.32, 0.014),
                            (f0 * 5.40, 0.10, 0.005)])
    k = int(0.0025 * SR)
    tick = band_noise(k, rng, lo=800, hi=4500) * np.exp(-taxis(k) / 0.0007)
    sig[:k] += 0.08 * tick
    sig *= fade_in(n, 0.0008)
    return finish_effect(sig)


def effect_win():
    """Bright little jingle: a quick rising C-major arpeggio landing on a
    bell chord, a few sparkles on top, a warm low note beneath and a
    touch of room."""
    rng = np.random.default_rng(103)
    n = int(1.9 * SR)
    dry = np.zeros(n + 4 * SR)

    def put(sig, at, gain):
        s = int(at * SR)
        dry[s:s + len(sig)] += gain * sig

    def mallet_bell(name, vel):
        f = hz(midi(name))
        # between marimba and bell: harmonic 2nd partial, small inharmonic shimmer
        tau = float(np.clip(0.45 * (600.0 / f) ** 0.3, 0.2, 0.8))
        m = int((5 * tau + 0.03) * SR)
        s = sine_partials(m, [(f, 1.0, tau), (2 * f, 0.30, tau * 0.4),
                              (3 * f, 0.10, tau * 0.2), (4.2 * f, 0.05, tau * 0.1)])
        s *= fade_in(m, 0.0012)
        return fade_out_tail(vel * s, 0.03)

    step = 0.075
    for i, (name, vel) in enumerate([("C5", 0.55), ("E5", 0.62), ("G5", 0.70), ("C6", 0.78)]):
        put(mallet_bell(name, vel), i * step, 1.0)
    hit = 4 * step + 0.02
    for name, vel in (("E6", 0.55), ("G6", 0.50), ("C7", 0.35), ("C6", 0.45), ("G5", 0.35)):
        put(mallet_bell(name, vel), hit + rng.uniform(0.0, 0.006), 1.0)
    put(bass(hz(midi("C3")), 0.8, 0.9) * np.exp(-taxis(int(0.98 * SR)) / 0.5), hit, 0.5)
    put(marimba(hz(midi("C4")), 0.6), hit, 0.6)
    for i, name in enumerate(("G7", "E7", "C7", "G6")):
        put(bell(hz(midi(name)), 0.16 - 0.025 * i), hit + 0.10 + 0.085 * i + rng.uniform(0, 0.01), 1.0)

    ir = reverb_ir(np.random.default_rng(104), rt60=1.1, length=1.6)[:, 0]
    wet = linear_convolve(dry, ir)[:len(dry)]
    mix = dry + 0.22 * wet
    mix = mix[:n]
    t = taxis(n)
    # let it ring, then close smoothly well before the end of the clip
    mix *= np.where(t > 1.45, 0.5 + 0.5 * np.cos(np.pi * np.clip((t - 1.45) / 0.4, 0, 1)), 1.0)
    return finish_effect(mix)


# ------------------------------------------------------------------ music

class Loop:
    """A stereo loop of `bars` bars of 4/4 at `bpm`; events are placed in
    beats and may ring past the end, where they are folded onto the start."""

    TAIL = 6 * SR

    def __init__(self, bpm, bars, seed):
        self.beat = 60.0 / bpm
        spb = self.beat * SR
        if abs(spb - round(spb)) > 1e-9:
            raise ValueError("tempo must give a whole number of samples per beat")
        self.spb = int(round(spb))
        self.n = self.spb * 4 * bars
        self.bars = bars
        self.rng = np.random.default_rng(seed)
        self.buses = {}

    def bus(self, name):
        if name not in self.buses:
            self.buses[name] = np.zeros((self.n + self.TAIL, 2))
        return self.buses[name]

    def add(self, bus, sig, beat, gain=1.0, pan=0.0, jitter=0.004):
        start = int(round(beat * self.spb + self.rng.normal(0, jitter) * SR))
        # an event just before the downbeat of bar 1 belongs to the end of the loop
        start %= self.n
        b = self.bus(bus)
        if start + len(sig) > len(b):
            raise ValueError(f"event of {len(sig) / SR:.2f} s rings past the fold-back tail")
        if sig.ndim == 1:
            gl, gr = pan_gains(pan)
            b[start:start + len(sig), 0] += gain * gl * sig
            b[start:start + len(sig), 1] += gain * gr * sig
        else:
            b[start:start + len(sig)] += gain * sig

    def vel(self, v, spread=0.07):
        return float(v * (1.0 + self.rng.normal(0, spread)))

    def folded(self, bus):
        b = self.buses[bus]
        out = b[:self.n].copy()
        out[:self.TAIL] += b[self.n:]
        return out

    def mix(self, sends, reverb):
        """sends: bus name -> (level, reverb send). Returns the periodic
        stereo mix with a circular reverb."""
        dry = np.zeros((self.n, 2))
        send = np.zeros(self.n)
        for name, (level, rsend) in sends.items():
            if name not in self.buses:
                continue
            x = self.folded(name) * level
            dry += x
            send += rsend * 0.5 * (x[:, 0] + x[:, 1])
        wet = np.stack([circular_convolve(send, reverb[:, 0]),
                        circular_convolve(send, reverb[:, 1])], axis=1)
        return dry + wet


def master_loop(x):
    """High-pass (exactly periodic, so DC is gone and the seam untouched),
    then scale to the loudness target, backing off if the peak would pass
    the ceiling."""
    x = circular_highpass(x, 25.0)
    gain = db(MUSIC_TARGET_LUFS - integrated_lufs(x))
    tp = true_peak(x * gain, circular=True)
    ceiling = db(MUSIC_PEAK_CEILING_DBFS)
    if tp > ceiling:
        gain *= ceiling / tp
    return x * gain


def root_in_bass_range(name, lo=40, hi=51):
    m = midi(name)
    while m > hi:
        m -= 12
    while m < lo:
        m += 12
    return m


def parse_line(text):
    """'E5:2 G5:2 r:2' -> [(beat_offset, beats, name-or-None)] in eighths."""
    out, pos = [], 0.0
    for tok in text.split():
        name, dur = tok.split(":")
        d = float(dur) / 2.0
        out.append((pos, d, None if name == "r" else name))
        pos += d
    return out


def check_bar(line, beats=4.0):
    total = sum(d for _, d, _ in line)
    if abs(total - beats) > 1e-9:
        raise ValueError(f"bar has {total} beats: {line}")


# Chords: (bass root, pad voicing, three accompaniment tones low to high)
CHORDS = {
    "C":   ("C", ["G3", "C4", "E4"], ["C4", "E4", "G4"]),
    "Am":  ("A", ["A3", "C4", "E4"], ["A3", "C4", "E4"]),
    "F":   ("F", ["A3", "C4", "F4"], ["F3", "A3", "C4"]),
    "G":   ("G", ["B3", "D4", "G4"], ["G3", "B3", "D4"]),
    "Em":  ("E", ["B3", "E4", "G4"], ["E4", "G4", "B4"]),
    "Dm7": ("D", ["A3", "C4", "D4", "F4"], ["D4", "F4", "A4"]),
    "Dm":  ("D", ["A3", "D4", "F4"], ["D4", "F4", "A4"]),
    "Bb":  ("Bb", ["Bb3", "D4", "F4"], ["Bb3", "D4", "F4"]),
    "Gm7": ("G", ["G3", "Bb3", "D4", "F4"], ["G3", "Bb3", "D4"]),
}

PLUCK_TONES = {  # bgm1 guitar arpeggio: root, fifth, octave, tenth
    "F": ["F3", "C4", "F4", "A4"], "Dm": ["D3", "A3", "D4", "F4"],
    "Bb": ["Bb2", "F3", "Bb3", "D4"], "C": ["C3", "G3", "C4", "E4"],
    "Am": ["A2", "E3", "A3", "C4"], "Gm7": ["G2", "D3", "F3", "Bb3"],
}


def music_bgm0():
    """'Morning drive': C major, 100 bpm, 16 bars (38.4 s). Marimba tune
    over a soft alberti marimba, warm pad, round bass; shaker throughout,
    felt kick and brushes from bar 5."""
    song = Loop(bpm=100, bars=16, seed=200)
    chords = ["C", "Am", "F", "G", "C", "Em", "F", "G",
              "Am", "F", "C", "G", "F", "Em", "Dm7", "G"]
    melody = [
        "E5:2 G5:2 C6:3 B5:1", "A5:3 G5:1 E5:4", "F5:2 A5:2 C6:2 A5:2", "G5:6 r:2",
        "E5:2 G5:2 C6:3 D6:1", "E6:4 D6:2 B5:2", "C6:2 A5:2 F5:2 A5:2", "G5:3 A5:1 B5:2 D6:2",
        "C6:4 B5:2 A5:2", "A5:4 G5:2 F5:2", "E5:2 G5:2 C6:2 E6:2", "D6:6 r:2",
        "C6:3 A5:1 F5:2 A5:2", "B5:3 G5:1 E5:2 G5:2", "A5:3 C6:1 A5:2 F5:2", "G5:4 r:2 D5:2",
    ]
    pad_rng = np.random.default_rng(201)
    pad_cache = {}
    drum_rng = np.random.default_rng(202)
    mallet_rng = np.random.default_rng(203)
    for bar, (ch, mel) in enumerate(zip(chords, melody)):
        b0 = bar * 4.0
        root, voicing, arp = CHORDS[ch]
        # melody
        line = parse_line(mel)
        check_bar(line)
        for off, d, name in line:
            if name:
                accent = 1.0 if off in (0.0, 2.0) else 0.85
                song.add("lead", marimba(hz(midi(name)), song.vel(0.62 * accent), 1.0, mallet_rng),
                         b0 + off, pan=-0.12)
        # alberti accompaniment: low, high, middle, high
        for i, idx in enumerate([0, 2, 1, 2, 0, 2, 1, 2]):
            v = 0.30 if i % 2 == 0 else 0.22
            song.add("acc", marimba(hz(midi(arp[idx])), song.vel(v), 0.6, mallet_rng),
                     b0 + 0.5 * i, pan=0.35)
        # pad, one sustained chord per bar, overlapping into the next
        if ch not in pad_cache:
            pad_cache[ch] = pad([hz(midi(x)) for x in voicing], 4 * song.beat + 0.25, pad_rng)
        song.add("pad", pad_cache[ch], b0 - 0.15, jitter=0.0)
        # bass: root . . root | fifth . . root
        r = root_in_bass_range(root + "3")
        for off, d, m, v in ((0.0, 1.4, r, 0.9), (1.5, 0.45, r, 0.6),
                             (2.0, 1.4, r + 7, 0.75), (3.5, 0.45, r, 0.55)):
            song.add("bass", bass(hz(m), song.vel(v, 0.04), d * song.beat), b0 + off)
        # percussion
        for i in range(8):
            v = (0.55, 0.95, 0.6, 0.85)[i % 4]
            song.add("shaker", shaker(drum_rng, song.vel(v, 0.12)), b0 + 0.5 * i, pan=0.4)
        if bar >= 4:
            song.add("kick", kick(song.vel(1.0, 0.03)), b0)
            song.add("kick", kick(song.vel(0.7, 0.03)), b0 + 2.0)
            song.add("brush", brush(drum_rng, song.vel(0.8, 0.08)), b0 + 1.0, pan=-0.2)
            song.add("brush", brush(drum_rng, song.vel(0.8, 0.08)), b0 + 3.0, pan=-0.2)
        if bar % 4 == 3:
            song.add("perc", woodblock(0.5, 900.0), b0 + 3.5, pan=0.5)
    ir = reverb_ir(np.random.default_rng(204), rt60=1.7)
    x = song.mix({
        "lead": (0.55, 0.30), "acc": (0.38, 0.30), "pad": (0.50, 0.45),
        "bass": (0.42, 0.05), "shaker": (0.045, 0.15), "kick": (0.40, 0.0),
        "brush": (0.07, 0.20), "perc": (0.20, 0.30),
    }, ir)
    return master_loop(x)


def music_bgm1():
    """'Garden lane': F major, 90 bpm, 12 bars (32 s). Soft electric-piano
    tune over a nylon-string arpeggio, pad and bass; gentle swung shaker,
    a felt kick and brushes; a bell doubles the tune in the last phrase."""
    song = Loop(bpm=90, bars=12, seed=300)
    chords = ["F", "Dm", "Bb", "C", "F", "Am", "Bb", "C", "Dm", "Bb", "Gm7", "C"]
    melody = [
        "A4:2 C5:2 F5:3 E5:1", "D5:3 C5:1 A4:4", "Bb4:2 D5:2 F5:2 D5:2", "C5:4 E5:2 G5:2",
        "A5:3 G5:1 F5:2 C5:2", "E5:3 F5:1 E5:2 C5:2", "D5:2 F5:2 Bb5:3 A5:1", "G5:6 r:2",
        "F5:3 E5:1 D5:2 A4:2", "Bb4:2 D5:2 F5:4", "G5:3 F5:1 D5:2 Bb4:2", "C5:4 r:2 G4:2",
    ]
    pad_rng = np.random.default_rng(301)
    pad_cache = {}
    drum_rng = np.random.default_rng(302)
    swing = 0.08  # of a beat, on the off-beat eighths
    for bar, (ch, mel) in enumerate(zip(chords, melody)):
        b0 = bar * 4.0
        root, voicing, _ = CHORDS[ch]
        line = parse_line(mel)
        check_bar(line)
        for off, d, name in line:
            if name:
                f = hz(midi(name))
                dly = swing if (off * 2) % 2 == 1 else 0.0
                song.add("lead", epiano(f, song.vel(0.7), d * song.beat * 0.95), b0 + off + dly, pan=-0.1)
                if bar >= 8:
                    song.add("bell", bell(2 * f, song.vel(0.5)), b0 + off + dly, pan=0.25)
        tones = PLUCK_TONES[ch]
        for i, idx in enumerate([0, 1, 2, 3, 2, 1, 2, 3]):
            dly = swing if i % 2 else 0.0
            v = 0.55 if i == 0 else (0.42 if i % 2 == 0 else 0.34)
            song.add("acc", pluck(hz(midi(tones[idx])), song.vel(v)), b0 + 0.5 * i + dly, pan=0.3)
        if ch not in pad_cache:
            pad_cache[ch] = pad([hz(midi(x)) for x in voicing], 4 * song.beat + 0.25, pad_rng,
                                attack=0.9, cutoff=1100.0)
        song.add("pad", pad_cache[ch], b0 - 0.15, jitter=0.0)
        r = root_in_bass_range(root + "3")
        for off, d, m, v in ((0.0, 2.4, r, 0.9), (2.5, 0.45, r, 0.55), (3.0, 0.9, r + 7, 0.7)):
            song.add("bass", bass(hz(m), song.vel(v, 0.04), d * song.beat), b0 + off)
        for i in range(8):
            dly = swing if i % 2 else 0.0
            v = (0.5, 0.85, 0.55, 0.8)[i % 4]
            song.add("shaker", shaker(drum_rng, song.vel(v, 0.12)), b0 + 0.5 * i + dly, pan=0.45)
        song.add("kick", kick(song.vel(0.9, 0.03)), b0)
        song.add("kick", kick(song.vel(0.55, 0.03)), b0 + 2.5 + swing)
        song.add("brush", brush(drum_rng, song.vel(0.6, 0.08)), b0 + 1.0, pan=-0.25)
        song.add("brush", brush(drum_rng, song.vel(0.6, 0.08)), b0 + 3.0, pan=-0.25)
    ir = reverb_ir(np.random.default_rng(304), rt60=2.0)
    x = song.mix({
        "lead": (0.50, 0.32), "bell": (0.10, 0.45), "acc": (0.34, 0.25),
        "pad": (0.45, 0.45), "bass": (0.40, 0.05), "shaker": (0.035, 0.15),
        "kick": (0.34, 0.0), "brush": (0.06, 0.20),
    }, ir)
    return master_loop(x)


CLIPS = {
    "0": effect_click1,
    "1": effect_click2,
    "2": effect_win,
    "bgm0": music_bgm0,
    "bgm1": music_bgm1,
}


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", required=True, help="folder for the WAV files")
    ap.add_argument("clips", nargs="*", help="clip names (default: all)")
    args = ap.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    names = args.clips or list(CLIPS)
    for name in names:
        if name not in CLIPS:
            sys.exit(f"unknown clip {name!r}; known: {', '.join(CLIPS)}")
        x = CLIPS[name]()
        write_wav(os.path.join(args.out, name + ".wav"), x, seed=900 + list(CLIPS).index(name))
        lufs = integrated_lufs(x)
        print(f"{name}: {len(x) / SR:.3f} s, {x.shape[1] if x.ndim == 2 else 1} ch, "
              f"peak {20 * np.log10(np.max(np.abs(x))):.2f} dBFS, {lufs:.1f} LUFS "
              f"({len(x)} samples)")


if __name__ == "__main__":
    main(sys.argv[1:])
