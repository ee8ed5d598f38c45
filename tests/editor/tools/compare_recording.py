#!/usr/bin/env python3
"""Compares the two channels of a recording: channel 1 the signal fed to the program,
channel 2 what the program gave back. Passes when the output is not silent, carries the
same tone (zero crossings within 2 %) and sits at the expected level relative to the input.

    compare_recording.py FILE EXPECTED_GAIN_DB TOLERANCE_DB
"""

import math
import struct
import sys
import wave


def channels(path):
    with wave.open(path, "rb") as recording:
        count, width, frames = recording.getnchannels(), recording.getsampwidth(), recording.getnframes()
        data = recording.readframes(frames)
    if count != 2 or width != 2:
        raise ValueError("expected a 16-bit two-channel recording, got %d channels of %d bytes" % (count, width))
    samples = struct.unpack("<%dh" % (frames * 2), data)
    return [s / 32768.0 for s in samples[0::2]], [s / 32768.0 for s in samples[1::2]]


def rms(signal):
    return math.sqrt(sum(s * s for s in signal) / max(len(signal), 1))


def zero_crossings(signal):
    return sum(1 for a, b in zip(signal, signal[1:]) if (a < 0.0) != (b < 0.0))


def main():
    path, expected_db, tolerance_db = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
    source, output = channels(path)
    # Skip the first quarter second: connections settle and the board's gains glide.
    source, output = source[12000:], output[12000:]

    source_rms, output_rms = rms(source), rms(output)
    print("source rms %.5f, output rms %.5f" % (source_rms, output_rms))

    if source_rms < 1e-3:
        print("FAIL: the test source was silent")
        return 1
    if output_rms < 1e-4:
        print("FAIL: the program's output is silent")
        return 1

    gain_db = 20.0 * math.log10(output_rms / source_rms)
    crossings_in, crossings_out = zero_crossings(source), zero_crossings(output)
    print("gain %.2f dB (expected %.2f), zero crossings %d in, %d out" % (gain_db, expected_db, crossings_in, crossings_out))

    if abs(crossings_out - crossings_in) > 0.02 * crossings_in + 2:
        print("FAIL: the output does not carry the input's tone")
        return 1
    if abs(gain_db - expected_db) > tolerance_db:
        print("FAIL: the output level is not the processed level")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
