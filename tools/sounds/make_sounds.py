#!/usr/bin/env python3
"""Writes the program's short sounds into a folder (default: ./media).

  user_online.velmora  the attention sound of a window shake: two rising tones
  hatir.wav            the chime of a message popup: two tones, the second longer

Both are 16-bit mono PCM WAV files at 22050 Hz, synthesised here from sine tones, so the
installation carries no audio of anyone else's making. media/hatir.wav in the source tree is
this script's output (tests/scripts/check-sounds holds both files to what they are today).
"""
import math
import os
import struct
import sys
import wave

RATE = 22050


def tone(freq, seconds, volume=0.5, harmonics=(1.0, 0.25, 0.1)):
    n = int(RATE * seconds)
    fade = max(1, int(RATE * 0.012))
    out = []
    for i in range(n):
        t = i / RATE
        v = sum(a * math.sin(2 * math.pi * freq * (k + 1) * t) for k, a in enumerate(harmonics))
        v /= sum(harmonics)
        # a short attack, then an exponential decay to the end
        env = min(1.0, i / fade) * math.exp(-3.0 * i / n) * min(1.0, (n - i) / fade)
        out.append(v * env * volume)
    return out


def chime_tone(freq, seconds, volume=0.45):
    # quick attack, exponential decay, a soft octave above; already in 16-bit steps
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, i / (RATE * 0.005)) * math.exp(-4.0 * t / seconds)
        s = math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t)
        out.append(int(max(-1.0, min(1.0, volume * env * s / 1.3)) * 32767) / 32767)
    return out


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "media"
    os.makedirs(folder, exist_ok=True)
    write(os.path.join(folder, "user_online.velmora"),
          tone(660, 0.14) + silence(0.03) + tone(880, 0.22))
    write(os.path.join(folder, "hatir.wav"), chime_tone(880.0, 0.18) + chime_tone(1174.7, 0.32))


if __name__ == "__main__":
    main()
