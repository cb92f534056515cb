#!/usr/bin/python3
"""Decode the shipped OGG clips and check them.

    /usr/bin/python3 tools/sound/check.py resources/sound/*.ogg [--png DIR]

For every clip: sample rate, channels, length, sample peak, full-scale
samples (clipping), DC offset and loudness. Effects must start and end at
rest; music loops must have the exact loop length and a seam (last sample
into first) that is no rougher than the music around it. With --png, a
spectrogram and a picture of the seam are written for each clip.
Exits non-zero when a check fails.
"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile
import wave
import zlib

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from synth import SR, integrated_lufs  # noqa: E402

# name -> (channels, min s, max s, exact samples or None)
EXPECT = {
    "0": (1, 0.05, 0.30, None),
    "1": (1, 0.05, 0.30, None),
    "2": (1, 0.80, 2.50, None),
    "bgm0": (2, 20.0, 45.0, 1693440),   # 16 bars at 100 bpm
    "bgm1": (2, 20.0, 45.0, 1411200),   # 12 bars at 90 bpm
}


def decode(path, tmp):
    out = os.path.join(tmp, os.path.basename(path) + ".wav")
    subprocess.run(["oggdec", "--quiet", "-o", out, path], check=True)
    with wave.open(out) as w:
        sr, ch, n = w.getframerate(), w.getnchannels(), w.getnframes()
        raw = np.frombuffer(w.readframes(n), dtype="<i2").reshape(n, ch)
    return sr, raw


def dbfs(v):
    return 20 * np.log10(max(v, 1e-12))


def seam_roughness(x):
    """Compare the loop seam with every other point of the loop.
    Roughness at a point = energy of the second difference over a 1.5 ms
    window (a click or a step shows up as a burst of it). Returns the seam's
    rank among all window positions (0..1) and its ratio to the median."""
    mono = x.mean(axis=1)
    L = len(mono)
    ext = np.concatenate([mono[-2048:], mono, mono[:2048]])
    d2 = ext[2:] - 2 * ext[1:-1] + ext[:-2]
    e = d2 ** 2
    w = int(0.0015 * SR)
    c = np.cumsum(np.concatenate([[0.0], e]))
    win = (c[w:] - c[:-w])               # energy of window starting at i
    # window centred on the seam (between ext index 2048+L-1 and 2048+L)
    seam_i = 2048 + L - 1 - 1 - w // 2
    body = win[2048:2048 + L - w]
    seam = win[seam_i]
    rank = float(np.mean(body < seam))
    return rank, float(seam / np.median(body))


def check(path, png_dir, tmp):
    name = os.path.splitext(os.path.basename(path))[0]
    problems = []
    sr, raw = decode(path, tmp)
    x = raw.astype(np.float64) / 32768.0
    n, ch = x.shape
    dur = n / sr
    peak = float(np.max(np.abs(x)))
    clipped = int(np.sum((raw == 32767) | (raw == -32768)))
    dc = float(np.max(np.abs(x.mean(axis=0))))
    lufs = integrated_lufs(x if ch == 2 else x[:, 0])
    rms = float(np.sqrt(np.mean(x ** 2)))
    line = (f"{name:5s} {dur:7.3f} s  {ch} ch  peak {dbfs(peak):6.2f} dBFS  "
            f"rms {dbfs(rms):6.1f} dBFS  {lufs:6.1f} LUFS  dc {dbfs(dc):6.1f} dBFS  "
            f"clipped {clipped}")

    if sr != SR:
        problems.append(f"sample rate {sr}")
    exp = EXPECT.get(name)
    if exp is None:
        problems.append("no expectations for this clip")
    else:
        ech, lo, hi, exact = exp
        if ch != ech:
            problems.append(f"{ch} channels, want {ech}")
        if not lo <= dur <= hi:
            problems.append(f"length {dur:.3f} s outside {lo}..{hi}")
        if exact is not None and n != exact:
            problems.append(f"{n} samples, the loop is {exact}")
    if clipped:
        problems.append(f"{clipped} full-scale samples")
    if dc > 1e-3:
        problems.append(f"DC offset {dc:.2e}")

    if name.startswith("bgm"):
        if peak > 10 ** (-0.5 / 20):
            problems.append("music peak above -0.5 dBFS")
        if not -17.5 <= lufs <= -12.5:
            problems.append(f"music loudness {lufs:.1f} LUFS")
        jump = float(np.max(np.abs(x[0] - x[-1])))
        typical = float(np.percentile(np.abs(np.diff(x, axis=0)), 99.9))
        rank, ratio = seam_roughness(x)
        line += (f"\n      seam: jump {jump:.4f} (99.9% of steps <= {typical:.4f}), "
                 f"roughness x{ratio:.2f} of median, rougher than {rank * 100:.1f}% of the loop")
        if jump > typical:
            problems.append("seam jump larger than the music's own steps")
        if rank > 0.99:
            problems.append("seam rougher than 99% of the loop")
    else:
        if not -4.0 <= dbfs(peak) <= -2.0:
            problems.append(f"effect peak {dbfs(peak):.2f} dBFS, want about -3")
        edge = float(max(np.max(np.abs(x[:8])), np.max(np.abs(x[-8:]))))
        line += f"\n      edges: max |x| in first/last 8 samples {edge:.4f}"
        if edge > 0.01:
            problems.append("effect does not start/end at rest")

    if png_dir:
        os.makedirs(png_dir, exist_ok=True)
        spectrogram_png(x.mean(axis=1), os.path.join(png_dir, name + "_spec.png"))
        if name.startswith("bgm"):
            seam_png(x, os.path.join(png_dir, name + "_seam.png"))
        else:
            wave_png(x[:, 0], os.path.join(png_dir, name + "_wave.png"))
    return line, problems


# ------------------------------------------------------------ tiny PNGs

def write_png(path, rgb):
    h, w, _ = rgb.shape
    rows = b"".join(b"\x00" + rgb[y].astype(np.uint8).tobytes() for y in range(h))

    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data
                + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        f.write(chunk(b"IEND", b""))


def colormap(v):
    """v in 0..1 -> dark blue, purple, orange, pale yellow."""
    stops = np.array([[0, 0, 8], [40, 10, 90], [150, 30, 110], [235, 110, 40],
                      [255, 240, 170]], dtype=np.float64)
    p = np.clip(v, 0, 1) * (len(stops) - 1)
    i = np.minimum(p.astype(int), len(stops) - 2)
    t = (p - i)[..., None]
    return stops[i] * (1 - t) + stops[i + 1] * t


def spectrogram_png(x, path, height=320, fmax=16000.0):
    nfft = 2048
    width = 1200 if len(x) > 10 * SR else 600
    hop = max(16, (len(x) - nfft) // width) if len(x) > nfft else 16
    xp = np.concatenate([x, np.zeros(nfft)])
    frames = [xp[i:i + nfft] * np.hanning(nfft) for i in range(0, len(x), hop)][:width]
    S = np.abs(np.fft.rfft(np.array(frames), axis=1)).T  # (bins, frames)
    f = np.fft.rfftfreq(nfft, 1.0 / SR)
    # log frequency axis 40 Hz .. fmax
    fy = np.geomspace(40.0, fmax, height)[::-1]
    rows = np.interp(fy, f, np.arange(len(f))).astype(int)
    D = 20 * np.log10(S[rows] + 1e-9)
    D -= D.max()
    img = colormap((D + 90.0) / 90.0)
    # grid lines at 100 Hz, 1 kHz, 10 kHz
    for g in (100.0, 1000.0, 10000.0):
        yy = int(np.argmin(np.abs(fy - g)))
        img[yy, ::4] = [90, 200, 90]
    write_png(path, img)


def draw_trace(img, y, color):
    h, w, _ = img.shape
    ys = np.clip(((1 - y) * 0.5 * (h - 1)).astype(int), 0, h - 1)
    for i in range(w):
        a, b = sorted((ys[i], ys[i - 1] if i else ys[i]))
        img[a:b + 1, i] = color


def wave_png(x, path, w=900, h=240):
    img = np.full((h, w, 3), 250.0)
    img[h // 2, :] = [200, 200, 200]
    idx = np.linspace(0, len(x) - 1, w * 8).astype(int)
    y = x[idx].reshape(w, 8)
    for col in range(w):
        lo, hi = y[col].min(), y[col].max()
        a = int((1 - hi) * 0.5 * (h - 1))
        b = int((1 - lo) * 0.5 * (h - 1))
        img[a:b + 1, col] = [40, 80, 160]
    write_png(path, img)


def seam_png(x, path, ms=25.0, h=300):
    """The last `ms` of the loop followed by its first `ms`, sample by
    sample (2 px per sample), both channels; a red line marks the seam."""
    k = int(ms / 1000 * SR)
    seg = np.concatenate([x[-k:], x[:k]])
    w = 2 * len(seg)
    img = np.full((h, w, 3), 250.0)
    img[h // 2, :] = [210, 210, 210]
    scale = 0.9 / max(float(np.max(np.abs(seg))), 1e-6)
    for c, color in ((0, [40, 80, 160]), (1, [220, 120, 30])):
        draw_trace(img, np.repeat(seg[:, c] * scale, 2), color)
    img[:, 2 * k - 1:2 * k + 1] = [220, 30, 30]
    write_png(path, img)


def main(argv):
    ap = argparse.ArgumentParser(description="check decoded sound clips")
    ap.add_argument("files", nargs="+")
    ap.add_argument("--png", help="write spectrogram and seam PNGs here")
    args = ap.parse_args(argv)
    failed = 0
    with tempfile.TemporaryDirectory() as tmp:
        total = 0
        for path in args.files:
            line, problems = check(path, args.png, tmp)
            size = os.path.getsize(path)
            total += size
            print(f"{line}\n      {size / 1024:.1f} KiB" + "".join(f"\n  FAIL {p}" for p in problems))
            failed += bool(problems)
        print(f"total {total / 1024:.1f} KiB")
        if total > 3 * 1024 * 1024:
            print("FAIL total size above 3 MiB")
            failed += 1
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main(sys.argv[1:])
